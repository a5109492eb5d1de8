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

// The grouped reads that fill the selector. The explicit ORDER BY keeps every
// section's rows next to each other and the order stable (Arabic text order,
// ties broken by the exact text).
inline const QString CourseSectionsSql = QStringLiteral(
    "SELECT T1.D7, T1.D6  FROM T1 GROUP BY T1.D7, T1.D6 "
    "ORDER BY T1.D7 COLLATE arabic, T1.D7, T1.D6 COLLATE arabic, T1.D6;");
inline const QString TrackClassesSql =
    QStringLiteral("SELECT d7  FROM masarat GROUP BY d7 ORDER BY d7 COLLATE arabic, d7;");
// The subjects of one course section, in the same order.
inline const QString SubjectsOfSectionSql = QStringLiteral(
    "SELECT T1.D7, T1.D6 FROM T1 WHERE ((d7 = ?)) GROUP BY T1.D7, T1.D6 "
    "ORDER BY T1.D6 COLLATE arabic, T1.D6;");

// Walks grouped rows and keeps each section once: a value is taken unless it
// is null, equals the value taken from the row before, or (start-up only) is
// "-". The remembered value starts empty and carries over from the course
// pass to the track pass, exactly as one walk over both reads.
class SectionListBuilder {
public:
    explicit SectionListBuilder(bool skipDash = true) : skipDash_(skipDash) {}

    // Feeds one value; true when it was taken as a new entry.
    bool add(const QVariant& value);
    // Feeds the first field of every row of the course read / the track read
    // and returns the entries taken by this pass. Throws db::DbError.
    QStringList addCourseSections(db::Connection& connection);
    QStringList addTrackClasses(db::Connection& connection);

    const QStringList& entries() const { return entries_; }

private:
    bool skipDash_;
    QString previous_;
    QStringList entries_;
};

// Both passes over an open connection: the course sections, then the track
// classes. skipDash: start-up leaves out "-", the rebuild after an import does
// not. Throws db::DbError.
QStringList buildSectionEntries(db::Connection& connection, bool skipDash = true);

} // namespace velmora::data
