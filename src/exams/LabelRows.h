#pragma once
// What the labels window prints: the students of one course of a section
// (T1) or of one track class (masarat), and the shared row set LabelRows that
// holds them two to a row for the sticker layout LabelPCus and the two-column
// name list LabelNames. Everything here works without a window.
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora::db {
class Connection;
}

namespace velmora::exams {

// Course section: the students of one course of a section, from T1.
// Track class: the students of one class, from masarat.
enum class LabelMode { Course, Track };

// The mode of an entry of the main window's section selector: its first word
// (split at single blanks) "الشعبة" makes a course section.
LabelMode labelModeOf(const QString& sectionEntry);

// One student as the prints read it.
struct LabelStudent {
    QString serial;  // d0: the serial in the course list, or the number within the class
    QString name;    // d1
    QString record;  // d3: the academic record number
    QString section; // d7: the section or class
    bool operator==(const LabelStudent& o) const {
        return serial == o.serial && name == o.name && record == o.record && section == o.section;
    }
};

// ---- reads (every value bound; each throws db::DbError) ----

// The entries of the window's own section selector: every distinct d7 of T1
// (course mode) or of masarat (track mode), "-" included, in the main
// window's Arabic text order. Null values are left out.
QStringList readLabelSections(db::Connection& connection, LabelMode mode);
// The courses of a course section, in the main window's order.
QStringList readSectionCourses(db::Connection& connection, const QString& section);
// The students to print.
// Course mode: the student rows (d2 = '0') of that section and course. Two
// rows with the same record number and the same name are one student (the
// copy stored first is kept, with its serial and section); two students
// who merely share a name are both kept. Ordered by record number as text,
// then in stored order.
// Track mode: the class's rows of masarat by number within the class, then in
// stored order; `course` is not used.
QVector<LabelStudent> readLabelStudents(db::Connection& connection, LabelMode mode, const QString& section,
                                        const QString& course);

// The statements behind readLabelStudents, for tests and the record.
extern const QString CourseStudentsSql;
extern const QString TrackStudentsSql;

// ---- the row set ----

// Eight text fields d0..d7, two students to a row. Each print rebuilds it
// from scratch; fields have no length limit.
class LabelRows : public db::RowSet {
public:
    LabelRows() { rebuild(); }

    // Empties the set and gives it again its eight fields d0..d7.
    void rebuild();

    // Stickers (LabelPCus). The first student of a row fills d0..d3, the
    // second d4..d7: serial, committee line, record number, name. The
    // committee line is the student's section, "-" and the committee name in
    // course mode, the committee name alone in track mode. An odd last
    // student leaves d4..d7 of the last row empty.
    void fillStickers(const QVector<LabelStudent>& students, LabelMode mode, const QString& committee);

    // Name list (LabelNames), the same in both modes. The first student of a
    // row: d0 serial, d1 record number, d2 name; the second: d5 serial, d3
    // record number, d4 name; d6 and d7 stay empty. An odd last student
    // leaves d3..d5 of the last row empty.
    void fillNameList(const QVector<LabelStudent>& students);
};

// The program's one LabelRows: it lives until the program ends and stays
// bound to the layout that was shown last.
LabelRows& labelRows();

} // namespace velmora::exams
