#pragma once
// The tracks workbook import without its window: reads the Noor tracks
// export (sheet "Sheet3", one student per row from row 5 until column B is
// empty) into class-list rows, numbers each class in name order and
// replaces masarat with them in one transaction.
//
// A row as read here: C the record number, D to G the four name parts
// (joined by single blanks, not trimmed), I the grade and J the class
// (joined as I + " -" + J).
#include "ImportCommon.h"

#include "data/Rows.h"

#include <QString>
#include <QVector>

namespace velmora::workbook {
class WorkbookReader;
}

namespace velmora::students {

class TracksImport {
public:
    static const QString SheetName;   // "Sheet3"
    static const QString SectionWord; // "الفصول", for the end message
    static constexpr int FirstRow = 5;
    static constexpr int LastRow = 50000;

    struct Workbook {
        bool rejected = false;             // D5 of Sheet3 is empty
        QVector<data::ClassListRow> rows;  // in workbook order, numbered
        int classes = 0;
    };

    // A student's number within his class: "01".."09", then "10", "11", ...
    static QString classNumber(int n);
    // Sets d0 of every row to its number within its class (d7), counted in
    // the order of the names (Arabic text order, then the exact text, as the
    // database's ORDER BY d7, d1). Returns the number of classes.
    static int numberClasses(QVector<data::ClassListRow>& rows);

    // Reads Sheet3: rejected when D5 is empty; otherwise rows 5 to 50000
    // until B is empty. status gets " تجهيز  " once, then for each row the
    // class label + " - " + "] " + the count within the class (1 when the
    // label differs from the row before) + " " + the name + "]". Throws
    // workbook::WorkbookError (no Sheet3, damaged file).
    static Workbook read(workbook::WorkbookReader& reader, const ImportStatus& status = {});
    static Workbook read(const QString& path, const ImportStatus& status = {});

    // Replaces every row of masarat with these rows in one transaction; on
    // any error masarat keeps what it held. Throws db::DbError.
    static void store(db::Connection& connection, const QVector<data::ClassListRow>& rows);

    // The whole import: read, and only when accepted and read in full,
    // replace masarat. The connection must be open.
    static ImportOutcome run(const QString& path, db::Connection& connection, const ImportStatus& status = {});
    // The same, with the connection opened only when there is something to
    // store; a connection that cannot be opened is a failure like a write
    // that fails.
    static ImportOutcome run(const QString& path, const ImportConnection& connection,
                             const ImportStatus& status = {});
};

} // namespace velmora::students
