// Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5) workbooks through FreeXL.
// FreeXL converts BIFF5 text from the workbook's code page to UTF-8 and
// keeps the cells of the selected sheet only.
//
// FreeXL trusts parts of a file's structure: some damaged files make it
// read through bad pointers and end the process. So a private copy of the
// file is taken (it cannot change between the check and the reading), and a
// short-lived child process first reads all of that copy with FreeXL. Only
// when the child has read everything without dying does this process read
// the copy; a child that dies means a damaged workbook.
#include "CellText.h"
#include "WorkbookReader.h"
#include "WorkbookSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <freexl.h>

#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace velmora::workbook::detail {

namespace {

using Kind = WorkbookError::Kind;

// Opens the file and reads every cell of every sheet; FREEXL_OK or the
// first FreeXL error.
int readEverything(const char* path) {
    const void* handle = nullptr;
    int rc = freexl_open(path, &handle);
    if (rc == FREEXL_OK) {
        unsigned int count = 0;
        rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned int i = 0; rc == FREEXL_OK && i < count && i < 65535; ++i) {
            const char* name = nullptr;
            rc = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name);
            if (rc == FREEXL_OK && name) (void)std::strlen(name);
            if (rc == FREEXL_OK) rc = freexl_select_active_worksheet(handle, static_cast<unsigned short>(i));
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (rc == FREEXL_OK) rc = freexl_worksheet_dimensions(handle, &rows, &columns);
            for (unsigned int r = 0; rc == FREEXL_OK && r < rows; ++r)
                for (unsigned short c = 0; c < columns; ++c) {
                    FreeXL_CellValue v;
                    if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
                    if ((v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT ||
                         v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME ||
                         v.type == FREEXL_CELL_TIME) && v.value.text_value)
                        (void)std::strlen(v.value.text_value);
                }
        }
    }
    freexl_close(handle);
    return rc;
}

// Reads the file in a child process. FREEXL_OK when it read everything,
// the FreeXL error it met, or kDied when it died on the way.
constexpr int kDied = 1000;
int probe(const QByteArray& path) {
#ifdef Q_OS_UNIX
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(120); // a file that keeps FreeXL busy this long is not one to read
        const int rc = readEverything(path.constData());
        _exit(rc == FREEXL_OK ? 0 : (rc < 0 && rc > -200 ? -rc : 200));
    }
    if (pid > 0) {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done < 0 && errno == ECHILD) return FREEXL_OK; // children are reaped elsewhere
        if (done != pid || !WIFEXITED(status)) return kDied;
        const int code = WEXITSTATUS(status);
        return code == 0 ? FREEXL_OK : (code < 200 ? -code : kDied);
    }
#endif
    // No child process to be had: read in this process.
    Q_UNUSED(path);
    return FREEXL_OK;
}

WorkbookError errorFor(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return WorkbookError::make(Kind::NotFound);
    case FREEXL_INSUFFICIENT_MEMORY: return WorkbookError::make(Kind::TooLarge);
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return WorkbookError::make(Kind::NotAWorkbook);
    default: return WorkbookError::make(Kind::Damaged);
    }
}

class XlsSource final : public Source {
public:
    explicit XlsSource(const QString& path) {
        {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly)) throw WorkbookError::make(Kind::Unreadable, path);
            copy_.setFileTemplate(QDir::tempPath() + QStringLiteral("/velmora-xls-XXXXXX"));
            if (!copy_.open()) throw WorkbookError::make(Kind::Unreadable, path);
            char buffer[64 * 1024];
            for (;;) {
                const qint64 n = in.read(buffer, sizeof buffer);
                if (n < 0) throw WorkbookError::make(Kind::Unreadable, path);
                if (n == 0) break;
                if (copy_.write(buffer, n) != n) throw WorkbookError::make(Kind::Unreadable, path);
            }
            if (!copy_.flush()) throw WorkbookError::make(Kind::Unreadable, path);
        }
        const QByteArray name = QFile::encodeName(copy_.fileName());
        const int checked = probe(name);
        if (checked == kDied) throw WorkbookError::make(Kind::Damaged);
        if (checked != FREEXL_OK) throw errorFor(checked);
        const int rc = freexl_open(name.constData(), &handle_);
        if (rc != FREEXL_OK) {
            if (handle_) freexl_close(handle_);
            handle_ = nullptr;
            throw errorFor(rc);
        }
        unsigned int info = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
            info == FREEXL_BIFF_OBFUSCATED)
            fail(WorkbookError::make(Kind::Encrypted));
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            fail(WorkbookError::make(Kind::Damaged));
        for (unsigned int i = 0; i < count && i < 65535; ++i) {
            const char* sheetName = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &sheetName) != FREEXL_OK)
                fail(WorkbookError::make(Kind::Damaged));
            names_ << QString::fromUtf8(sheetName ? sheetName : "");
        }
    }
    ~XlsSource() override {
        if (handle_) freexl_close(handle_);
    }

    QStringList sheetNames() const override { return names_; }

    void select(int index) override {
        rows_ = 0;
        columns_ = 0;
        selected_ = false;
        int rc = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index));
        if (rc != FREEXL_OK) throw errorFor(rc);
        unsigned int rows = 0;
        unsigned short columns = 0;
        rc = freexl_worksheet_dimensions(handle_, &rows, &columns);
        if (rc != FREEXL_OK) throw errorFor(rc);
        if (qint64(rows) * columns > WorkbookReader::maxCells())
            throw WorkbookError::make(Kind::TooLarge);
        rows_ = int(rows);
        columns_ = columns;
        selected_ = true;
    }

    QString cell(int row, int column) const override {
        if (!selected_ || row > rows_ || column > columns_) return QString();
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle_, unsigned(row - 1), static_cast<unsigned short>(column - 1),
                                  &value) != FREEXL_OK)
            return QString();
        switch (value.type) {
        case FREEXL_CELL_INT: return QString::number(value.value.int_value);
        case FREEXL_CELL_DOUBLE: return numberText(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
        default: return QString();
        }
    }

    int rowCount() const override { return rows_; }
    int columnCount() const override { return columns_; }

private:
    [[noreturn]] void fail(const WorkbookError& error) {
        freexl_close(handle_);
        handle_ = nullptr;
        throw error;
    }

    QTemporaryFile copy_;
    const void* handle_ = nullptr;
    QStringList names_;
    int rows_ = 0;
    int columns_ = 0;
    bool selected_ = false;
};

} // namespace

std::unique_ptr<Source> openXls(const QString& path) { return std::make_unique<XlsSource>(path); }

} // namespace velmora::workbook::detail
