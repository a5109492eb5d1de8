#pragma once
// The two file formats behind WorkbookReader. Internal to the workbook
// library.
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

std::unique_ptr<Source> openXls(const QString& path);
std::unique_ptr<Source> openXlsx(const QString& path);

// The child process that reads a workbook (ReadingChild.h), in either
// format: its memory budget beyond what it starts with (default 160 MiB) and
// its time limit (default 10 s).
void setChildLimits(qint64 memoryBytes, int seconds);
// For tests: runs in the child, with the pipe to the parent, before the
// workbook is read (a test makes the child die, hang or write its own
// records there). Empty: none.
using ChildHook = std::function<void(int fd)>;
void setChildHook(ChildHook hook);
// For tests: what makes the child (default fork()); -1 means none could be made.
using ForkFunction = std::function<pid_t()>;
void setForkFunction(ForkFunction fork);
// How many workbooks FreeXL has opened in this process: always 0 in the
// program itself, since only the children call it.
int freexlCallsInThisProcess();
// For the .xlsx fuzz target: an .xlsx is read in this process, so that the
// fuzzer sees its coverage and its memory (default false: in the child).
void setXlsxReadHere(bool here);

} // namespace velmora::workbook::detail
