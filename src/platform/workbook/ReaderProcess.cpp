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
// records as its standard output, and a pipe for its standard error, which
// this process drains into its log. Before it reads a
// byte the reader limits itself (address space, processor time, no core
// file, no file it may create or grow, no new descriptor, no new
// privileges) and turns on a system-call filter that lets it read its
// workbook, write its records, take memory and end, and nothing else. Its
// first record says so. The reader for the next workbook is started ahead,
// when the program is idle (startReaderAhead: once its window shows, and
// after each import), never beside a reading, and waits on a socket for its
// workbook and pipe (Spare), so that an import does not wait for the
// program to start.
//
// Both sides count what the workbook costs against the reader's budget:
// the reader stops sending past it, and this process stops taking, whatever
// the reader does: every record costs something, and the bytes taken are
// bounded too. The reader's last record carries a number drawn here before
// it was started; without that record, in full and last, the workbook
// counts as damaged, whatever the reader's exit looked like. The reader
// closes its pipe right after that record: then the workbook is complete
// at once, and the reader's exit is collected later (killed if it has not
// ended within a short grace). A reader whose records have ended otherwise
// has that grace to exit, and is killed after it; one that would not exit
// counts as damaged too. A reader ended
// by its processor-time or memory limit means a workbook too large to
// read. A reader that cannot be found or started, or that ends by itself
// before it says it has started, means the program is incomplete, never
// that the workbook is at fault.
#include "Records.h"
#include "WorkbookSource.h"
#include "platform/Seams.h"
#include "platform/log/Log.h"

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
#include <sys/syscall.h>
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
// How long a reader whose records have ended has to exit: it has nothing
// left to do but end, which a busy machine still lets it do within this.
constexpr qint64 GraceMs = 1500;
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
    // `bytes`: what it takes in all, records and their framing.
    RecordTaker(std::vector<ReadSheet>& sheets, std::vector<QString>& texts, qint64 bytes)
        : sheets_(sheets), texts_(texts), budget_(WorkbookReader::budget()), bytesLeft_(bytes) {}

    void consume(const char* data, size_t n) {
        if (stopped()) return;
        bytesLeft_ -= qint64(n);
        if (bytesLeft_ < 0) { // more than a reader within its memory could send
            tooLarge_ = true;
            return;
        }
        const char* p = data;
        const char* const end = data + n;
        // A record begun in the last piece: completed from this one first.
        if (!pending_.isEmpty()) {
            if (pending_.size() < HeaderLength) {
                const qsizetype more = std::min<qsizetype>(HeaderLength - pending_.size(), end - p);
                pending_.append(p, more);
                p += more;
                if (pending_.size() < HeaderLength) return;
            }
            quint32 length = 0;
            std::memcpy(&length, pending_.constData() + 1, 4);
            if (length > MaxRecordLength) {
                failed_ = true;
                return;
            }
            const qsizetype more = std::min<qsizetype>(HeaderLength + qsizetype(length) - pending_.size(), end - p);
            pending_.append(p, more);
            p += more;
            if (pending_.size() < HeaderLength + qsizetype(length)) return;
            const bool taken = takeRecord(pending_.constData(), length);
            pending_.clear();
            if (!taken) return;
        }
        // Whole records straight from the piece; only a last one cut short
        // is kept for the next.
        while (end - p >= HeaderLength) {
            quint32 length = 0;
            std::memcpy(&length, p + 1, 4);
            if (length > MaxRecordLength) {
                failed_ = true;
                return;
            }
            if (end - p - HeaderLength < qsizetype(length)) break;
            if (!takeRecord(p, length)) return;
            p += HeaderLength + qsizetype(length);
        }
        if (p < end) pending_.append(p, end - p);
    }

    bool stopped() const { return failed_ || tooLarge_; }
    // The reader said it had started, its sandbox in place.
    bool started() const { return started_; }
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }
    bool tooLarge() const { return tooLarge_; }
    // The end record arrived, in full and last, with this number.
    bool endedWith(quint64 nonce) const { return ended_ && pending_.isEmpty() && endNonce_ == nonce; }
    // The end record has arrived: nothing more may come.
    bool ended() const { return ended_; }
    qint32 status() const { return status_; }

private:
    // One whole record, its header at `record`; false once taking stops.
    bool takeRecord(const char* record, quint32 length) {
        if (ended_ || (!started_ && record[0] != 'H')) {
            // Nothing may follow the end record, and the first says the
            // reader has started.
            failed_ = true;
            return false;
        }
        take(record[0], record + HeaderLength, length);
        return !stopped();
    }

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
            // Counted by number as well as by length: a text is sent only
            // for a cell that shows it, so there are never more texts than
            // cells.
            if (qint64(texts_.size()) >= budget_.cells) {
                tooLarge_ = true;
                return;
            }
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
    qint64 bytesLeft_;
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

// Why a reader ended by itself before its first record, from how it ended:
// in Arabic for the message, in English for the log.
struct NotStarted {
    QString reason;
    QString words;
};

NotStarted whyNotStarted(int status) {
    if (WIFSIGNALED(status))
        return {QStringLiteral("توقف بالإشارة %1 قبل أن يبدأ القراءة").arg(WTERMSIG(status)),
                QStringLiteral("ended by signal %1 before it started").arg(WTERMSIG(status))};
    if (!WIFEXITED(status)) return {QStringLiteral("توقف قبل أن يبدأ القراءة"), QStringLiteral("ended before it started")};
    switch (WEXITSTATUS(status)) {
    case ReaderBadArguments:
        return {QStringLiteral("لم يفهم ما طلبه منه البرنامج، فهو من إصدار آخر"),
                QStringLiteral("does not know the arguments it was given")};
    case ReaderNoLimits:
        return {QStringLiteral("تعذر عليه أن يضع حدوده، فلم يقرأ شيئًا"),
                QStringLiteral("could not set its limits, so it read nothing")};
    case ReaderNoPrivileges:
        return {QStringLiteral("تعذر عليه أن يتخلى عن صلاحياته، فلم يقرأ شيئًا"),
                QStringLiteral("could not give up its privileges, so it read nothing")};
    case ReaderNoFilter:
        return {QStringLiteral("تعذر عليه أن يشغل مرشح استدعاءات النظام، فلم يقرأ شيئًا"),
                QStringLiteral("could not load its system-call filter, so it read nothing")};
    case 127:
        return {QStringLiteral("تعذر تحميله، وقد تنقصه مكتبة"),
                QStringLiteral("could not be loaded (exit 127: a library missing?)")};
    default:
        return {QStringLiteral("انتهى بالرمز %1 قبل أن يبدأ القراءة").arg(WEXITSTATUS(status)),
                QStringLiteral("ended with code %1 before it started").arg(WEXITSTATUS(status))};
    }
}

// Why the reader program could not be started, from the system's error
// number, in Arabic: where a program's start reads otherwise than a file's
// writing, in a sentence of its own; else as a failed write is told.
QString whyNotRun(int error) {
    switch (error) {
    case ENOENT: return QStringLiteral("الملف غير موجود");
    case EISDIR: return QStringLiteral("المسار مجلد وليس برنامجًا");
    case EACCES:
    case EPERM: return QStringLiteral("لا يسمح النظام بتشغيله");
    case ENOEXEC: return QStringLiteral("الملف ليس برنامجًا يعمل على هذا الجهاز");
    case ETXTBSY: return QStringLiteral("الملف مفتوح للكتابة في برنامج آخر");
    case ENAMETOOLONG: return QStringLiteral("المسار أطول مما يقبله النظام");
    default: return files::writeReason(error);
    }
}

// Waits for the reader to end, however it ends; only for one that has been
// killed, or has closed its pipes and is ending.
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

// Reaps the reader if it has ended, without waiting: 0 while it runs, its
// process number once reaped (its status in `status`), -1 when someone
// else reaped it.
pid_t reapIfEnded(pid_t pid, int* status) {
    pid_t done;
    do {
        done = waitpid(pid, status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    return done;
}

// Starts the reader program with `in` as its standard input, `out` as its
// standard output and `errors` as its standard error; every other
// descriptor closed, whether or not it is marked close-on-exec. Returns its
// process number, or -1 with the system's error.
pid_t spawnReader(const QStringList& command, int in, int out, int errors, int* error) {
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
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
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

// A pipe whose two ends are numbered above the standard streams and closed
// on exec; false when the system has no room for one.
bool makePipe(Descriptor& readEnd, Descriptor& writeEnd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd.reset(aboveStandardStreams(fds[0]));
    writeEnd.reset(aboveStandardStreams(fds[1]));
    return readEnd.fd >= 0 && writeEnd.fd >= 0;
}

// A reader started before it is needed, waiting on a socket for its
// workbook: the program's start and loading, and the character-set
// converters an .xls needs, are behind it before the import begins. It is
// a fresh process like any reader, takes one workbook, and enters its
// sandbox only once it has it. Its standard error is already the pipe the
// reading will drain. Ending it (this object going) kills it, unless it
// has been handed its workbook.
class Spare {
public:
    Spare(pid_t pid, int socket, int errors, QStringList command)
        : pid_(pid), socket_(socket), errors_(errors), command_(std::move(command)) {}
    ~Spare() {
        if (socket_ >= 0) ::close(socket_);
        if (errors_ >= 0) ::close(errors_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            reap(pid_);
        }
    }
    Spare(const Spare&) = delete;
    Spare& operator=(const Spare&) = delete;

    const QStringList& command() const { return command_; }
    pid_t pid() const { return pid_; }

    // Hands it the workbook, the pipe for its records and its arguments;
    // from then on it is a reader like one started for the workbook: its
    // process number is returned, and the pipe of its standard error goes
    // to `errors`. -1 when it cannot take them (it has gone): then it is
    // ended.
    pid_t hand(int workbook, int records, const QStringList& arguments, int* errors) {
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
        *errors = errors_;
        errors_ = -1;
        const pid_t pid = pid_;
        pid_ = -1;
        return pid;
    }

private:
    pid_t pid_;
    int socket_;
    int errors_; // this process's end of the pipe of its standard error
    QStringList command_;
};

// The readers waiting for the next workbooks, the oldest first; the reset
// ends them.
seams::Seam<std::vector<std::shared_ptr<Spare>>> gSpares(
    "workbook: readers waiting", seams::Kind::State,
    [](std::vector<std::shared_ptr<Spare>>& spares) { spares.clear(); },
    [](const std::vector<std::shared_ptr<Spare>>& spares) { return spares.empty(); });

// Whether a reading is under way: a reader started ahead then would take
// the processor from it (a start costs tens of milliseconds of processor
// time, most of it the loader, and as much memory traffic), so none is.
seams::Seam<bool> gReading("workbook: a reading under way", false, seams::Kind::State);

// Starts a reader to wait for the next workbook; false when it cannot be
// started: the next workbook starts its own, and says why if it cannot.
bool startSpare() {
    const QStringList command = currentCommand();
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return false;
    Descriptor mine(aboveStandardStreams(pair[0]));
    Descriptor its(aboveStandardStreams(pair[1]));
    Descriptor errorsRead, errorsWrite;
    if (mine.fd < 0 || its.fd < 0 || !makePipe(errorsRead, errorsWrite)) return false;
    int error = 0;
    const pid_t pid = spawnReader(command + QStringList{QStringLiteral("wait")}, its.fd, its.fd, errorsWrite.fd, &error);
    if (pid < 0) return false;
    gSpares->push_back(std::make_shared<Spare>(pid, mine.fd, errorsRead.fd, command));
    mine.fd = -1;
    errorsRead.fd = -1;
    return true;
}


struct Started {
    pid_t pid = -1;
    int records = -1; // this process's end of the pipe of its records
    int errors = -1;  // and of its standard error
};

// Starts the reader on the workbook open at `workbook`, or hands it to the
// reader waiting for it. Throws WorkbookError: ReaderMissing when the
// program cannot be found or run, NoReader when the system has no room for
// another process.
Started startReader(int workbook, Format format, quint64 nonce, const ReaderLimits& limits) {
    const QStringList command = currentCommand();
    const QStringList arguments = readerArguments(format, nonce, limits);
    Descriptor readEnd, writeEnd;
    if (!makePipe(readEnd, writeEnd)) throw WorkbookError::make(Kind::NoReader);
    // Room for a sheet's worth of records at a time: fewer turns between
    // the reader writing and this process taking. The system may give less.
    fcntl(writeEnd.fd, F_SETPIPE_SZ, 1024 * 1024);

    Started started;
    // The oldest reader waiting, which has had the longest to start; one
    // started for another command is ended.
    while (started.pid < 0 && !gSpares.get().empty()) {
        const std::shared_ptr<Spare> spare = gSpares.get().front();
        gSpares->erase(gSpares->begin());
        if (spare->command() == command) started.pid = spare->hand(workbook, writeEnd.fd, arguments, &started.errors);
    }
    if (started.pid < 0) {
        Descriptor errorsRead, errorsWrite;
        if (!makePipe(errorsRead, errorsWrite)) throw WorkbookError::make(Kind::NoReader);
        int error = 0;
        started.pid = spawnReader(command + arguments, workbook, writeEnd.fd, errorsWrite.fd, &error);
        if (error == EAGAIN || error == ENOMEM) throw WorkbookError::make(Kind::NoReader);
        if (error != 0)
            throw WorkbookError::readerMissing(command.value(0), whyNotRun(error), error, QString());
        started.errors = errorsRead.fd;
        errorsRead.fd = -1;
    }
    started.records = readEnd.fd;
    readEnd.fd = -1;
    return started;
}

// The reader's standard error, taken into this process's log: one line of
// the log for each of its lines, under the reader's category, up to a
// bound; past it the rest is counted, not kept, so that nothing it writes
// there can stop it or grow this process.
class ErrorLines {
public:
    ~ErrorLines() { finish(); }

    void consume(const char* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '\n') {
                endLine();
                continue;
            }
            if (line_.size() < MaxLineBytes && lines_ < MaxLines && logged_ < MaxBytes) line_.append(c);
            else ++left_;
        }
    }

    // What is left of its last line, and how much was not logged.
    void finish() {
        if (!line_.isEmpty()) endLine();
        if (left_ > 0)
            qCWarning(lcReader).noquote()
                << QStringLiteral("(%1 more bytes of the reader's standard error not logged)").arg(left_);
        left_ = 0;
    }

private:
    static constexpr qsizetype MaxLineBytes = 2000;
    static constexpr int MaxLines = 200;
    static constexpr qint64 MaxBytes = 64 * 1024;

    void endLine() {
        if (lines_ >= MaxLines || logged_ >= MaxBytes) {
            line_.clear();
            return;
        }
        QString text = QString::fromUtf8(line_);
        // One line as the log keeps it: no control characters, no marks
        // that would turn the line around.
        for (QChar& ch : text)
            if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format) ch = QLatin1Char(' ');
        if (!text.trimmed().isEmpty()) {
            qCWarning(lcReader).noquote() << text;
            ++lines_;
            logged_ += line_.size();
        }
        line_.clear();
    }

    QByteArray line_;
    int lines_ = 0;
    qint64 logged_ = 0;
    qint64 left_ = 0;
};

// A reader whose records are complete (its end record in full and last,
// its output closed after it), collected as it ends: its exit, which takes
// the system a few milliseconds (its memory and libraries unmapped), is not
// waited for. One still not ended after the grace is killed; going (the
// reset, the end of the program), it is killed and reaped.
class Ending {
public:
    explicit Ending(pid_t pid) : pid_(pid) { since_.start(); }
    ~Ending() {
        if (reaped_) return;
        kill(pid_, SIGKILL);
        reap(pid_);
    }
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;

    // Reaps it if it has ended, kills it once past its grace; true once
    // reaped.
    bool collect() {
        int status = 0;
        const pid_t done = reapIfEnded(pid_, &status);
        if (done != 0) {
            reaped_ = true;
            if (done > 0 && !killedHere_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                qCWarning(lcReader).noquote()
                    << QStringLiteral("a reader ended uncleanly (status %1) after its records had ended").arg(status);
            return true;
        }
        if (!killedHere_ && since_.elapsed() >= GraceMs) {
            qCWarning(lcReader).noquote() << QStringLiteral("a reader whose records had ended did not exit; ended");
            kill(pid_, SIGKILL);
            killedHere_ = true;
        }
        return false;
    }

private:
    pid_t pid_;
    QElapsedTimer since_;
    bool reaped_ = false;
    bool killedHere_ = false;
};

// The readers whose records are complete and that have not yet been
// collected; each reading collects those that have ended, the reset ends
// them all.
seams::Seam<std::vector<std::shared_ptr<Ending>>> gEnding(
    "workbook: readers ending", seams::Kind::State,
    [](std::vector<std::shared_ptr<Ending>>& ending) { ending.clear(); },
    [](const std::vector<std::shared_ptr<Ending>>& ending) { return ending.empty(); });

void collectEnding() {
    if (gEnding.get().empty()) return;
    std::vector<std::shared_ptr<Ending>>& ending = gEnding.get();
    ending.erase(std::remove_if(ending.begin(), ending.end(), [](const auto& e) { return e->collect(); }),
                 ending.end());
}

// The reader as this process holds it: its process, the pipes of its
// records and of its standard error, and a descriptor that tells when it
// has ended. Going (a throw from an event routine run meanwhile included),
// it ends the reader and reaps it.
class RunningReader {
public:
    explicit RunningReader(const Started& started)
        : pid_(started.pid), records_(started.records), errors_(started.errors) {
#ifdef SYS_pidfd_open
        ended_.reset(int(::syscall(SYS_pidfd_open, pid_, 0)));
#endif
        for (const int fd : {records_.fd, errors_.fd})
            if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~RunningReader() {
        if (reaped_) return;
        kill(pid_, SIGKILL);
        reap(pid_);
    }
    RunningReader(const RunningReader&) = delete;
    RunningReader& operator=(const RunningReader&) = delete;

    pid_t pid() const { return pid_; }
    bool recordsOpen() const { return records_.fd >= 0; }
    bool killedHere() const { return killedHere_; }
    int status() const { return status_; }

    // Waits up to `ms` for what the reader sends or for its end, and takes
    // it: its records into `taker`, its standard error into the log. False
    // when waiting failed.
    bool take(int ms, RecordTaker& taker) {
        pollfd fds[3];
        nfds_t n = 0;
        const int recordsAt = records_.fd >= 0 ? int(n) : -1;
        if (recordsAt >= 0) fds[n++] = {records_.fd, POLLIN, 0};
        const int errorsAt = errors_.fd >= 0 ? int(n) : -1;
        if (errorsAt >= 0) fds[n++] = {errors_.fd, POLLIN, 0};
        if (!reaped_ && ended_.fd >= 0) fds[n++] = {ended_.fd, POLLIN, 0};
        // Without a descriptor for its end, look for it often.
        const int wait = !reaped_ && ended_.fd < 0 && records_.fd < 0 ? std::min(ms, 2) : ms;
        const int ready = ::poll(n ? fds : nullptr, n, wait);
        if (ready < 0) return errno == EINTR;
        if (errorsAt >= 0 && fds[errorsAt].revents) drainErrors();
        if (recordsAt >= 0 && fds[recordsAt].revents && !drainRecords(taker)) return false;
        lookForEnd();
        return true;
    }

    // Whether the reader has ended (and been reaped).
    bool ended() {
        lookForEnd();
        return reaped_;
    }

    // Ends the reader now, as this process's own decision.
    void end() {
        if (reaped_) return;
        killedHere_ = true;
        kill(pid_, SIGKILL);
    }

    // Once it has ended: what it left in its pipes. Its records only when
    // `records` (not after this process stopped taking them).
    void drainAfterEnd(RecordTaker& taker, bool records) {
        if (records && records_.fd >= 0) drainRecords(taker);
        records_.reset();
        finishErrors();
    }

    // Reaps a reader that has been killed.
    void reapKilled() {
        if (reaped_) return;
        status_ = reap(pid_);
        reaped_ = true;
    }

    // Once its records are complete and its output closed: what it left on
    // its standard error, then the reader itself, to be collected as it
    // ends (collectEnding) rather than waited for here.
    void letEnd() {
        finishErrors();
        if (reaped_) return;
        gEnding->push_back(std::make_shared<Ending>(pid_));
        reaped_ = true; // no longer this object's to end
    }

private:
    void lookForEnd() {
        if (reaped_) return;
        int status = 0;
        const pid_t done = reapIfEnded(pid_, &status);
        if (done == 0) return;
        status_ = done > 0 ? status : 0; // reaped by someone else: the records alone speak
        reaped_ = true;
        ended_.reset();
    }

    // Takes what the pipe holds; false when reading it failed. At its end
    // the pipe is closed here.
    bool drainRecords(RecordTaker& taker) {
        for (;;) {
            const ssize_t n = ::read(records_.fd, chunk_.data(), chunk_.size());
            if (n > 0) {
                taker.consume(chunk_.data(), size_t(n));
                if (taker.stopped()) return true;
                continue;
            }
            if (n == 0) {
                records_.reset();
                return true;
            }
            return errno == EAGAIN || errno == EINTR;
        }
    }

    // What is left on its standard error, logged, and the pipe closed.
    void finishErrors() {
        drainErrors();
        errors_.reset();
        lines_.finish();
    }

    void drainErrors() {
        if (errors_.fd < 0) return;
        for (;;) {
            const ssize_t n = ::read(errors_.fd, chunk_.data(), chunk_.size());
            if (n > 0) {
                lines_.consume(chunk_.data(), size_t(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) errors_.reset();
            return;
        }
    }

    pid_t pid_;
    Descriptor records_;
    Descriptor errors_;
    Descriptor ended_; // readable once the process has ended
    ErrorLines lines_;
    std::vector<char> chunk_ = std::vector<char>(256 * 1024);
    bool reaped_ = false;
    bool killedHere_ = false;
    int status_ = 0;
};

// Pumps the event loop every 20 ms: the windows stay painted and timers
// run; user input waits until the workbook has been read.
class Pump {
public:
    Pump() { clock_.start(); }
    void operator()() {
        if (QCoreApplication::instance() && clock_.elapsed() >= 20) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            clock_.restart();
        }
    }

private:
    QElapsedTimer clock_;
};

// Reads the workbook through the reader and takes its records into sheets
// and texts.
void readThroughReader(int workbook, Format format, std::vector<ReadSheet>& sheets, std::vector<QString>& texts) {
    collectEnding();
    const quint64 nonce = QRandomGenerator::system()->generate64();
    const ReaderLimits limits = currentLimits();
    const int backstopSeconds = gBackstopSeconds.get();
    // What a reader within its memory could send, and no more.
    RecordTaker taker(sheets, texts, limits.memoryBytes);

    gReading.set(true);
    struct ReadingEnds {
        ~ReadingEnds() { gReading.set(false); }
    } readingEnds;
    RunningReader reader(startReader(workbook, format, nonce, limits));
    if (gStarted.get()) gStarted.get()(reader.pid());

    // Take the records while the windows stay painted and timers run. The
    // reader's own limits bound its work; the backstop only ends a reader
    // that has stopped.
    QElapsedTimer clock;
    clock.start();
    Pump pump;
    const qint64 backstop = qint64(backstopSeconds > 0 ? backstopSeconds : 1) * 1000;
    bool stalled = false;
    while (reader.recordsOpen() && !taker.stopped() && !taker.ended()) {
        if (!reader.take(20, taker)) {
            taker.fail();
            break;
        }
        pump();
        if (reader.recordsOpen() && !taker.stopped() && !taker.ended() && clock.elapsed() > backstop) {
            stalled = true;
            break;
        }
    }
    // Its records have ended: a short grace to exit, and to send nothing
    // more; else it is ended here. One that went too far is ended at once.
    if (!taker.stopped() && !stalled) {
        QElapsedTimer grace;
        grace.start();
        while (!reader.ended() && !taker.stopped() && grace.elapsed() < GraceMs &&
               !(taker.endedWith(nonce) && !reader.recordsOpen())) {
            if (!reader.take(int(std::max<qint64>(1, std::min<qint64>(20, GraceMs - grace.elapsed()))), taker))
                taker.fail();
            pump();
        }
    }
    // Its end record in full and last, and its output closed after it:
    // the workbook is complete, whatever the reader does now. Its exit is
    // collected later, and it is killed if it does not end within the
    // grace.
    if (!taker.stopped() && !stalled && !reader.ended() && taker.endedWith(nonce) && !reader.recordsOpen()) {
        collectEnding(); // those ended meanwhile, or killed as this one began
        reader.letEnd();
        settle(taker, nonce, true);
        return;
    }
    reader.end();
    reader.reapKilled();
    reader.drainAfterEnd(taker, !taker.stopped() && !reader.killedHere());
    const int status = reader.status();
    if (taker.tooLarge() || stalled) throw WorkbookError::make(Kind::TooLarge);
    if (!taker.started()) {
        // It closed its pipe without a word and would not end: no reader of
        // this program does that, whatever the workbook.
        if (reader.killedHere()) throw WorkbookError::make(Kind::Damaged);
        // It ended by itself before it had read anything: a reader that
        // cannot run here (a library missing, a system without the filter),
        // not a workbook at fault.
        const NotStarted why = whyNotStarted(status);
        throw WorkbookError::readerMissing(currentCommand().value(0), why.reason, 0, why.words);
    }
    // Ended by its processor-time limit (the soft limit's signal, or the
    // hard limit's kill a second later) or out of memory: the reading would
    // take more than any school's workbook.
    const bool outOfLimits = !reader.killedHere() && WIFSIGNALED(status) &&
                             (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL);
    if (outOfLimits) throw WorkbookError::make(Kind::TooLarge);
    const bool exitedCleanly = !reader.killedHere() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
        RecordTaker taker(sheets_, texts_, currentLimits().memoryBytes);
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

void startReaderAhead() {
    if (gSpares.get().empty() && !gReading.get()) startSpare();
}

void setReaderLimits(qint64 memoryBytes, int cpuSeconds) {
    gMemoryBudget.set(memoryBytes);
    gCpuSeconds.set(cpuSeconds);
}

void setReaderBackstop(int seconds) { gBackstopSeconds.set(seconds); }

void setReaderCommand(const QStringList& command) {
    gCommand.set(command);
    gSpares->clear(); // started for another command
}

void setReaderStarted(ReaderStarted started) { gStarted.set(std::move(started)); }

void setReadHere(ReadFunction xls, ReadFunction xlsx) {
    gReadXlsHere.set(xls);
    gReadXlsxHere.set(xlsx);
}

} // namespace velmora::workbook::detail
