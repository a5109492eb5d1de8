#include "Reader.h"

#include "Reading.h"
#include "Sandbox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dlfcn.h>
#include <unistd.h>

namespace velmora::workbook::detail {

namespace {

// The workbook's descriptor while the reader reads it; -1 elsewhere, where
// opening its name opens the file anew.
int gWorkbook = -1;
bool gWorkbookTaken = false;

} // namespace

QByteArray descriptorPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

bool descriptorTaken(int fd) { return gWorkbookTaken && fd == gWorkbook; }

// Reads the workbook named by the program's arguments from standard input
// and writes its records to standard output.
int runReader(int argc, const char* const* argv,
              const std::function<void(RecordWriter&, quint64 nonce)>& beforeReading) {
    Format format;
    quint64 nonce = 0;
    ReaderLimits limits;
    if (!parseReaderArguments(argc, argv, &format, &nonce, &limits)) return ReaderBadArguments;
    prepareReading(format == Format::Xls);
    if (const int failed = enterSandbox(limits)) return failed;
    RecordWriter out(1);
    out.started();
    if (beforeReading) beforeReading(out, nonce);
    gWorkbook = 0;
    qint32 status;
    try {
        status = format == Format::Xls ? readXls(0, out, limits) : readXlsx(0, out, limits);
    } catch (const std::bad_alloc&) {
        status = StatusTooLarge; // past the address-space limit
    }
    out.end(nonce, status);
    // No destructor, no exit handler: the records are out, and the process
    // ends as it is.
    _exit(0);
}

} // namespace velmora::workbook::detail

// FreeXL opens its workbook with fopen. In the reader the workbook's name
// stands for its descriptor, which the filter lets it read; any other name
// goes to the C library, where the filter refuses it.
extern "C" FILE* fopen(const char* path, const char* mode) {
    using namespace velmora::workbook::detail;
    if (gWorkbook >= 0 && !gWorkbookTaken && path && descriptorPath(gWorkbook) == path) {
        FILE* stream = fdopen(gWorkbook, mode);
        if (stream) gWorkbookTaken = true;
        return stream;
    }
    using Open = FILE* (*)(const char*, const char*);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    if (!next) {
        errno = ENOSYS;
        return nullptr;
    }
    return next(path, mode);
}
