#pragma once
// The marks schemes of Database/marks_data.mdb and the rules of the
// configurable marks sheet that need no layout: the course key (SubjectKey),
// the three lookups, the plan of the sheet's columns (which component goes
// into which column, their lefts and widths, the total) and the grade-band
// legend.
#include "platform/db/Recordset.h"

#include <QString>
#include <QVector>

namespace velmora::db { class Connection; }

namespace velmora::printing {

// ---- the course key ----

// The course name as the schemes are keyed: the ASCII digits deleted, outer
// blanks stripped, then the grouping rules in their order (each applied to
// the result of the ones before); `subjectToPrint` "quran" selects the Quran
// scheme whatever the course.
QString SubjectKey(const QString& course, const QString& subjectToPrint = QString());
inline const QString QuranSubjectKey = QStringLiteral("القرآن الكريم ت");

// ---- the lookups (bound values, rows in the order they were written) ----

// Opens marks_data.mdb read-only, first making it from its seed when it is
// missing. A damaged or foreign file is left as it is: db::DbError.
void openMarksData(db::Connection& connection);

// One line telling a school where the schemes are kept, so that it can add a
// course that has none: the marks_data.mdb file and its table sujects_info.
QString schemesKeptLine();

namespace MarksSql {
inline const QString SchemeOfCourse =
    QStringLiteral("SELECT * FROM sujects_info  Where  subject =  ? ORDER BY rowid");
inline const QString TitlesOfKind = QStringLiteral("SELECT * FROM marks_head  Where  kind =  ? ORDER BY rowid");
inline const QString CoursesOfKind =
    QStringLiteral("SELECT * FROM sujects_info  Where  kind =  ? ORDER BY rowid");
} // namespace MarksSql

db::Recordset schemeRows(db::Connection& connection, const QString& subjectKey);
db::Recordset titleRows(db::Connection& connection, const QString& kind);
db::Recordset courseRows(db::Connection& connection, const QString& kind);

// ---- a course's scheme ----

inline constexpr int MarksComponentCount = 11; // D1 .. D11

struct MarksComponent {
    QString maximum; // as stored ("20"; shown unchanged when not a number)
    QString column;  // "D1" .. "D11"
    QString title;   // the kind's title of that column
};

struct MarksScheme {
    QString subjectKey;
    QString kind;
    QVector<MarksComponent> components; // the columns not "-", in column order
};

// The scheme of a course: its first row, the components that are not "-",
// each titled from the kind's first marks_head row. Returns false when no
// row has that key. A kind without a marks_head row throws db::DbError.
bool readMarksScheme(db::Connection& connection, const QString& subjectKey, MarksScheme& scheme);

// readMarksScheme through one read-only connection to marks_data.mdb kept
// for the run, the schemes kept by key: a batch of sheets reads each
// course's scheme once. What was kept is read again whenever the file
// changed (a school editing it, or copying another file over it, between
// two sheets or two runs) or another program folder is in use. Throws
// db::DbError as openMarksData and readMarksScheme do.
bool findMarksScheme(const QString& subjectKey, MarksScheme& scheme);

// A title naming a final-exam component.
bool isFinalComponent(const QString& title);

// ---- the sheet's columns ----

// Two fixed columns (grade, total) and up to eleven components: thirteen
// column groups, so every component of a scheme has its column.
inline constexpr int MarksColumnGroups = 13;
inline constexpr double PortraitColumnArea = 7830;
inline constexpr double LandscapeColumnArea = 12830;

struct MarksColumn {
    QString title; // upper caption
    QString lower; // lower caption: the maximum, "-" or the total
    double left = 0;
    double width = 0;
};

struct MarksColumnPlan {
    QVector<MarksColumn> columns; // column i (1 ..) is columns[i - 1]
    double total = 0;             // the sum of the shown components' maxima
    int p = 1;                    // one more than the number of columns
    double width = 0;             // W, each column's width
};

// The period sheet (semesterEnd false): grade and total first, then every
// component that is not a final one, the total written under "المجموع". The
// semester-end sheet: every component. Columns share the column area (7830
// in portrait, 12830 otherwise) in p equal parts, unrounded; column i stands
// at (i - 1) x W.
MarksColumnPlan planMarksColumns(const QVector<MarksComponent>& components, bool semesterEnd, bool landscape);

// A number in the general number format: whole numbers without a fraction,
// others in the shortest form of at most 15 significant digits, "." as the
// decimal separator, Latin digits.
QString generalNumber(double value);

// The grade bands of the period sheet worked out from the total T.
QString gradeLegend(double total);

} // namespace velmora::printing
