#include "Reader.h"

#include "Reading.h"
#include "Sandbox.h"

#include "platform/HeapPolicy.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <csignal>

#include <dlfcn.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::workbook::detail {

namespace {

// The workbook's descriptor while the reader reads it; -1 elsewhere, where
// opening its name opens the file anew.
int gWorkbook = -1;
bool gWorkbookTaken = false;
// The largest workbook read from memory rather than through the
// descriptor (a quarter of the reader's memory): a larger one is read as
// before, so that mapping it never leaves the reading short of memory.
qint64 gWorkbookMappable = 0;

} // namespace

QByteArray descriptorPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

bool descriptorTaken(int fd) { return gWorkbookTaken && fd == gWorkbook; }

namespace {

// The workbook as a stream for FreeXL. FreeXL seeks before nearly every
// block it reads, and a stream on a descriptor asks the system at each
// seek: thousands of calls for a school's workbook, each through the
// filter, which cost more than the parsing. So a workbook within
// gWorkbookMappable is mapped read-only and read as memory; a larger one,
// or one that cannot be mapped, through the descriptor.
FILE* workbookStream(int fd, const char* mode) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size > 0 && size <= gWorkbookMappable) {
        // Its pages mapped at once: touched one by one, each would cost a
        // fault (HeapPolicy.h).
        void* at = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (at != MAP_FAILED) {
            // Read only: the stream never writes to the mapping.
            if (FILE* stream = fmemopen(at, size_t(size), "r")) return stream;
            ::munmap(at, size_t(size));
        }
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) return nullptr;
    return fdopen(fd, mode);
}

// A reader started ahead waits on its standard input, a socket, for its
// arguments and two descriptors: the workbook and the pipe for its records,
// which become its standard input and output. False when the program has
// gone, or sends anything else.
bool waitForWorkbook(QByteArray* words) {
    words->resize(4096);
    HandOver handOver(words->data(), size_t(words->size()));
    msghdr& message = handOver.message;
    ssize_t n;
    do {
        n = ::recvmsg(0, &message, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    const cmsghdr* rights = n > 0 ? CMSG_FIRSTHDR(&message) : nullptr;
    int fds[2] = {-1, -1};
    if (!rights || rights->cmsg_level != SOL_SOCKET || rights->cmsg_type != SCM_RIGHTS ||
        rights->cmsg_len != CMSG_LEN(sizeof fds) || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)))
        return false;
    std::memcpy(fds, CMSG_DATA(rights), sizeof fds);
    words->truncate(int(n));
    // The workbook and the pipe in place of the socket; nothing else open
    // but standard error.
    if (::dup2(fds[0], 0) != 0 || ::dup2(fds[1], 1) != 1) return false;
    ::close_range(3, ~0U, 0);
    return true;
}

} // namespace

// Reads the workbook named by the program's arguments from standard input
// and writes its records to standard output; started ahead ("wait"), takes
// both from the program first.
int runReader(int argc, const char* const* argv,
              const std::function<void(RecordWriter&, quint64 nonce)>& beforeReading) {
    // Ended with the program, however the program ends: a reader is never
    // left running without it.
    prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    Format format;
    quint64 nonce = 0;
    ReaderLimits limits;
    Filter filter;
    if (argc == 1 && QByteArray(argv[0]) == "wait") {
        // Ready for either format, and its filter built, before the
        // workbook comes.
        prepareReading(true);
        if (!prepareFilter(filter)) return ReaderNoFilter;
        heap::readyHeap(heap::WorkbookBytes);
        QByteArray words;
        if (!waitForWorkbook(&words)) return 0; // not wanted after all
        std::vector<const char*> args;
        for (const char* p = words.constData(); p < words.constData() + words.size(); p += std::strlen(p) + 1)
            args.push_back(p);
        if (words.isEmpty() || words.back() != '\0' ||
            !parseReaderArguments(int(args.size()), args.data(), &format, &nonce, &limits))
            return ReaderBadArguments;
    } else {
        if (!parseReaderArguments(argc, argv, &format, &nonce, &limits)) return ReaderBadArguments;
        prepareReading(format == Format::Xls);
        if (!prepareFilter(filter)) return ReaderNoFilter;
    }
    if (const int failed = enterSandbox(limits, filter)) return failed;
    RecordWriter out(1);
    out.started();
    if (beforeReading) beforeReading(out, nonce);
    gWorkbook = 0;
    gWorkbookMappable = limits.memoryBytes / 4;
    qint32 status;
    try {
        status = format == Format::Xls ? readXls(0, out, limits) : readXlsx(0, out, limits);
    } catch (const std::bad_alloc&) {
        status = StatusTooLarge; // past the address-space limit
    }
    out.end(nonce, status);
    // Its output closed first: the program has the whole workbook before
    // the system has taken this process down (its memory and libraries
    // unmapped, a few milliseconds). No destructor, no exit handler: the
    // records are out, and the process ends as it is.
    ::close(1);
    _exit(0);
}

} // namespace velmora::workbook::detail

// FreeXL opens its workbook with fopen. In the reader the workbook's name
// stands for its descriptor, which the filter lets it read; any other name
// goes to the C library, where the filter refuses it.
extern "C" FILE* fopen(const char* path, const char* mode) {
    using namespace velmora::workbook::detail;
    if (gWorkbook >= 0 && !gWorkbookTaken && path && descriptorPath(gWorkbook) == path) {
        FILE* stream = workbookStream(gWorkbook, mode);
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
