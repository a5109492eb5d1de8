// The side of this process that starts the workbook reader and takes its
// records.
//
// A workbook is hostile until read: a damaged .xls can make FreeXL read
// through bad pointers, and an .xlsx can hold XML that costs far more than
// its size. So the program never parses one itself. It opens the workbook
// read-only and starts the reader, velmora-reader, a small program of its
// own (src/platform/reader), with posix_spawn: a fresh process that takes
// nothing of this one's threads, locks or memory, and holds three
// descriptors only: the workbook as its standard input, the pipe for its
// records as its standard output, and standard error. Before it reads a
// byte the reader limits itself (address space, processor time, no core
// file, no file it may create or grow, no new descriptor, no new
// privileges) and turns on a system-call filter that lets it read its
// workbook, write its records, take memory and end, and nothing else. Its
// first record says so. The next workbook's reader is started as soon as
// a reading ends, and waits on a socket for its workbook and pipe (Spare),
// so that an import does not wait for the program to start.
//
// Both sides count what the workbook costs against the reader's budget:
// the reader stops sending past it, and this process stops taking, whatever
// the reader does. The reader's last record carries a number drawn here
// before it was started; without that record, in full and last, the
// workbook counts as damaged, whatever the reader's exit looked like. A
// reader ended by its processor-time or memory limit means a workbook too
// large to read. A reader that cannot be found or started, or that ends
// before it says it has started, means the program is incomplete, never
// that the workbook is at fault.
#include "Records.h"
#include "WorkbookSource.h"
#include "platform/Seams.h"

#include "CellText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::workbook::detail {

namespace {

using Kind = WorkbookError::Kind;

// ------------------------------------------------------------ settings

// The reader's own memory beyond what it starts with: far more than a
// school's workbook needs (FreeXL takes about 40 MB for the largest the
// budget lets through, 65,000 rows on each of two sheets; the .xlsx reading
// less), small enough that the reader and this process together stay under
// 250 MB.
seams::Seam<qint64> gMemoryBudget("workbook: reader's memory", 160LL * 1024 * 1024);
// A school's largest workbook reads in about a second of processor time.
seams::Seam<int> gCpuSeconds("workbook: reader's processor time", 10);
// Only a reader that has stopped waits this long: one that is slow because
// the machine is busy still finishes well within it.
seams::Seam<int> gBackstopSeconds("workbook: reader's backstop", 60);
seams::Seam<QStringList> gCommand("workbook: reader command");
seams::Seam<ReaderStarted> gStarted("workbook: reader started");
seams::Seam<ReadFunction> gReadXlsHere("workbook: .xls read in this process", nullptr);
seams::Seam<ReadFunction> gReadXlsxHere("workbook: .xlsx read in this process", nullptr);

constexpr const char* ReaderName = "velmora-reader";

ReaderLimits currentLimits() {
    ReaderLimits limits;
    limits.budget = WorkbookReader::budget();
    limits.memoryBytes = gMemoryBudget.get();
    limits.cpuSeconds = gCpuSeconds.get();
    return limits;
}

// ------------------------------------------------------------ taking the records

struct ReadCell {
    quint32 row;
    quint16 column;
    bool text;
    union {
        double number;
        quint32 index; // into the workbook's texts
    };

    quint64 key() const { return (quint64(row) << 16) | column; }
};

struct ReadSheet {
    QString name;
    int rows = 0;
    int columns = 0;
    quint8 flags = 0;
    bool sorted = true;
    std::vector<ReadCell> cells; // in row and column order once read
};

// Takes the records, counting what they cost against the budget.
class RecordTaker {
public:
    RecordTaker(std::vector<ReadSheet>& sheets, std::vector<QString>& texts)
        : sheets_(sheets), texts_(texts), budget_(WorkbookReader::budget()) {}

    void consume(const char* data, size_t n) {
        pending_.append(data, qsizetype(n));
        qsizetype at = 0;
        while (!failed_ && !tooLarge_ && pending_.size() - at >= HeaderLength) {
            if (ended_) { // nothing may follow the end record
                failed_ = true;
                return;
            }
            const char type = pending_[at];
            quint32 length = 0;
            std::memcpy(&length, pending_.constData() + at + 1, 4);
            if (length > MaxRecordLength) {
                failed_ = true;
                return;
            }
            if (pending_.size() - at - HeaderLength < qsizetype(length)) break;
            if (!started_ && type != 'H') { // the first record says the reader has started
                failed_ = true;
                return;
            }
            take(type, pending_.constData() + at + HeaderLength, length);
            at += HeaderLength + qsizetype(length);
        }
        pending_.remove(0, at);
    }

    bool stopped() const { return failed_ || tooLarge_; }
    // The reader said it had started, its sandbox in place.
    bool started() const { return started_; }
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }
    bool tooLarge() const { return tooLarge_; }
    // The end record arrived, in full and last, with this number.
    bool endedWith(quint64 nonce) const { return ended_ && pending_.isEmpty() && endNonce_ == nonce; }
    qint32 status() const { return status_; }

private:
    // Counts what a record adds against the budget; past it, reading stops.
    void spend(qint64 cells, qint64 characters, qint64 sheets = 0, qint64 rows = 0) {
        cost_.cells += cells;
        cost_.rows += rows;
        cost_.characters += characters;
        cost_.sheets += sheets;
        if (cost_.exceeds(budget_)) tooLarge_ = true;
    }

    void take(char type, const char* p, quint32 length) {
        switch (type) {
        case 'H': {
            quint32 protocol = 0;
            if (started_ || length != 4) break;
            std::memcpy(&protocol, p, 4);
            if (protocol != ReaderProtocol) break;
            started_ = true;
            return;
        }
        case 'S': {
            if (length < 7) break;
            ReadSheet sheet;
            quint32 rows = 0;
            quint16 columns = 0;
            std::memcpy(&rows, p, 4);
            std::memcpy(&columns, p + 4, 2);
            if (rows > 1048576 || columns > 16384) break;
            sheet.rows = int(rows);
            sheet.columns = columns;
            sheet.flags = quint8(p[6]);
            sheet.name = QString::fromUtf8(p + 7, qsizetype(length - 7));
            spend(0, sheet.name.size(), 1);
            sheets_.push_back(std::move(sheet));
            return;
        }
        case 'X': {
            QString text = QString::fromUtf8(p, qsizetype(length));
            if (text.size() > WorkbookReader::MaxCellCharacters * 2) break;
            spend(0, text.size());
            texts_.push_back(std::move(text));
            return;
        }
        case 'N':
        case 'R': {
            if (sheets_.empty() || length < sizeof(CellPosition)) break;
            ReadSheet& sheet = sheets_.back();
            CellPosition at;
            std::memcpy(&at, p, sizeof at);
            if (sheet.flags || at.row < 1 || int(at.row) > sheet.rows || at.column < 1 || at.column > sheet.columns)
                break;
            ReadCell cell;
            cell.row = at.row;
            cell.column = at.column;
            cell.text = type == 'R';
            const char* value = p + sizeof at;
            const quint32 valueLength = length - quint32(sizeof at);
            if (type == 'N') {
                if (valueLength != sizeof(double)) break;
                std::memcpy(&cell.number, value, sizeof(double));
            } else {
                if (valueLength != 4) break;
                std::memcpy(&cell.index, value, 4);
                if (cell.index >= texts_.size()) break;
            }
            // A text counts at each cell that shows it, besides once as kept:
            // what the import may take from the workbook is bounded too.
            const qint64 shown = cell.text ? texts_[cell.index].size() : 0;
            if (qint64(sheet.cells.size()) >= budget_.sheetCells) {
                tooLarge_ = true;
                return;
            }
            spend(1, shown, 0, sheet.cells.empty() || sheet.cells.back().row != cell.row ? 1 : 0);
            if (tooLarge_) return;
            if (!sheet.cells.empty() && sheet.cells.back().key() >= cell.key()) sheet.sorted = false;
            sheet.cells.push_back(cell);
            return;
        }
        case 'E': {
            if (length != 12) break;
            std::memcpy(&endNonce_, p, 8);
            std::memcpy(&status_, p + 8, 4);
            ended_ = true;
            return;
        }
        default: break;
        }
        failed_ = true; // a record that makes no sense
    }

    std::vector<ReadSheet>& sheets_;
    std::vector<QString>& texts_;
    const WorkbookReader::Budget budget_;
    Cost cost_;
    QByteArray pending_;
    bool failed_ = false;
    bool started_ = false;
    bool ended_ = false;
    bool tooLarge_ = false;
    quint64 endNonce_ = 0;
    qint32 status_ = StatusOk;
};

WorkbookError errorFor(qint32 status) {
    switch (status) {
    case StatusEncrypted: return WorkbookError::make(Kind::Encrypted);
    case StatusTooLarge: return WorkbookError::make(Kind::TooLarge);
    default: break;
    }
    if (status >= StatusError && status <= StatusError + int(Kind::WriteFailed))
        return WorkbookError::make(Kind(status - StatusError));
    // A text past the bound, no sheet at all, memory beyond the budget and
    // any other error: the file is not a sound workbook.
    return WorkbookError::make(Kind::Damaged);
}

// What the taker has when the records have ended: the workbook, or the
// reason it is not one to read.
void settle(const RecordTaker& taker, quint64 nonce, bool readerSound) {
    if (taker.tooLarge()) throw WorkbookError::make(Kind::TooLarge);
    if (taker.failed() || !taker.endedWith(nonce) || !readerSound) throw WorkbookError::make(Kind::Damaged);
    if (taker.status() != StatusOk) throw errorFor(taker.status());
}

// ------------------------------------------------------------ starting the reader

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    void reset(int f = -1) {
        if (fd >= 0) ::close(fd);
        fd = f;
    }
};

// A descriptor numbered 3 or above, close-on-exec: the reader's standard
// streams are made from it, never mistaken for it.
int aboveStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

QString executableFolder() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return QString();
    return QFileInfo(QFile::decodeName(QByteArray(buffer, int(n)))).absolutePath();
}

// A regular file this process may run.
bool runnable(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    return ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.constData(), X_OK) == 0;
}

// The reader's environment: nothing of this process's but what the loader
// and the sanitizers need, a time zone that needs no file, and the C
// library's allocator set for a short life with much memory: its heap
// grows 64 MiB at a time in huge pages, so a fresh process does not spend
// its time taking memory a page at a time (measured: the largest legal
// .xls read in 60-90 ms rather than 400-750 on a virtual machine).
std::vector<QByteArray> readerEnvironment() {
    std::vector<QByteArray> env{QByteArrayLiteral("TZ=UTC0"),
                                QByteArrayLiteral("GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864")};
    for (const char* name : {"LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(QByteArray(name) + '=' + value);
    return env;
}

// Why a reader ended before its first record, from how it ended.
QString whyNotStarted(int status) {
    if (WIFSIGNALED(status)) return QStringLiteral("ended by signal %1 before it started").arg(WTERMSIG(status));
    if (!WIFEXITED(status)) return QStringLiteral("ended before it started");
    switch (WEXITSTATUS(status)) {
    case ReaderBadArguments: return QStringLiteral("does not know the arguments it was given");
    case ReaderNoLimits: return QStringLiteral("could not set its limits, so it read nothing");
    case ReaderNoPrivileges: return QStringLiteral("could not give up new privileges, so it read nothing");
    case ReaderNoFilter: return QStringLiteral("could not load its system-call filter, so it read nothing");
    case 127: return QStringLiteral("could not be loaded (exit 127: a library missing?)");
    default: return QStringLiteral("ended with code %1 before it started").arg(WEXITSTATUS(status));
    }
}

// Waits for the reader to end, however it ends.
int reap(pid_t pid) {
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    // Reaped by someone else: the records alone speak for the reader.
    if (done < 0) return 0;
    return status;
}

// Starts the reader program with `in` as its standard input and `out` as
// its standard output, its standard error this process's; every other
// descriptor closed, whether or not it is marked close-on-exec. Returns
// its process number, or -1 with the system's error.
pid_t spawnReader(const QStringList& command, int in, int out, int* error) {
    std::vector<QByteArray> args;
    for (const QString& a : command) args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env = readerEnvironment();
    std::vector<char*> envp;
    for (QByteArray& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Every signal at its default and none blocked, whatever this process's
    // threads have set: the reader's limits end it by their signals.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    *error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return *error == 0 ? pid : -1;
}

QStringList currentCommand() {
    const QStringList command = gCommand.get();
    return command.isEmpty() ? QStringList{readerProgram(executableFolder())} : command;
}

// A reader started before it is needed, waiting on a socket for its
// workbook: the program's start and loading, and the character-set
// converters an .xls needs, are behind it before the import begins. It is
// a fresh process like any reader, takes one workbook, and enters its
// sandbox only once it has it. Ending it (this object going) kills it,
// unless it has been handed its workbook.
class Spare {
public:
    Spare(pid_t pid, int socket, QStringList command) : pid_(pid), socket_(socket), command_(std::move(command)) {}
    ~Spare() {
        if (socket_ >= 0) ::close(socket_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            reap(pid_);
        }
    }
    Spare(const Spare&) = delete;
    Spare& operator=(const Spare&) = delete;

    const QStringList& command() const { return command_; }

    // Hands it the workbook, the pipe for its records and its arguments;
    // from then on it is a reader like one started for the workbook, and
    // its process number is returned. -1 when it cannot take them (it has
    // gone): then it is ended.
    pid_t hand(int workbook, int records, const QStringList& arguments) {
        QByteArray words;
        for (const QString& a : arguments) words += QFile::encodeName(a) + '\0';
        HandOver handOver(words.data(), size_t(words.size()));
        msghdr& message = handOver.message;
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(2 * sizeof(int));
        const int fds[2] = {workbook, records};
        std::memcpy(CMSG_DATA(rights), fds, sizeof fds);
        ssize_t sent;
        do {
            sent = ::sendmsg(socket_, &message, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        if (sent != words.size()) return -1;
        ::close(socket_);
        socket_ = -1;
        const pid_t pid = pid_;
        pid_ = -1;
        return pid;
    }

private:
    pid_t pid_;
    int socket_;
    QStringList command_;
};

// The one reader waiting for the next workbook, if any; the reset ends it.
seams::Seam<std::shared_ptr<Spare>> gSpare(
    "workbook: spare reader", seams::Kind::State, [](std::shared_ptr<Spare>& spare) { spare.reset(); },
    [](const std::shared_ptr<Spare>& spare) { return !spare; });

// Starts a reader to wait for the next workbook. Nothing when it cannot be
// started: the next workbook starts its own, and says why if it cannot.
void startSpare() {
    const QStringList command = currentCommand();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
    Descriptor mine(aboveStandardStreams(pair[0]));
    Descriptor its(aboveStandardStreams(pair[1]));
    if (mine.fd < 0 || its.fd < 0) return;
    int error = 0;
    const pid_t pid = spawnReader(command + QStringList{QStringLiteral("wait")}, its.fd, its.fd, &error);
    if (pid < 0) return;
    gSpare.set(std::make_shared<Spare>(pid, mine.fd, command));
    mine.fd = -1;
}

struct Started {
    pid_t pid = -1;
    int records = -1; // this process's end of the pipe
};

// Starts the reader on the workbook open at `workbook`, or hands it to the
// reader waiting for it. Throws WorkbookError: ReaderMissing when the
// program cannot be found or run, NoReader when the system has no room for
// another process.
Started startReader(int workbook, Format format, quint64 nonce, const ReaderLimits& limits) {
    const QStringList command = currentCommand();
    const QStringList arguments = readerArguments(format, nonce, limits);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw WorkbookError::make(Kind::NoReader);
    Descriptor readEnd(aboveStandardStreams(fds[0]));
    Descriptor writeEnd(aboveStandardStreams(fds[1]));
    if (readEnd.fd < 0 || writeEnd.fd < 0) throw WorkbookError::make(Kind::NoReader);

    Started started;
    const std::shared_ptr<Spare> spare = gSpare.get();
    gSpare.set(nullptr);
    if (spare && spare->command() == command) started.pid = spare->hand(workbook, writeEnd.fd, arguments);
    if (started.pid < 0) {
        int error = 0;
        started.pid = spawnReader(command + arguments, workbook, writeEnd.fd, &error);
        if (error == EAGAIN || error == ENOMEM) throw WorkbookError::make(Kind::NoReader);
        if (error != 0)
            throw WorkbookError::make(Kind::ReaderMissing, command.value(0) + QStringLiteral(": ") +
                                                               QString::fromLocal8Bit(std::strerror(error)));
    }
    started.records = readEnd.fd;
    readEnd.fd = -1;
    return started;
}

// Reads the workbook through the reader and takes its records into sheets
// and texts.
void readThroughReader(int workbook, Format format, std::vector<ReadSheet>& sheets, std::vector<QString>& texts) {
    const quint64 nonce = QRandomGenerator::system()->generate64();
    const ReaderLimits limits = currentLimits();
    const int backstopSeconds = gBackstopSeconds.get();
    RecordTaker taker(sheets, texts);

    const Started reader = startReader(workbook, format, nonce, limits);
    Descriptor records(reader.records);
    // However this ends, a throw from an event routine run meanwhile
    // included, the reader is ended and reaped.
    struct Reaped {
        pid_t pid;
        bool done = false;
        ~Reaped() {
            if (done) return;
            kill(pid, SIGKILL);
            reap(pid);
        }
    } reaped{reader.pid};
    if (gStarted.get()) gStarted.get()(reader.pid);
    fcntl(records.fd, F_SETFL, fcntl(records.fd, F_GETFL) | O_NONBLOCK);

    // Take the records while the windows stay painted and timers run; user
    // input waits until the workbook has been read. The reader's own limits
    // bound its work; the backstop only ends a reader that has stopped.
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer pumped;
    pumped.start();
    const qint64 backstop = qint64(backstopSeconds > 0 ? backstopSeconds : 1) * 1000;
    bool eof = false;
    bool stalled = false;
    std::vector<char> chunk(64 * 1024);
    while (!eof && !taker.stopped()) {
        pollfd p{records.fd, POLLIN, 0};
        const int ready = poll(&p, 1, 20);
        if (ready > 0) {
            for (;;) {
                const ssize_t n = ::read(records.fd, chunk.data(), chunk.size());
                if (n > 0) {
                    taker.consume(chunk.data(), size_t(n));
                    if (taker.stopped()) break;
                    continue;
                }
                if (n == 0) eof = true;
                else if (errno != EAGAIN && errno != EINTR) taker.fail();
                break;
            }
        } else if (ready < 0 && errno != EINTR) {
            taker.fail();
        }
        if (QCoreApplication::instance() && pumped.elapsed() >= 20) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            pumped.restart();
        }
        if (!eof && !taker.stopped() && clock.elapsed() > backstop) {
            stalled = true;
            break;
        }
    }
    records.reset();
    if (!eof) kill(reader.pid, SIGKILL);
    const int status = reap(reader.pid);
    reaped.done = true;
    // The next workbook's reader starts now, while this one's rows are
    // taken and stored.
    startSpare();
    if (!taker.started() && !stalled) {
        // It ended before it had read anything: a reader that cannot run
        // here (a library missing, a system without the filter), not a
        // workbook at fault.
        throw WorkbookError::make(Kind::ReaderMissing, currentCommand().value(0) +
                                                           QStringLiteral(": ") + whyNotStarted(status));
    }
    // Ended by its processor-time limit (the soft limit's signal, or the
    // hard limit's kill a second later), out of memory, or stopped here: the
    // reading would take more than any school's workbook.
    const bool outOfLimits =
        WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL);
    if (stalled || (outOfLimits && !taker.stopped())) throw WorkbookError::make(Kind::TooLarge);
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    settle(taker, nonce, exitedCleanly);
}

// The workbook as the reader sent it.
class ReadSource final : public Source {
public:
    ReadSource(int fd, Format format) {
        Descriptor workbook(fd);
        const ReadFunction here = format == Format::Xls ? gReadXlsHere.get() : gReadXlsxHere.get();
        if (here) readHere(workbook, here);
        else readThroughReader(workbook.fd, format, sheets_, texts_);
        for (ReadSheet& sheet : sheets_) {
            names_ << sheet.name;
            // The cells come row by row in column order; otherwise they are
            // put in order, and a cell given twice keeps its last.
            std::vector<ReadCell>& cells = sheet.cells;
            if (!sheet.sorted) {
                std::stable_sort(cells.begin(), cells.end(),
                                 [](const ReadCell& a, const ReadCell& b) { return a.key() < b.key(); });
                auto last = std::unique(cells.rbegin(), cells.rend(),
                                        [](const ReadCell& a, const ReadCell& b) { return a.key() == b.key(); });
                cells.erase(cells.begin(), last.base());
            }
            cells.shrink_to_fit();
        }
        texts_.shrink_to_fit();
    }

    QStringList sheetNames() const override { return names_; }

    void select(int index) override {
        selected_ = -1;
        if (index < 0 || index >= int(sheets_.size())) throw WorkbookError::make(Kind::Damaged);
        const quint8 flags = sheets_[size_t(index)].flags;
        if (flags & SheetTooLarge) throw WorkbookError::make(Kind::TooLarge);
        if (flags & SheetDamaged) throw WorkbookError::make(Kind::Damaged);
        selected_ = index;
    }

    QString cell(int row, int column) const override {
        if (selected_ < 0) return QString();
        const ReadSheet& sheet = sheets_[size_t(selected_)];
        if (row > sheet.rows || column > sheet.columns) return QString();
        const quint64 key = (quint64(row) << 16) | quint64(column);
        const auto it = std::lower_bound(sheet.cells.begin(), sheet.cells.end(), key,
                                         [](const ReadCell& c, quint64 k) { return c.key() < k; });
        if (it == sheet.cells.end() || it->key() != key) return QString();
        return it->text ? texts_[it->index] : numberText(it->number);
    }

    int rowCount() const override { return selected_ < 0 ? 0 : sheets_[size_t(selected_)].rows; }
    int columnCount() const override { return selected_ < 0 ? 0 : sheets_[size_t(selected_)].columns; }

private:
    // In this process, for the fuzz targets and the bench: the same
    // records, kept in memory, taken the same way.
    void readHere(Descriptor& workbook, ReadFunction read) {
        std::vector<char> records;
        RecordWriter out(&records);
        out.started();
        const int fd = workbook.fd;
        workbook.fd = -1; // the reading owns it now
        qint32 status;
        try {
            status = read(fd, out, currentLimits());
        } catch (const std::bad_alloc&) {
            status = StatusTooLarge;
        }
        constexpr quint64 nonce = 0;
        out.end(nonce, status);
        RecordTaker taker(sheets_, texts_);
        taker.consume(records.data(), records.size());
        settle(taker, nonce, true);
    }

    std::vector<ReadSheet> sheets_;
    std::vector<QString> texts_; // of all sheets, each once
    QStringList names_;
    int selected_ = -1;
};

} // namespace

// ------------------------------------------------------------ records

void RecordWriter::record(char type, const void* a, size_t an, const void* b, size_t bn) {
    const quint32 length = quint32(an + bn);
    put(&type, 1);
    put(&length, sizeof length);
    put(a, an);
    if (bn) put(b, bn);
}

void RecordWriter::cell(char type, quint32 row, quint16 column, const void* value, size_t valueLength) {
    const CellPosition at{row, column};
    record(type, &at, sizeof at, value, valueLength);
}

void RecordWriter::started() {
    const quint32 protocol = ReaderProtocol;
    record('H', &protocol, sizeof protocol);
    flush();
}

void RecordWriter::end(quint64 nonce, qint32 status) {
    char end[12];
    std::memcpy(end, &nonce, 8);
    std::memcpy(end + 8, &status, 4);
    record('E', end, sizeof end);
    flush();
}

void RecordWriter::flush() {
    if (memory_) {
        memory_->insert(memory_->end(), buffer_, buffer_ + used_);
        used_ = 0;
        return;
    }
    size_t done = 0;
    while (done < used_) {
        const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3); // the parent has gone
        done += size_t(n);
    }
    used_ = 0;
}

void RecordWriter::put(const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        if (used_ == sizeof buffer_) flush();
        const size_t take = std::min(n, sizeof buffer_ - used_);
        std::memcpy(buffer_ + used_, p, take);
        used_ += take;
        p += take;
        n -= take;
    }
}

// ------------------------------------------------------------ the reader's arguments

// format, number, memory, processor seconds, then the budget's nine counts.
QStringList readerArguments(Format format, quint64 nonce, const ReaderLimits& limits) {
    const WorkbookReader::Budget& b = limits.budget;
    QStringList args{format == Format::Xls ? QStringLiteral("xls") : QStringLiteral("xlsx"),
                     QString::number(nonce), QString::number(limits.memoryBytes),
                     QString::number(limits.cpuSeconds)};
    for (const qint64 v : {b.cells, b.rows, b.characters, b.sheets, b.xmlBytes, b.directoryBytes, b.elements,
                           b.strings, b.sheetCells})
        args << QString::number(v);
    return args;
}

bool parseReaderArguments(int argc, const char* const* argv, Format* format, quint64* nonce,
                          ReaderLimits* limits) {
    if (argc != 13) return false;
    const QByteArray kind(argv[0]);
    if (kind == "xls") *format = Format::Xls;
    else if (kind == "xlsx") *format = Format::Xlsx;
    else return false;
    bool ok = false;
    *nonce = QByteArray(argv[1]).toULongLong(&ok);
    if (!ok) return false;
    qint64 values[11];
    for (int i = 0; i < 11; ++i) {
        values[i] = QByteArray(argv[2 + i]).toLongLong(&ok);
        if (!ok || values[i] < 0) return false;
    }
    limits->memoryBytes = values[0];
    if (values[1] < 1 || values[1] > 3600) return false;
    limits->cpuSeconds = int(values[1]);
    WorkbookReader::Budget& b = limits->budget;
    qint64* counts[] = {&b.cells, &b.rows, &b.characters, &b.sheets, &b.xmlBytes, &b.directoryBytes, &b.elements,
                        &b.strings, &b.sheetCells};
    for (int i = 0; i < 9; ++i) *counts[i] = values[2 + i];
    return true;
}

// ------------------------------------------------------------ entry points

int openWorkbookFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    Descriptor workbook(aboveStandardStreams(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)));
    struct stat st{};
    if (workbook.fd < 0 || fstat(workbook.fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    fcntl(workbook.fd, F_SETFL, fcntl(workbook.fd, F_GETFL) & ~O_NONBLOCK);
    const int fd = workbook.fd;
    workbook.fd = -1;
    return fd;
}

std::unique_ptr<Source> openWorkbook(int fd, WorkbookReader::Format format) {
    return std::make_unique<ReadSource>(fd, format);
}

QStringList readerCandidates(const QString& executableFolder) {
    if (executableFolder.isEmpty()) return {};
    const QString folder = QDir::cleanPath(executableFolder);
    return {folder + QLatin1Char('/') + QLatin1String(ReaderName),
            QDir::cleanPath(folder + QStringLiteral("/../libexec/velmora/")) + QLatin1Char('/') +
                QLatin1String(ReaderName)};
}

QStringList readerCandidates() { return readerCandidates(executableFolder()); }

QString readerProgram(const QString& executableFolder) {
    const QStringList candidates = readerCandidates(executableFolder);
    for (const QString& c : candidates)
        if (runnable(c)) return c;
    return candidates.value(0);
}

void setReaderLimits(qint64 memoryBytes, int cpuSeconds) {
    gMemoryBudget.set(memoryBytes);
    gCpuSeconds.set(cpuSeconds);
}

void setReaderBackstop(int seconds) { gBackstopSeconds.set(seconds); }

void setReaderCommand(const QStringList& command) {
    gCommand.set(command);
    gSpare.set(nullptr); // started for another command
}

void setReaderStarted(ReaderStarted started) { gStarted.set(std::move(started)); }

void setReadHere(ReadFunction xls, ReadFunction xlsx) {
    gReadXlsHere.set(xls);
    gReadXlsxHere.set(xlsx);
}

} // namespace velmora::workbook::detail
