#include "exams/LabelRows.h"

#include "data/SectionList.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"

namespace velmora::exams {

LabelMode labelModeOf(const QString& sectionEntry) {
    return data::isCourseSection(sectionEntry) ? LabelMode::Course : LabelMode::Track;
}

// One row per student: the rows of a record number and name are grouped and
// the one stored first (the smallest rowid) stands for them, so namesakes with
// different record numbers are both printed. The teacher row (d2 = '1') and
// the editor's copies (d2 = '-') are never students.
const QString CourseStudentsSql = QStringLiteral(
    "SELECT T1.d0 AS First_D0, T1.d1 AS D1, T1.d3 AS First_D3, T1.d7 AS First_D7 FROM T1 "
    "WHERE T1.rowid IN (SELECT min(rowid) FROM T1 WHERE d2 = '0' AND d7 = ? AND d6 = ? GROUP BY d3, d1) "
    "ORDER BY T1.d3, T1.rowid;");
const QString TrackStudentsSql =
    QStringLiteral("SELECT d0, D1, D3, D7 FROM masarat WHERE D7 = ? ORDER BY d0, rowid;");

namespace {

QStringList sortedValues(db::Connection& connection, const QString& sql) {
    const db::Recordset rs = connection.query(sql);
    QStringList values;
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QVariant v = rs.valueAt(row, 0);
        if (!v.isNull()) values << v.toString();
    }
    data::sortSectionTexts(values);
    return values;
}

} // namespace

QStringList readLabelSections(db::Connection& connection, LabelMode mode) {
    return sortedValues(connection, mode == LabelMode::Course ? data::CourseSectionsSql : data::TrackClassesSql);
}

QStringList readSectionCourses(db::Connection& connection, const QString& section) {
    const db::Recordset rs = connection.query(data::SubjectsOfSectionSql, {section});
    QStringList courses;
    for (int row = 0; row < rs.recordCount(); ++row) courses << rs.valueAt(row, 1).toString();
    return courses;
}

QVector<LabelStudent> readLabelStudents(db::Connection& connection, LabelMode mode, const QString& section,
                                        const QString& course) {
    const db::Recordset rs = mode == LabelMode::Course ? connection.query(CourseStudentsSql, {section, course})
                                                       : connection.query(TrackStudentsSql, {section});
    QVector<LabelStudent> students;
    students.reserve(rs.recordCount());
    // Fields by position, in the order both statements give them.
    for (int row = 0; row < rs.recordCount(); ++row)
        students.append({rs.valueAt(row, 0).toString(), rs.valueAt(row, 1).toString(),
                         rs.valueAt(row, 2).toString(), rs.valueAt(row, 3).toString()});
    return students;
}

void LabelRows::rebuild() {
    clear();
    fields_.clear();
    for (int i = 0; i < 8; ++i) appendField(QStringLiteral("d%1").arg(i));
    open();
}

void LabelRows::fillStickers(const QVector<LabelStudent>& students, LabelMode mode, const QString& committee) {
    rebuild();
    for (int i = 0; i < students.size(); ++i) {
        const LabelStudent& s = students.at(i);
        const int half = i % 2 == 0 ? 0 : 4;
        if (half == 0) AddNew();
        setValue(half + 0, s.serial);
        setValue(half + 1, mode == LabelMode::Course ? s.section + QLatin1Char('-') + committee : committee);
        setValue(half + 2, s.record);
        setValue(half + 3, s.name);
    }
    MoveFirst();
}

void LabelRows::fillNameList(const QVector<LabelStudent>& students) {
    rebuild();
    for (int i = 0; i < students.size(); ++i) {
        const LabelStudent& s = students.at(i);
        if (i % 2 == 0) {
            AddNew();
            setValue(0, s.serial);
            setValue(2, s.name);
            setValue(1, s.record);
        } else {
            setValue(5, s.serial);
            setValue(4, s.name);
            setValue(3, s.record);
        }
    }
    MoveFirst();
}

LabelRows& labelRows() {
    static seams::Seam<LabelRows> rows("exams: label rows", LabelRows(), seams::Kind::State);
    return rows.get();
}

} // namespace velmora::exams
