/*
 * Rebuilds T1 from Orig inside one transaction. A sorted read of Orig drives a single loop that
 * numbers each row, writes the number back to d0 and inserts the row into T1 unless its name is an
 * empty text. The optional status callback hears of each stage and each copied name.
 */
#include "OrigRebuild.h"

#include "platform/db/Connection.h"

namespace velmora::students {

const QString OrigRebuild::ClearingStatus = QStringLiteral("مسح السجلات القديمة");
const QString OrigRebuild::ReorderingStatus = QStringLiteral("إعادة ترتيب الأسماء");

int OrigRebuild::run(db::Connection& connection, const std::function<void(const QString&)>& status) {
    db::Transaction tx(connection);
    if (status) status(ClearingStatus);
    connection.Execute(QStringLiteral("delete * FROM t1"));

    // The loop compares neighbours only, so rows of one class must arrive together. The plain
    // column after each collated one separates texts the collation treats as equal, and rowid
    // settles full ties.
    db::Recordset orig = connection.query(QStringLiteral(
        "SELECT rowid, d0, d1, d2, d3, d4 FROM Orig "
        "ORDER BY d2 COLLATE arabic, d2, d3 COLLATE arabic, d3, d1 COLLATE arabic, d1, rowid"));
    if (status) status(ReorderingStatus);

    // The class of the last copied row; "f" before the first, as no grade
    // and class pair matches it.
    QVariant previousGrade = QStringLiteral("f");
    QVariant previousClass = QStringLiteral("f");
    int counter = 0, copied = 0;
    for (int i = 0; i < orig.recordCount(); ++i) {
        const QVariant grade = orig.valueAt(i, 3);
        const QVariant klass = orig.valueAt(i, 4);
        ++counter;
        // Rows of classes 1/1, 1/1, 1/2, all named, get 1, 2, 1.
        if (grade != previousGrade || klass != previousClass) counter = 1;
        connection.Execute(QStringLiteral("UPDATE Orig SET d0 = ? WHERE rowid = ?"),
                           {QString::number(counter), orig.valueAt(i, 0)});
        const QVariant name = orig.valueAt(i, 2);
        if (name.toString().isEmpty() && !name.isNull()) continue;
        previousGrade = grade;
        previousClass = klass;
        connection.Execute(QStringLiteral("INSERT INTO T1 (D0, d1, d2, d3, d4) VALUES (?, ?, ?, ?, ?)"),
                           {QString::number(counter), name, grade, klass, orig.valueAt(i, 5)});
        ++copied;
        if (status) status(name.toString());
    }
    tx.commit();
    return copied;
}

} // namespace velmora::students
