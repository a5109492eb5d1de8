#pragma once
// The sealed child that reads a workbook, in either format. Internal to the
// workbook library.
//
// A workbook is hostile until read: a damaged .xls can make FreeXL read
// through bad pointers, and an .xlsx can hold XML that costs far more than
// its size. So the reading runs in a short-lived child process under an
// address-space limit and a time limit; the child reads the whole workbook
// and sends every sheet and cell back through a pipe in framed records, each
// text once however many cells show it. Both sides count what the workbook
// costs against the reader's budget: the child stops sending past it, and
// this process stops taking, whatever the child does. The child's last
// record carries a number drawn by this process before the child was made;
// without that record, in full and last, the workbook counts as damaged,
// whatever the child's exit looked like. A child stopped by the time limit
// means a workbook too large to read. When no child can be made the
// workbook is not read at all.
//
// The child side (a ChildRead) uses plain system calls, its format's
// library and, for .xlsx, QString and QXmlStreamReader: never the event
// loop, a window, a lock or Qt's logging, which belong to the threads of the
// parent that fork did not copy.
#include "WorkbookReader.h"
#include "WorkbookSource.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace velmora::workbook::detail {

// Each record: one type byte, a 32-bit length, then that many bytes.
//   'S' a sheet:  u32 rows, u16 columns, u8 flags (SheetFlag), the name (UTF-8)
//   'X' a text:   the text (UTF-8); texts are numbered from 0 in the order sent
//   'N' a number: u32 row, u16 column (both from 1), a double
//   'R' a text cell: u32 row, u16 column, u32 the number of an 'X' sent before
//   'E' the end:  u64 the parent's number, i32 the status (ChildStatus)
// Sheets come in workbook order; the cells after a sheet record are that
// sheet's. A text is sent once, however many cells of whatever sheets show it.
constexpr quint32 MaxRecordLength = 64 * 1024;
constexpr int HeaderLength = 5;
// Bytes of a sheet name sent; no spreadsheet program writes a name of more
// than 31 characters.
constexpr size_t MaxSheetNameBytes = 4096;

enum SheetFlag : quint8 {
    SheetTooLarge = 1, // past the reader's limit of cells in a sheet: no cells sent
    SheetDamaged = 2,  // its part cannot be read: no cells sent
};

// Status of the end record.
enum ChildStatus : qint32 {
    StatusOk = 0,
    StatusEncrypted = 1,
    StatusTextTooLong = 2,
    StatusNoSheets = 3,
    StatusTooLarge = 4, // past the budget, or past the child's memory
    // A WorkbookError of kind k in the child: StatusError + k.
    StatusError = 100,
    // FreeXL's own errors are negative.
};

struct CellPosition {
    quint32 row;
    quint16 column;
} __attribute__((packed));

// What the child may read: the reader's budget.
struct ChildLimits {
    WorkbookReader::Budget budget;
};

// Buffers records and writes them to the pipe (in the child) or keeps them
// in memory (reading in this process, for fuzzing).
class RecordWriter {
public:
    explicit RecordWriter(int fd) : fd_(fd) {}
    explicit RecordWriter(std::vector<char>* memory) : memory_(memory) {}

    void record(char type, const void* a, size_t an, const void* b = nullptr, size_t bn = 0);
    // A cell: its position and a value of valueLength bytes.
    void cell(char type, quint32 row, quint16 column, const void* value, size_t valueLength);
    void flush();

private:
    void put(const void* data, size_t n);

    int fd_ = -1;
    std::vector<char>* memory_ = nullptr;
    char buffer_[64 * 1024];
    size_t used_ = 0;
};

// Reads the workbook at path (its name as the file system spells it) and
// writes its records; returns the status for the end record. Runs in the
// child.
using ChildRead = qint32 (*)(const char* path, RecordWriter& out, const ChildLimits& limits);

// Reads the workbook at path through a child running read. Throws
// WorkbookError.
std::unique_ptr<Source> openInChild(const QString& path, ChildRead read);
// The same in this process, without a child: for the fuzz target, whose
// coverage and memory watch must see the reading itself.
std::unique_ptr<Source> openHere(const QString& path, ChildRead read);

} // namespace velmora::workbook::detail
