#pragma once
// The section list: what the section selector Sho3bah_1 holds, and the one
// rule that tells a course section from a track class. Every window that
// fills the selector or loads a class roster goes through these functions.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora::db {
class Connection;
}

namespace velmora::data {

enum class SectionKind { Course, Track };

// The entry split at single blanks: first piece exactly "الشعبة" is a course
// section (rows in T1); anything else is a track class (rows in masarat).
SectionKind classifySection(const QString& entry);
inline bool isCourseSection(const QString& entry) { return classifySection(entry) == SectionKind::Course; }
// The second piece is "الثانوي": a class of the tracks system whose roster
// lives in masarat.
bool isSecondaryTrackClass(const QString& entry);

// The reads that fill the selector: the distinct sections of T1 and classes
// of masarat. Each value is found by one index seek on the (d7, ...) index
// instead of grouping every row, so a school's 30,000 rows cost no more than
// a handful; the values are then put in Arabic text order (ties broken by
// the exact text), which keeps the order stable.
inline const QString CourseSectionsSql = QStringLiteral(
    "WITH RECURSIVE s(v) AS (SELECT (SELECT min(d7) FROM T1) "
    "UNION ALL SELECT (SELECT min(d7) FROM T1 WHERE d7 > s.v) FROM s WHERE s.v IS NOT NULL) "
    "SELECT v FROM s WHERE v IS NOT NULL");
inline const QString TrackClassesSql = QStringLiteral(
    "WITH RECURSIVE s(v) AS (SELECT (SELECT min(d7) FROM masarat) "
    "UNION ALL SELECT (SELECT min(d7) FROM masarat WHERE d7 > s.v) FROM s WHERE s.v IS NOT NULL) "
    "SELECT v FROM s WHERE v IS NOT NULL");
// The subjects of one course section, in the same order.
inline const QString SubjectsOfSectionSql = QStringLiteral(
    "SELECT T1.D7, T1.D6 FROM T1 WHERE ((d7 = ?)) GROUP BY T1.D7, T1.D6 "
    "ORDER BY T1.D6 COLLATE arabic, T1.D6;");

// Walks the sections in order and keeps each once: a value is taken unless it
// is null, equals the value taken from the row before, or (start-up only) is
// "-". The remembered value starts empty and carries over from the course
// pass to the track pass, exactly as one walk over both reads.
class SectionListBuilder {
public:
    explicit SectionListBuilder(bool skipDash = true) : skipDash_(skipDash) {}

    // Feeds one value; true when it was taken as a new entry.
    bool add(const QVariant& value);
    // Feeds the sections of T1 / the classes of masarat, in order, and
    // returns the entries taken by this pass. Throws db::DbError.
    QStringList addCourseSections(db::Connection& connection);
    QStringList addTrackClasses(db::Connection& connection);

    const QStringList& entries() const { return entries_; }

private:
    bool skipDash_;
    QString previous_;
    QStringList entries_;
};

// Texts in the selector's order: Arabic text order, ties by the exact text.
void sortSectionTexts(QStringList& texts);

// Both passes over an open connection: the course sections, then the track
// classes. skipDash: start-up leaves out "-", the rebuild after an import does
// not. Throws db::DbError.
QStringList buildSectionEntries(db::Connection& connection, bool skipDash = true);

} // namespace velmora::data
