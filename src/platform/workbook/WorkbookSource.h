#pragma once
// The workbook as WorkbookReader holds it, and how it is read. Internal to
// the workbook libraries.
#include "Records.h"
#include "WorkbookError.h"
#include "WorkbookReader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include <sys/types.h>

namespace velmora::workbook::detail {

// What reading a workbook has cost so far, against WorkbookReader::Budget.
struct Cost {
    qint64 cells = 0;
    qint64 rows = 0;
    qint64 characters = 0;
    qint64 sheets = 0;
    qint64 xmlBytes = 0;
    qint64 elements = 0;
    qint64 strings = 0;

    Cost& operator+=(const Cost& o) {
        cells += o.cells;
        rows += o.rows;
        characters += o.characters;
        sheets += o.sheets;
        xmlBytes += o.xmlBytes;
        elements += o.elements;
        strings += o.strings;
        return *this;
    }
    bool exceeds(const WorkbookReader::Budget& budget) const;
    // Throws WorkbookError(TooLarge) when any count is past the budget.
    void check(const WorkbookReader::Budget& budget) const;
};

class Source {
public:
    virtual ~Source() = default;
    virtual QStringList sheetNames() const = 0;
    // Loads the cells of sheet `index` (from 0), dropping those of the
    // sheet loaded before. Throws WorkbookError.
    virtual void select(int index) = 0;
    // Text of a cell of the loaded sheet; row and column from 1.
    virtual QString cell(int row, int column) const = 0;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
};

// Opens a workbook read-only, as the reading takes it: a regular file (no
// folder, pipe or device), its descriptor close-on-exec and numbered above
// the standard streams. -1 when it cannot.
int openWorkbookFile(const QString& path);
// Reads the workbook open on fd (taken, closed whatever happens), whole,
// through the reader program; in this process only when readers are set by
// setReadHere. Throws WorkbookError.
std::unique_ptr<Source> openWorkbook(int fd, WorkbookReader::Format format);

// The reading process's limits: its memory beyond what it starts with
// (default 160 MiB) and its processor time (default 10 s).
void setReaderLimits(qint64 memoryBytes, int cpuSeconds);
// How long this process waits for a reader that sends nothing, whatever
// its processor time (default 60 s): a backstop against a reader that has
// stopped, not a bound on the reading.
void setReaderBackstop(int seconds);
// The command that starts the reader, the reader's arguments following it
// (empty, as in the program: the reader where readerProgram finds it).
// Tests, benches and fuzz targets set the reader of their build here. A
// reader started ahead for the command before is ended.
void setReaderCommand(const QStringList& command);
// For tests: called in this process with the reader's process number as
// soon as it has been started, before any of its records is taken.
using ReaderStarted = std::function<void(pid_t)>;
void setReaderStarted(ReaderStarted started);
// Where the program looks for its reader, in order: beside its executable,
// then where an installation puts it (<prefix>/libexec/velmora beside
// <prefix>/bin). Nowhere else: the tests, benches and fuzz targets name the
// build's reader themselves (setReaderCommand).
QStringList readerCandidates();
// The same for an executable in `executableFolder`.
QStringList readerCandidates(const QString& executableFolder);
// The reader a program in `executableFolder` starts: the first candidate
// that is a file it may run; else the first, which the start then fails to
// find.
QString readerProgram(const QString& executableFolder);

// Starts a reader to wait for the next workbook, unless one waits already
// or a reading is under way (WorkbookReader::startReaderAhead).
void startReaderAhead();

// For the fuzz targets and the import bench only: read the workbook in this
// process with these functions (from the reading library, which the program
// does not link). Null: through the reader program.
void setReadHere(ReadFunction xls, ReadFunction xlsx);

} // namespace velmora::workbook::detail
