#pragma once
// A seeded program folder for the labels window: the editor's fixture (fake
// main window, recorded messages) with class lists that hold a teacher row,
// namesakes, a row stored twice, an editor's copy and a section whose name
// holds an apostrophe.
#include "students/UpkeepFixture.h"

#include "exams/LabelRows.h"

namespace velmora::test {

inline const QString Quoted = QStringLiteral("الشعبة 3 'ب'");     // apostrophe in the section
inline const QString Quoted1 = QStringLiteral("الشعبة 3 'ب' 1");  // a section that contains it
inline const QString Maths = QStringLiteral("رياضيات 1-1");
inline const QString Physics = QStringLiteral("فيزياء 1");
inline const QString Track = QStringLiteral("الأول الثانوي مسار 1");
inline const QString Namesake = QStringLiteral("محمد أحمد علي");

class LabelsFixture : public UpkeepFixture {
protected:
    void seed() {
        // Quoted / maths, stored out of record order: two namesakes with
        // different record numbers, one student stored twice (the first copy
        // counts), an editor's copy and the teacher row.
        course("1", Namesake, "1100000030", Maths, Quoted);
        course("2", QStringLiteral("خالد سعد"), "1100000010", Maths, Quoted);
        course("3", Namesake, "1100000020", Maths, Quoted);
        course("4", QStringLiteral("فهد ناصر"), "1100000040", Maths, Quoted);
        course("9", QStringLiteral("فهد ناصر"), "1100000040", Maths, Quoted);
        conn().Execute(data::InsertCourseRowSql,
                       {"5", QStringLiteral("نسخة المحرر"), "-", "1100000050", "0", "", Maths, Quoted});
        teacher(QStringLiteral("أ. عبدالله الزهراني"), Maths, Quoted);
        // The same section, another course; a section whose name contains it.
        course("1", QStringLiteral("طالب الفيزياء"), "1100000060", Physics, Quoted);
        course("1", QStringLiteral("طالب الشعبة الأخرى"), "1100000005", Maths, Quoted1);
        // A course whose only row is the teacher's; a "-" section.
        teacher(QStringLiteral("أ. معلم بلا طلاب"), Physics, S1);
        course("1", QStringLiteral("طالب بلا شعبة"), "1100000070", Maths, QStringLiteral("-"));
        // A track class, stored out of number order.
        track("02", QStringLiteral("طالب مسار ب"), "1200000002", Track);
        track("01", QStringLiteral("طالب مسار أ"), "1200000001", Track);
        track("03", Namesake, "1200000003", Track);
        track("01", QStringLiteral("طالب فصل آخر"), "1200000009", K1);
    }
};

} // namespace velmora::test
