// The sealed child that reads a workbook and the side of this process that
// takes its records (see ReadingChild.h).
#include "ReadingChild.h"
#include "platform/Seams.h"

#include "CellText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::workbook::detail {

namespace {

using Kind = WorkbookError::Kind;

// ------------------------------------------------------------ settings

// The child's own memory beyond what it starts with: far more than a
// school's workbook needs (FreeXL takes about 40 MB for the largest the
// budget lets through, 65,000 rows on each of two sheets; the .xlsx reading
// less), small enough that the child and this process together stay under
// 250 MB.
seams::Seam<qint64> gMemoryBudget("workbook: reading child's memory", 160LL * 1024 * 1024);
// A school's largest workbook reads in well under a second.
seams::Seam<int> gSeconds("workbook: reading child's time", 10);
seams::Seam<ChildHook> gChildHook("workbook: reading child hook");
seams::Seam<ForkFunction> gFork("workbook: fork");

// The address space the child has already (fork copied the parent's).
qint64 currentAddressSpace() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    return qint64(std::strtoll(text, nullptr, 10)) * sysconf(_SC_PAGESIZE);
}

void writeEnd(RecordWriter& out, quint64 nonce, qint32 status) {
    char end[12];
    std::memcpy(end, &nonce, 8);
    std::memcpy(end + 8, &status, 4);
    out.record('E', end, sizeof end);
    out.flush();
}

[[noreturn]] void childMain(ChildRead read, const char* path, int fd, quint64 nonce, qint64 budget, int seconds,
                            const ChildLimits& limits) {
    // A file that needs more than the memory budget, or keeps the reading
    // busy past the time limit, is not one to read.
    std::signal(SIGALRM, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = rlim_t(currentAddressSpace() + budget);
    setrlimit(RLIMIT_AS, &limit);
    alarm(unsigned(seconds > 0 ? seconds : 1));

    RecordWriter out(fd);
    if (gChildHook.get()) gChildHook.get()(fd);
    qint32 status;
    try {
        status = read(path, out, limits);
    } catch (const std::bad_alloc&) {
        status = StatusTooLarge; // past the address-space limit
    }
    writeEnd(out, nonce, status);
    _exit(0);
}

// ------------------------------------------------------------ the parent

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

struct ChildCell {
    quint32 row;
    quint16 column;
    bool text;
    union {
        double number;
        quint32 index; // into the workbook's texts
    };

    quint64 key() const { return (quint64(row) << 16) | column; }
};

struct ChildSheet {
    QString name;
    int rows = 0;
    int columns = 0;
    quint8 flags = 0;
    bool sorted = true;
    std::vector<ChildCell> cells; // in row and column order once read
};

// Takes the records, counting what they cost against the budget.
class RecordTaker {
public:
    RecordTaker(std::vector<ChildSheet>& sheets, std::vector<QString>& texts)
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
            take(type, pending_.constData() + at + HeaderLength, length);
            at += HeaderLength + qsizetype(length);
        }
        pending_.remove(0, at);
    }

    bool stopped() const { return failed_ || tooLarge_; }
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
        case 'S': {
            if (length < 7) break;
            ChildSheet sheet;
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
            ChildSheet& sheet = sheets_.back();
            CellPosition at;
            std::memcpy(&at, p, sizeof at);
            if (sheet.flags || at.row < 1 || int(at.row) > sheet.rows || at.column < 1 || at.column > sheet.columns)
                break;
            ChildCell cell;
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

    std::vector<ChildSheet>& sheets_;
    std::vector<QString>& texts_;
    const WorkbookReader::Budget budget_;
    Cost cost_;
    QByteArray pending_;
    bool failed_ = false;
    bool ended_ = false;
    bool tooLarge_ = false;
    quint64 endNonce_ = 0;
    qint32 status_ = StatusOk;
};

ChildLimits currentLimits() {
    return ChildLimits{WorkbookReader::budget()};
}

// What the taker has when the records have ended: the workbook, or the
// reason it is not one to read.
void settle(const RecordTaker& taker, quint64 nonce, bool childSound) {
    if (taker.tooLarge()) throw WorkbookError::make(Kind::TooLarge);
    if (taker.failed() || !taker.endedWith(nonce) || !childSound) throw WorkbookError::make(Kind::Damaged);
    if (taker.status() != StatusOk) throw errorFor(taker.status());
}

// Runs the child and takes its records into sheets and texts.
void readThroughChild(const QString& path, ChildRead read, std::vector<ChildSheet>& sheets,
                      std::vector<QString>& texts) {
    const QByteArray name = QFile::encodeName(path);
    const quint64 nonce = QRandomGenerator::system()->generate64();
    const qint64 budget = gMemoryBudget.get();
    const int seconds = gSeconds.get();
    const ChildLimits limits = currentLimits();
    RecordTaker taker(sheets, texts);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw WorkbookError::make(Kind::NoReader);
    const pid_t pid = gFork.get() ? gFork.get()() : fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw WorkbookError::make(Kind::NoReader);
    }
    if (pid == 0) {
        ::close(fds[0]);
        childMain(read, name.constData(), fds[1], nonce, budget, seconds, limits);
    }
    ::close(fds[1]);
    const int fd = fds[0];
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    // Wait for the records while the windows stay painted and timers run;
    // user input waits until the workbook has been read. Past the time
    // limit the child is stopped, wherever it is.
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer pumped;
    pumped.start();
    const qint64 deadline = qint64(seconds > 0 ? seconds : 1) * 1000;
    bool eof = false;
    bool outOfTime = false;
    std::vector<char> chunk(64 * 1024);
    while (!eof && !taker.stopped()) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 20);
        if (ready > 0) {
            for (;;) {
                const ssize_t n = ::read(fd, chunk.data(), chunk.size());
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
        if (!eof && !taker.stopped() && clock.elapsed() > deadline) outOfTime = true;
        if (outOfTime) break;
    }
    ::close(fd);
    if (!eof) kill(pid, SIGKILL);
    int waitStatus = 0;
    pid_t done;
    do {
        done = waitpid(pid, &waitStatus, 0);
    } while (done < 0 && errno == EINTR);
    // Stopped by its own alarm, or by this side: the reading would take
    // longer than any school's workbook.
    const bool alarmed = done == pid && WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGALRM;
    if (outOfTime || alarmed) throw WorkbookError::make(Kind::TooLarge);
    // Reaped by someone else: the end record alone speaks for the child.
    const bool exitedCleanly =
        (done == pid && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) || (done < 0 && errno == ECHILD);
    settle(taker, nonce, exitedCleanly);
}

// The workbook as the child sent it.
class ChildSource final : public Source {
public:
    ChildSource(const QString& path, ChildRead read, bool here) {
        if (!QFile(path).open(QIODevice::ReadOnly)) throw WorkbookError::make(Kind::Unreadable, path);
        if (here) readHere(path, read);
        else readThroughChild(path, read, sheets_, texts_);
        for (ChildSheet& sheet : sheets_) {
            names_ << sheet.name;
            // The cells come row by row in column order; otherwise they are
            // put in order, and a cell given twice keeps its last.
            std::vector<ChildCell>& cells = sheet.cells;
            if (!sheet.sorted) {
                std::stable_sort(cells.begin(), cells.end(),
                                 [](const ChildCell& a, const ChildCell& b) { return a.key() < b.key(); });
                auto last = std::unique(cells.rbegin(), cells.rend(),
                                        [](const ChildCell& a, const ChildCell& b) { return a.key() == b.key(); });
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
        const ChildSheet& sheet = sheets_[size_t(selected_)];
        if (row > sheet.rows || column > sheet.columns) return QString();
        const quint64 key = (quint64(row) << 16) | quint64(column);
        const auto it = std::lower_bound(sheet.cells.begin(), sheet.cells.end(), key,
                                         [](const ChildCell& c, quint64 k) { return c.key() < k; });
        if (it == sheet.cells.end() || it->key() != key) return QString();
        return it->text ? texts_[it->index] : numberText(it->number);
    }

    int rowCount() const override { return selected_ < 0 ? 0 : sheets_[size_t(selected_)].rows; }
    int columnCount() const override { return selected_ < 0 ? 0 : sheets_[size_t(selected_)].columns; }

private:
    void readHere(const QString& path, ChildRead read) {
        const QByteArray name = QFile::encodeName(path);
        std::vector<char> records;
        RecordWriter out(&records);
        qint32 status;
        try {
            status = read(name.constData(), out, currentLimits());
        } catch (const std::bad_alloc&) {
            status = StatusTooLarge;
        }
        constexpr quint64 nonce = 0;
        writeEnd(out, nonce, status);
        RecordTaker taker(sheets_, texts_);
        taker.consume(records.data(), records.size());
        settle(taker, nonce, true);
    }

    std::vector<ChildSheet> sheets_;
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

std::unique_ptr<Source> openInChild(const QString& path, ChildRead read) {
    return std::make_unique<ChildSource>(path, read, false);
}

std::unique_ptr<Source> openHere(const QString& path, ChildRead read) {
    return std::make_unique<ChildSource>(path, read, true);
}

void setChildLimits(qint64 memoryBytes, int seconds) {
    gMemoryBudget.set(memoryBytes);
    gSeconds.set(seconds);
}

void setChildHook(ChildHook hook) { gChildHook.set(std::move(hook)); }

void setForkFunction(ForkFunction fork) { gFork.set(std::move(fork)); }

} // namespace velmora::workbook::detail
