#pragma once
// What the workbook reader (its own small program, velmora-reader) and this
// process say to each other. Internal to the workbook libraries.
//
// The reader reads the whole workbook and sends every sheet and cell back
// through a pipe in framed records, each text once however many cells show
// it. Its first record says that it has started, its sandbox in place,
// before it has read a byte of the workbook; its last carries a number this
// process drew before starting it.
#include "WorkbookReader.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

#include <sys/socket.h>
#include <sys/uio.h>

namespace velmora::workbook::detail {

// Each record: one type byte, a 32-bit length, then that many bytes.
//   'H' started:  u32 ReaderProtocol; always the first record
//   'S' a sheet:  u32 rows, u16 columns, u8 flags (SheetFlag), the name (UTF-8)
//   'X' a text:   the text (UTF-8); texts are numbered from 0 in the order sent
//   'N' a number: u32 row, u16 column (both from 1), a double
//   'R' a text cell: u32 row, u16 column, u32 the number of an 'X' sent before
//   'E' the end:  u64 the parent's number, i32 the status (ReaderStatus)
// Sheets come in workbook order; the cells after a sheet record are that
// sheet's. A text is sent once, however many cells of whatever sheets show it.
constexpr quint32 MaxRecordLength = 64 * 1024;
constexpr int HeaderLength = 5;
constexpr quint32 ReaderProtocol = 1;
// Bytes of a sheet name sent; no spreadsheet program writes a name of more
// than 31 characters.
constexpr size_t MaxSheetNameBytes = 4096;

enum SheetFlag : quint8 {
    SheetTooLarge = 1, // past the reader's limit of cells in a sheet: no cells sent
    SheetDamaged = 2,  // its part cannot be read: no cells sent
};

// Status of the end record.
enum ReaderStatus : qint32 {
    StatusOk = 0,
    StatusEncrypted = 1,
    StatusTextTooLong = 2,
    StatusNoSheets = 3,
    StatusTooLarge = 4, // past the budget, or past the reader's memory
    // A WorkbookError of kind k in the reader: StatusError + k.
    StatusError = 100,
    // FreeXL's own errors are negative.
};

// Exit codes of a reader that never started reading; it writes nothing to
// standard error, this process tells the reason.
enum ReaderExit {
    ReaderBadArguments = 2, // not started by the program
    ReaderNoLimits = 4,     // its limits could not be set: it reads nothing
    ReaderNoPrivileges = 5, // its capabilities could not be given up, or no-new-privileges set
    ReaderNoFilter = 6,     // its system-call filter could not be loaded
};

struct CellPosition {
    quint32 row;
    quint16 column;
} __attribute__((packed));

// What the reader may read and spend: the reader's budget, and the limits
// of the reading process.
struct ReaderLimits {
    WorkbookReader::Budget budget;
    qint64 memoryBytes = 160LL * 1024 * 1024; // address space past what the reader starts with
    int cpuSeconds = 10;                     // processor time
};

using Format = WorkbookReader::Format;

// The reader's arguments after its own name: the format, the parent's
// number, the limits. Both sides use these two, so that they agree.
QStringList readerArguments(Format format, quint64 nonce, const ReaderLimits& limits);
// False when the arguments are not ones readerArguments made.
bool parseReaderArguments(int argc, const char* const* argv, Format* format, quint64* nonce, ReaderLimits* limits);

// The message that hands a reader started ahead its work over its socket:
// its arguments (each ended by a NUL) and two descriptors, the workbook
// and the pipe for its records. Both sides build it the same way.
struct HandOver {
    static constexpr size_t Descriptors = 2;
    iovec data{};
    alignas(cmsghdr) char control[CMSG_SPACE(Descriptors * sizeof(int))] = {};
    msghdr message{};

    HandOver(char* words, size_t length) : data{words, length} {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;
};

// Buffers records and writes them to a descriptor (in the reader) or keeps
// them in memory (reading in this process, for fuzzing and the bench).
class RecordWriter {
public:
    explicit RecordWriter(int fd) : fd_(fd) {}
    explicit RecordWriter(std::vector<char>* memory) : memory_(memory) {}

    void record(char type, const void* a, size_t an, const void* b = nullptr, size_t bn = 0);
    // A cell: its position and a value of valueLength bytes.
    void cell(char type, quint32 row, quint16 column, const void* value, size_t valueLength);
    void started();
    void end(quint64 nonce, qint32 status);
    void flush();

private:
    void put(const void* data, size_t n);

    int fd_ = -1;
    std::vector<char>* memory_ = nullptr;
    char buffer_[64 * 1024];
    size_t used_ = 0;
};

// Reads the workbook open on descriptor fd (read only, at any offset; the
// reading owns it and closes it) and writes its records, the first and the
// last excepted; returns the status for the end record.
using ReadFunction = qint32 (*)(int fd, RecordWriter& out, const ReaderLimits& limits);

} // namespace velmora::workbook::detail
