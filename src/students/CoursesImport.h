#pragma once
// The courses workbook import without its window: reads a Noor courses
// marks workbook (one sheet per course section, "Sheet1", "Sheet2", ...) into
// course-list rows and replaces T1 with them in one transaction.
//
// A sheet as read here: I17 of Sheet1 the title, C8 the course, C12 the
// section, row 19 the column headers, students from row 20 in the name
// column and the record column; the first row with an empty name closes the
// list (its C becomes the teacher row's d3) and F of the row after it holds
// the teacher ("اسم المعلم " + name).
#include "ImportCommon.h"

#include "data/Rows.h"

#include <QString>
#include <QVector>

namespace velmora::workbook {
class WorkbookReader;
}

namespace velmora::students {

class CoursesImport {
public:
    // I17 of Sheet1 in a courses workbook.
    static const QString Title;             // "كشف رصد درجات_مقررات"
    static const QString NameHeader;        // "اسم الطالب"
    static const QString TeacherPrefix;     // "اسم المعلم "
    static const QString RejectedLayouts;   // "NO Names"
    static const QString SectionWord;       // "الشعب", for the end message

    // The ten candidate name columns in the order they are tried, and the
    // record column that goes with each.
    static const QStringList NameColumns;
    static const QStringList RecordColumns;

    // The rows of a workbook and what the check found.
    struct Workbook {
        // "NO Names" when the title does not match; otherwise one entry per
        // accepted sheet, "19," + name column + "," + record column + "|"
        // (record column "u" for a Quran or workshop course); empty when the
        // first sheet has no name header.
        QString sheetLayouts;
        QVector<data::CourseListRow> rows; // students and teacher rows, in workbook order
        int sheets = 0;
        int students = 0;
        bool rejected() const { return sheetLayouts == RejectedLayouts || sheetLayouts.isEmpty(); }
    };

    // Finds the name column on row 19 of the active sheet: the first
    // candidate whose header begins with "اسم الطالب". Empty when none does.
    static QString findNameColumn(const workbook::WorkbookReader& reader);
    // The record column of a sheet: "u" for a course whose C8 contains
    // "قرآن" or "الورشة", otherwise the name column's partner.
    static QString recordColumnFor(const QString& nameColumn, const QString& course);
    // The teacher row's d1: every "اسم المعلم " (ignoring case) becomes
    // "أ.", and the text is cut to 50 characters.
    static QString teacherName(const QString& cell);

    // Reads the whole workbook: checks the title on Sheet1, then reads
    // Sheet1, Sheet2, ... up to the first sheet that is missing or has no name
    // header. status gets " تجهيز " + section + " " + course for each sheet
    // and section + " - " + course + "] " + number + " " + name + "]" for
    // each student. Throws workbook::WorkbookError when the file or one of
    // its sheets cannot be read.
    static Workbook read(workbook::WorkbookReader& reader, const ImportStatus& status = {});
    static Workbook read(const QString& path, const ImportStatus& status = {});

    // Replaces every row of T1 with these rows, all in one transaction: on
    // any error T1 keeps what it held. Throws db::DbError.
    static void store(db::Connection& connection, const QVector<data::CourseListRow>& rows);

    // The whole import: read the workbook, and only when it is accepted and
    // read in full, replace T1. The connection must be open.
    static ImportOutcome run(const QString& path, db::Connection& connection, const ImportStatus& status = {});
    // The same, with the connection opened only when there is something to
    // store; a connection that cannot be opened is a failure like a write
    // that fails.
    static ImportOutcome run(const QString& path, const ImportConnection& connection,
                             const ImportStatus& status = {});
};

} // namespace velmora::students
