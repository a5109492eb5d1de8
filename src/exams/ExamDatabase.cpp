#include "exams/ExamDatabase.h"

#include "data/DataRoot.h"
#include "platform/db/Connection.h"

namespace velmora::exams {

QString gradeClassText(const QString& grade, const QString& cls) {
    return grade + QStringLiteral("  -  ") + cls;
}

QString ExamDatabase::connectionText() { return data::connectionText(ExamDatabaseFile); }

void ExamDatabase::open(db::Connection& connection) {
    if (connection.isOpen()) connection.Close();
    connection.Open(connectionText());
}

QVector<ExamHall> ExamDatabase::halls(db::Connection& connection) {
    const db::Recordset rs = connection.query(QStringLiteral("SELECT * FROM classes order by id"));
    QVector<ExamHall> out;
    const int id = rs.fieldIndex(QStringLiteral("id"));
    const int title = rs.fieldIndex(QStringLiteral("title"));
    if (id < 0 || title < 0)
        throw db::DbError(db::ErrorKind::MissingColumn, QStringLiteral("جدول القاعات ينقصه الحقل id أو title"));
    for (int row = 0; row < rs.recordCount(); ++row)
        out.append({rs.valueAt(row, id).toLongLong(), rs.valueAt(row, title).toString()});
    return out;
}

qint64 ExamDatabase::addHall(db::Connection& connection, const QString& title) {
    const QString name = title.trimmed();
    if (name.isEmpty()) return 0;
    connection.Execute(QStringLiteral("INSERT INTO classes (title) VALUES (?)"), {name});
    return connection.lastInsertRowid();
}

bool ExamDatabase::containsWholeToken(const QString& text, const QString& needle) {
    if (needle.isEmpty()) return true;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        const qsizetype end = at + needle.size();
        const bool openBefore = at == 0 || !text.at(at - 1).isLetterOrNumber();
        const bool openAfter = end >= text.size() || !text.at(end).isLetterOrNumber();
        if (openBefore && openAfter) return true;
    }
    return false;
}

QVector<ExamTimetableRow> ExamDatabase::timetableOf(db::Connection& connection, const QString& gradeClass) {
    // The database narrows the rows by containment; the whole-token rule is
    // applied here. instr() keeps "%" and "_" in the text from acting as
    // wildcards. rowid keeps rows with equal keys in stored order.
    const db::Recordset rs = connection.query(
        QStringLiteral("SELECT d1, d2, d3, d4, d8 FROM T1 WHERE d3 IS NOT NULL AND instr(d3, ?) > 0 "
                       "ORDER BY d3, d2, d8, rowid"),
        {gradeClass});
    QVector<ExamTimetableRow> out;
    for (int row = 0; row < rs.recordCount(); ++row) {
        ExamTimetableRow r{rs.valueAt(row, 0).toString(), rs.valueAt(row, 1).toString(),
                           rs.valueAt(row, 2).toString(), rs.valueAt(row, 3).toString(),
                           rs.valueAt(row, 4).toString()};
        if (containsWholeToken(r.d3, gradeClass)) out.append(r);
    }
    return out;
}

} // namespace velmora::exams
