#pragma once
// The rebuild of T1 from orig (the record browser's "ReorderIt"): orig's
// rows in grade, class and name order are numbered from 1 within each class,
// the numbers are written back into orig's d0, and every named row is copied
// into T1 (d0..d4; d5..d7 left without a value). T1 is emptied first. All of
// it runs in one transaction.
#include <QString>
#include <functional>

namespace velmora::db {
class Connection;
}

namespace velmora::students {

struct OrigRebuild {
    static const QString ClearingStatus;   // "مسح السجلات القديمة"
    static const QString ReorderingStatus; // "إعادة ترتيب الأسماء"

    // Runs the rebuild; status gets the two texts above and then each copied
    // name. The counter starts again at 1 whenever the grade (d2) or the
    // class (d3) differs from that of the last copied row; a row without a
    // name is numbered but not copied and does not change the class. Returns
    // the number of rows copied. Throws db::DbError; then neither table has
    // changed.
    static int run(db::Connection& connection, const std::function<void(const QString&)>& status = {});
};

} // namespace velmora::students
