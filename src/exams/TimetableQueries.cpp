#include "exams/TimetableQueries.h"

#include "data/DataRoot.h"
#include "platform/db/Connection.h"

namespace velmora::exams {

namespace {

void openLists(db::Connection& c) { c.Open(data::connectionText()); }

} // namespace

int TimetableQueries::count(const QString& subject) {
    db::Connection c;
    openLists(c);
    return c.scalar(QStringLiteral("SELECT count(D6) as co FROM T1 WHERE D6 = ?"), {subject}).toInt();
}

QString TimetableQueries::sections(const QString& subject) {
    const QString course = subject.trimmed() == QStringLiteral("البحث") ? ResearchCourse : subject;
    db::Connection c;
    openLists(c);
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT D7 FROM T1 WHERE D6 = ? GROUP BY D7 ORDER BY D7 COLLATE arabic, D7"), {course});
    QString out;
    for (int row = 0; row < rs.recordCount(); ++row) out += rs.valueAt(row, 0).toString() + QLatin1Char('-');
    return out;
}

QString TimetableQueries::teacher(const QString& subject, const QString& section) {
    db::Connection c;
    openLists(c);
    const QVariant name = c.scalar(
        QStringLiteral("SELECT D1 FROM T1 WHERE D6 = ? AND D7 = ? AND D2 = '1' ORDER BY rowid LIMIT 1"),
        {subject, section});
    if (name.isNull()) return QString();
    return name.toString().split(QLatin1Char(' ')).constLast();
}

QStringList TimetableQueries::clashes(db::Connection& connection, const QStringList& courses) {
    QStringList distinct;
    for (const QString& c : courses)
        if (!c.isEmpty() && !distinct.contains(c)) distinct << c;
    if (distinct.size() < 2) return {};
    QStringList marks;
    QVariantList values;
    for (const QString& c : distinct) {
        marks << QStringLiteral("?");
        values << c;
    }
    // One group per student (record number and name); de counts the
    // different courses of the slot that the student takes. Teacher rows
    // (kind '1') take no part.
    const db::Recordset rs = connection.query(
        QStringLiteral("SELECT count(DISTINCT d6) AS de, d1 FROM T1 WHERE d6 IN (%1) AND d2 IS NOT '1' "
                       "GROUP BY d3, d1 ORDER BY d3, d1")
            .arg(marks.join(QLatin1Char(','))),
        values);
    QStringList out;
    for (int row = 0; row < rs.recordCount(); ++row) {
        const int de = rs.valueAt(row, 0).toInt();
        const QString name = rs.valueAt(row, 1).toString();
        if (de > 1 && !name.contains(QStringLiteral("أ."))) out << QString::number(de) + name;
    }
    return out;
}

} // namespace velmora::exams
