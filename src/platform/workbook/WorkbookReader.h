#pragma once
// Reads Excel workbooks the way the imports use a spreadsheet application:
// open a file, select a sheet by its name, read single cells by address,
// each cell's value as text.
//
//  - .xls (Excel 97-2003 BIFF8 and Excel 5.0/95 BIFF5) through FreeXL;
//  - .xlsx through libzip and QXmlStreamReader.
// The format is taken from the file's contents, not from its name. Either
// is read whole at open by the program's reader, velmora-reader, a process
// of its own that can reach nothing but the workbook (ReaderProcess.cpp),
// which sends the workbook back; no reader, no reading.
//
// Cell text: a string exactly as stored (no trimming); a number as its
// digits, without ".0" when integral (numberText); a boolean as "True" or
// "False"; an empty cell, or one outside the sheet's used range, as "".
//
// Each text crosses from the reader once, however many cells show it. A
// cell text longer than MaxCellCharacters makes the workbook damaged. What
// one workbook may cost is bounded as a whole (Budget), and so is the
// structure of an .xlsx's XML: past either the workbook is refused as too
// large (WorkbookError(TooLarge)) before it takes more memory or time, and
// beneath the counting the reader's limits hold: no workbook takes a
// process of the program past 250 MB or the reading past 10 s of processor
// time, whatever it holds. A file that cannot be read raises WorkbookError,
// never a crash.
#include "WorkbookError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace velmora::workbook {

namespace detail { class Source; }

class WorkbookReader {
public:
    enum class Format { None, Xls, Xlsx };
    // No cell of a school's workbook holds more; a longer text means a
    // damaged or hostile file.
    static constexpr int MaxCellCharacters = 4000;
    // The XML of an .xlsx: the parts a spreadsheet program writes nest fewer
    // than ten levels deep, and none holds a token (a tag, a text, a
    // comment) of more than a few kilobytes. Past either the workbook is
    // too large.
    static constexpr int MaxXmlDepth = 32;
    static constexpr qint64 MaxXmlTokenBytes = 1024 * 1024;

    WorkbookReader();
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader&) = delete;
    WorkbookReader& operator=(const WorkbookReader&) = delete;

    // Opens the workbook at `path`, closing any open one first. No sheet is
    // selected afterwards. Throws WorkbookError.
    void open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }
    Format format() const { return format_; }

    // Sheet names in workbook order.
    QStringList sheetNames() const;
    // Whether a sheet of that name exists (names compare without regard to
    // case, as in the spreadsheet application).
    bool hasSheet(const QString& name) const;
    // Makes a sheet the active one and loads its cells. Throws WorkbookError
    // (NoSuchSheet when there is none of that name, Damaged when its
    // contents cannot be read). Selecting the active sheet again is free.
    void selectSheet(const QString& name);
    // Name of the active sheet; empty when none is selected.
    QString activeSheet() const { return activeName_; }

    // A cell of the active sheet as text. By A1 address ("C12", "v20"), by
    // column letters and row number, or by row and column numbers from 1.
    // "" for an empty cell, an address outside the used range or an
    // address that is not one. Throws WorkbookError(NotOpen) when no sheet
    // is selected.
    QString cell(const QString& a1) const;
    QString cell(const QString& column, int row) const;
    QString cell(int row, int column) const;

    // The used range of the active sheet: the last row and column numbers
    // that can hold a value (0 for an empty sheet).
    int rowCount() const;
    int columnCount() const;

    // What one open workbook may cost, all its sheets together (it is read
    // whole): the one set of bounds the reading counts against. Past any
    // bound the workbook is refused as too large. The
    // bounds stand far above a school's workbook: the 60-sheet courses
    // workbook of 6,000 students that bench/import builds keeps 167,000
    // cells in 6,400 rows, from 260,000 elements in 3.5 MB of XML; a
    // school of 3,000 students in 15 courses each would bring 45,000
    // student rows. They also keep the whole program under 250 MB whatever
    // the file holds: at the bounds the reader keeps at most about 60 MB,
    // and an import, which takes a list row per sheet row, holds at most
    // 100,000 of them (the import window's record browser then holds as
    // many stored rows).
    struct Budget {
        qint64 cells = 600000;       // cells with a value
        qint64 rows = 100000;        // rows with a value in some cell, sheet by sheet
        qint64 characters = 4000000; // characters of text: kept (cell texts, shared strings, sheet
                                     // names), shown (a text again at each cell that shows it) and
                                     // skipped (.xlsx: comments, CDATA, processing instructions)
        qint64 sheets = 5000;
        qint64 xmlBytes = 160LL * 1024 * 1024;     // .xlsx: bytes of XML read, after decompression
        qint64 directoryBytes = 4LL * 1024 * 1024; // .xlsx: size of the zip's central directory
        qint64 elements = 4000000;                 // .xlsx: XML elements of every part, empty ones too
        qint64 strings = 600000;                   // .xlsx: shared strings, empty ones too
        qint64 sheetCells = 5000000; // one sheet: the cells of its used range (.xls) or with a value
                                     // (.xlsx); past it that sheet alone is refused when selected
    };
    static void setBudget(const Budget& budget);
    static Budget budget();

    // Starts the reader of the next workbook now, unless one is waiting or
    // a reading is under way: the program calls it when it is idle (once its
    // window shows, and after each import), so that no import waits for a
    // reader to start and no reader starts beside a reading. Nothing when
    // it cannot be started: the workbook then starts its own, and says why
    // if it cannot.
    static void startReaderAhead();

private:
    void requireSheet() const;
    // The index of the sheet of that name, -1 when none.
    int findSheet(const QString& name) const;

    std::unique_ptr<detail::Source> source_;
    // Sheet numbers by name and by case-folded name, made at open: a
    // workbook of thousands of sheets, selected one by one, is not
    // searched from its first sheet for each.
    QHash<QString, int> sheetByName_;
    QHash<QString, int> sheetByFoldedName_;
    QString path_;
    Format format_ = Format::None;
    int activeIndex_ = -1;
    QString activeName_;
};

} // namespace velmora::workbook
