// Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5) workbooks through FreeXL.
// FreeXL converts BIFF5 text from the workbook's code page to UTF-8.
//
// FreeXL trusts the structure of a file: a damaged file can make it read
// through bad pointers, and a few kilobytes can make it set aside gigabytes.
// So FreeXL runs only in a short-lived child process, never in this one:
// the child reads the whole workbook under a memory and a time limit and
// sends every sheet and cell back through a pipe in framed records, each
// text once however many cells show it. Both sides count what the workbook
// costs against the reader's budget: the child stops sending past it, and
// this process stops taking, whatever the child does. Its last
// record carries a number drawn by this process before the child was made;
// without that record, in full and last, the workbook counts as damaged,
// whatever the child's exit looked like. When no child can be made the
// workbook is not read at all.
#include "CellText.h"
#include "WorkbookReader.h"
#include "WorkbookSource.h"

#include "platform/BidiText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <freexl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unordered_map>
#include <vector>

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

// The child's own memory beyond what it starts with: far more than FreeXL
// needs for a school's workbook (about 40 MB for the largest the budget
// lets through, 65,000 rows on each of two sheets), small enough that the
// child and this process together stay under 250 MB.
std::atomic<qint64> gMemoryBudget{160LL * 1024 * 1024};
std::atomic<int> gSeconds{60};
std::atomic<int> gFreexlCalls{0};
XlsChildHook gChildHook;
ForkFunction gFork;

// ------------------------------------------------------------ records
//
// Each record: one type byte, a 32-bit length, then that many bytes.
//   'S' a sheet:  u32 rows, u16 columns, u8 too-large flag, the name (UTF-8)
//   'X' a text:   the text (UTF-8); texts are numbered from 0 in the order sent
//   'N' a number: u32 row, u16 column (both from 1), a double
//   'R' a text cell: u32 row, u16 column, u32 the number of an 'X' sent before
//   'E' the end:  u64 the parent's number, i32 the status
// Sheets come in workbook order; the cells after a sheet record are that
// sheet's. A text of the workbook's shared list is sent once, however many
// cells of whatever sheets show it.

constexpr quint32 MaxRecordLength = 64 * 1024;
constexpr int HeaderLength = 5;

// Status of the end record.
enum ChildStatus : qint32 {
    StatusOk = 0,
    StatusEncrypted = 1,
    StatusTextTooLong = 2,
    StatusNoSheets = 3,
    StatusTooLarge = 4, // past the budget
    // FreeXL's own errors are negative.
};

// ------------------------------------------------------------ the child
// Everything here runs in the child only: plain system calls and FreeXL,
// no Qt object, and the child ends with _exit.

class RecordWriter {
public:
    explicit RecordWriter(int fd) : fd_(fd) {}

    void record(char type, const void* a, size_t an, const void* b = nullptr, size_t bn = 0) {
        const quint32 length = quint32(an + bn);
        put(&type, 1);
        put(&length, sizeof length);
        put(a, an);
        if (bn) put(b, bn);
    }
    void flush() {
        size_t done = 0;
        while (done < used_) {
            const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(3); // the parent has gone
            done += size_t(n);
        }
        used_ = 0;
    }

private:
    void put(const void* data, size_t n) {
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

    int fd_;
    char buffer_[64 * 1024];
    size_t used_ = 0;
};

// Characters of a UTF-8 text, counted up to limit + 1.
size_t utf8Characters(const char* text, size_t limit) {
    size_t count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if ((*p & 0xC0) != 0x80 && ++count > limit) break;
    return count;
}

struct CellPosition {
    quint32 row;
    quint16 column;
} __attribute__((packed));

struct ChildLimits {
    qint64 sheetCells;  // a sheet larger than this is marked, its cells not sent
    qint64 cells;       // the budget for the whole workbook
    qint64 rows;
    qint64 characters;
    qint64 sheets;
};

qint32 readWorkbook(const char* path, RecordWriter& out, const ChildLimits& limits) {
    gFreexlCalls.fetch_add(1);
    const void* handle = nullptr;
    int rc = freexl_open(path, &handle);
    if (rc != FREEXL_OK) {
        if (handle) freexl_close(handle);
        return rc;
    }
    qint32 status = StatusOk;
    unsigned int info = 0;
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        status = StatusEncrypted;
    } else if ((rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK) {
        status = rc;
    } else if (count == 0) {
        status = StatusNoSheets; // every workbook has a sheet
    } else if (qint64(count) > limits.sheets) {
        status = StatusTooLarge;
    }
    // Texts already sent, by FreeXL's own copy of a shared text: the same
    // shared text has the same address in every cell that shows it.
    struct Sent {
        quint32 id;
        size_t characters;
    };
    std::unordered_map<const char*, Sent> sent;
    quint32 texts = 0;
    qint64 cells = 0;
    qint64 rowsWithValues = 0;
    qint64 characters = 0;
    const auto sendText = [&](const char* text, size_t bytes, size_t chars) {
        characters += qint64(chars);
        out.record('X', text, bytes);
        return texts++;
    };
    for (unsigned int i = 0; status == StatusOk && i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name)) != FREEXL_OK ||
            (rc = freexl_select_active_worksheet(handle, static_cast<unsigned short>(i))) != FREEXL_OK) {
            status = rc;
            break;
        }
        unsigned int rows = 0;
        unsigned short columns = 0;
        if ((rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK) {
            status = rc;
            break;
        }
        const bool tooLarge = qint64(rows) * columns > limits.sheetCells;
        const size_t nameLength = name ? std::min<size_t>(std::strlen(name), 4096) : 0;
        characters += qint64(nameLength);
        char head[7];
        const quint32 r32 = rows;
        std::memcpy(head, &r32, 4);
        std::memcpy(head + 4, &columns, 2);
        head[6] = tooLarge ? 1 : 0;
        out.record('S', head, sizeof head, name, nameLength);
        if (tooLarge) continue;
        for (unsigned int r = 0; status == StatusOk && r < rows; ++r) {
            bool rowCounted = false;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
                const CellPosition at{quint32(r + 1), quint16(c + 1)};
                if (v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE) {
                    const double number = v.type == FREEXL_CELL_INT ? double(v.value.int_value) : v.value.double_value;
                    out.record('N', &at, sizeof at, &number, sizeof number);
                    ++cells;
                } else if ((v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT ||
                            v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME ||
                            v.type == FREEXL_CELL_TIME) &&
                           v.value.text_value) {
                    const char* text = v.value.text_value;
                    quint32 id;
                    const auto known = v.type == FREEXL_CELL_SST_TEXT ? sent.find(text) : sent.end();
                    if (known != sent.end()) {
                        id = known->second.id;
                        characters += qint64(known->second.characters);
                    } else {
                        const size_t chars = utf8Characters(text, WorkbookReader::MaxCellCharacters);
                        if (chars > WorkbookReader::MaxCellCharacters) {
                            status = StatusTextTooLong;
                            break;
                        }
                        id = sendText(text, std::strlen(text), chars);
                        characters += qint64(chars);
                        if (v.type == FREEXL_CELL_SST_TEXT) sent.emplace(text, Sent{id, chars});
                    }
                    char cell[sizeof at + 4];
                    std::memcpy(cell, &at, sizeof at);
                    std::memcpy(cell + sizeof at, &id, 4);
                    out.record('R', cell, sizeof cell);
                    ++cells;
                } else {
                    continue;
                }
                if (!rowCounted) {
                    rowCounted = true;
                    ++rowsWithValues;
                }
                if (cells > limits.cells || rowsWithValues > limits.rows || characters > limits.characters) {
                    status = StatusTooLarge;
                    break;
                }
            }
        }
        if (status == StatusOk && characters > limits.characters) status = StatusTooLarge;
    }
    freexl_close(handle);
    return status;
}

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

[[noreturn]] void childMain(const char* path, int fd, quint64 nonce, qint64 budget, int seconds,
                            const ChildLimits& limits) {
    // A file that needs more than the budget, or keeps FreeXL busy past the
    // time limit, is not one to read.
    std::signal(SIGALRM, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = rlim_t(currentAddressSpace() + budget);
    setrlimit(RLIMIT_AS, &limit);
    alarm(unsigned(seconds > 0 ? seconds : 1));

    RecordWriter out(fd);
    if (gChildHook) gChildHook(fd);
    const qint32 status = readWorkbook(path, out, limits);
    char end[12];
    std::memcpy(end, &nonce, 8);
    std::memcpy(end + 8, &status, 4);
    out.record('E', end, sizeof end);
    out.flush();
    _exit(0);
}

// ------------------------------------------------------------ the parent

WorkbookError errorFor(qint32 status) {
    switch (status) {
    case StatusEncrypted: return WorkbookError::make(Kind::Encrypted);
    case StatusTooLarge: return WorkbookError::make(Kind::TooLarge);
    case FREEXL_FILE_NOT_FOUND: return WorkbookError::make(Kind::NotFound);
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return WorkbookError::make(Kind::NotAWorkbook);
    // A text past the bound, no sheet at all, memory beyond the budget and
    // any other FreeXL error: the file is not a sound workbook.
    default: return WorkbookError::make(Kind::Damaged);
    }
}

struct XlsCell {
    quint32 row;
    quint16 column;
    bool text;
    union {
        double number;
        quint32 index; // into the workbook's texts
    };

    quint64 key() const { return (quint64(row) << 16) | column; }
};

struct XlsSheet {
    QString name;
    int rows = 0;
    int columns = 0;
    bool tooLarge = false;
    bool sorted = true;
    std::vector<XlsCell> cells; // in row and column order once read
};

class ChildReader {
public:
    ChildReader(std::vector<XlsSheet>& sheets, std::vector<QString>& texts)
        : sheets_(sheets), texts_(texts), budget_(WorkbookReader::budget()) {}

    void run(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        const quint64 nonce = QRandomGenerator::system()->generate64();
        const qint64 budget = gMemoryBudget;
        const int seconds = gSeconds;
        const ChildLimits limits{WorkbookReader::maxCells(), budget_.cells, budget_.rows, budget_.characters,
                                 budget_.sheets};

        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw WorkbookError::make(Kind::NoReader);
        const pid_t pid = gFork ? gFork() : fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            throw WorkbookError::make(Kind::NoReader);
        }
        if (pid == 0) {
            ::close(fds[0]);
            childMain(name.constData(), fds[1], nonce, budget, seconds, limits);
        }
        ::close(fds[1]);
        const int fd = fds[0];
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

        // Wait for the records while the windows stay painted and timers
        // run; user input waits until the workbook has been read.
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer pumped;
        pumped.start();
        const qint64 deadline = qint64(seconds) * 1000 + 2000;
        bool eof = false;
        std::vector<char> chunk(64 * 1024);
        while (!eof && !failed_ && !tooLarge_) {
            pollfd p{fd, POLLIN, 0};
            const int ready = poll(&p, 1, 20);
            if (ready > 0) {
                for (;;) {
                    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
                    if (n > 0) {
                        consume(chunk.data(), size_t(n));
                        if (failed_ || tooLarge_) break;
                        continue;
                    }
                    if (n == 0) eof = true;
                    else if (errno != EAGAIN && errno != EINTR) failed_ = true;
                    break;
                }
            } else if (ready < 0 && errno != EINTR) {
                failed_ = true;
            }
            if (QCoreApplication::instance() && pumped.elapsed() >= 20) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                pumped.restart();
            }
            if (!eof && clock.elapsed() > deadline) failed_ = true;
        }
        ::close(fd);
        if (!eof) kill(pid, SIGKILL);
        int waitStatus = 0;
        pid_t done;
        do {
            done = waitpid(pid, &waitStatus, 0);
        } while (done < 0 && errno == EINTR);
        // Reaped by someone else: the end record alone speaks for the child.
        const bool exitedCleanly =
            (done == pid && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) || (done < 0 && errno == ECHILD);

        if (tooLarge_) throw WorkbookError::make(Kind::TooLarge);
        if (failed_ || !ended_ || !pending_.isEmpty() || endNonce_ != nonce || !exitedCleanly)
            throw WorkbookError::make(Kind::Damaged);
        if (status_ != StatusOk) throw errorFor(status_);
    }

private:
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
            XlsSheet sheet;
            quint32 rows = 0;
            quint16 columns = 0;
            std::memcpy(&rows, p, 4);
            std::memcpy(&columns, p + 4, 2);
            if (rows > 1048576 || columns > 16384) break;
            sheet.rows = int(rows);
            sheet.columns = columns;
            sheet.tooLarge = p[6] != 0;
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
            XlsSheet& sheet = sheets_.back();
            CellPosition at;
            std::memcpy(&at, p, sizeof at);
            if (sheet.tooLarge || at.row < 1 || int(at.row) > sheet.rows || at.column < 1 ||
                at.column > sheet.columns)
                break;
            XlsCell cell;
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
            if (qint64(sheet.cells.size()) >= WorkbookReader::maxCells()) {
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

    std::vector<XlsSheet>& sheets_;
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

class XlsSource final : public Source {
public:
    explicit XlsSource(const QString& path) {
        if (!QFile(path).open(QIODevice::ReadOnly))
            throw WorkbookError::make(Kind::Unreadable, path);
        ChildReader(sheets_, texts_).run(path);
        for (XlsSheet& sheet : sheets_) {
            names_ << sheet.name;
            // FreeXL gives the cells row by row in column order; otherwise
            // they are put in order, and a cell given twice keeps its last.
            std::vector<XlsCell>& cells = sheet.cells;
            if (!sheet.sorted) {
                std::stable_sort(cells.begin(), cells.end(),
                                 [](const XlsCell& a, const XlsCell& b) { return a.key() < b.key(); });
                auto last = std::unique(cells.rbegin(), cells.rend(),
                                        [](const XlsCell& a, const XlsCell& b) { return a.key() == b.key(); });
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
        if (sheets_[size_t(index)].tooLarge) throw WorkbookError::make(Kind::TooLarge);
        selected_ = index;
    }

    QString cell(int row, int column) const override {
        if (selected_ < 0) return QString();
        const XlsSheet& sheet = sheets_[size_t(selected_)];
        if (row > sheet.rows || column > sheet.columns) return QString();
        const quint64 key = (quint64(row) << 16) | quint64(column);
        const auto it = std::lower_bound(sheet.cells.begin(), sheet.cells.end(), key,
                                         [](const XlsCell& c, quint64 k) { return c.key() < k; });
        if (it == sheet.cells.end() || it->key() != key) return QString();
        return it->text ? texts_[it->index] : numberText(it->number);
    }

    int rowCount() const override { return selected_ < 0 ? 0 : sheets_[size_t(selected_)].rows; }
    int columnCount() const override { return selected_ < 0 ? 0 : sheets_[size_t(selected_)].columns; }

private:
    std::vector<XlsSheet> sheets_;
    std::vector<QString> texts_; // of all sheets, each once
    QStringList names_;
    int selected_ = -1;
};

} // namespace

std::unique_ptr<Source> openXls(const QString& path) { return std::make_unique<XlsSource>(path); }

void setXlsChildLimits(qint64 memoryBytes, int seconds) {
    gMemoryBudget = memoryBytes;
    gSeconds = seconds;
}

void setXlsChildHook(XlsChildHook hook) { gChildHook = std::move(hook); }

void setXlsForkFunction(ForkFunction fork) { gFork = std::move(fork); }

int freexlCallsInThisProcess() { return gFreexlCalls.load(); }

} // namespace velmora::workbook::detail
