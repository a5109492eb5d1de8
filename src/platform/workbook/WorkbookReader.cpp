#include "WorkbookReader.h"
#include "platform/Seams.h"

#include "CellText.h"
#include "WorkbookSource.h"

#include <QFileInfo>

#include <unistd.h>


namespace velmora::workbook {

namespace {
seams::Seam<WorkbookReader::Budget> gBudget("workbook: budget");

using Kind = WorkbookError::Kind;
}

// Read and set on the main thread; the reader is handed it in its arguments.
void WorkbookReader::setBudget(const Budget& budget) { gBudget.set(budget); }

WorkbookReader::Budget WorkbookReader::budget() { return gBudget.get(); }

void WorkbookReader::startReaderAhead() { detail::startReaderAhead(); }

namespace detail {

bool Cost::exceeds(const WorkbookReader::Budget& budget) const {
    return cells > budget.cells || rows > budget.rows || characters > budget.characters || sheets > budget.sheets ||
           xmlBytes > budget.xmlBytes || elements > budget.elements || strings > budget.strings;
}

void Cost::check(const WorkbookReader::Budget& budget) const {
    if (exceeds(budget)) throw WorkbookError::make(Kind::TooLarge);
}

} // namespace detail

WorkbookReader::WorkbookReader() = default;
WorkbookReader::~WorkbookReader() = default;

void WorkbookReader::open(const QString& path) {
    close();
    const QFileInfo info(path);
    if (!info.exists()) throw WorkbookError::make(Kind::NotFound, path);
    if (info.isDir()) throw WorkbookError::make(Kind::NotAFile, path);
    if (!info.isFile()) throw WorkbookError::make(Kind::Unreadable, path);
    // Opened once: the file whose first bytes name its format is the file
    // the reading gets.
    const int fd = detail::openWorkbookFile(path);
    if (fd < 0) throw WorkbookError::make(Kind::Unreadable, path);
    char bytes[8] = {};
    const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
    const QByteArray head(bytes, n > 0 ? int(n) : 0);

    // Compound document (Excel 97-2003 and Excel 5.0/95) or zip package.
    static const QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    Format format = Format::None;
    if (head == cfb) format = Format::Xls;
    else if (head.startsWith("PK\x03\x04")) format = Format::Xlsx;
    if (format == Format::None) {
        ::close(fd);
        throw WorkbookError::make(Kind::NotAWorkbook);
    }
    source_ = detail::openWorkbook(fd, format);
    // The first sheet of a name wins, as a search from the first would find.
    const QStringList names = source_->sheetNames();
    for (int i = 0; i < names.size(); ++i) {
        if (!sheetByName_.contains(names[i])) sheetByName_.insert(names[i], i);
        const QString folded = names[i].toCaseFolded();
        if (!sheetByFoldedName_.contains(folded)) sheetByFoldedName_.insert(folded, i);
    }
    path_ = path;
    format_ = format;
}

void WorkbookReader::close() {
    source_.reset();
    sheetByName_.clear();
    sheetByFoldedName_.clear();
    path_.clear();
    format_ = Format::None;
    activeIndex_ = -1;
    activeName_.clear();
}

bool WorkbookReader::isOpen() const { return source_ != nullptr; }

QStringList WorkbookReader::sheetNames() const {
    return source_ ? source_->sheetNames() : QStringList();
}

// The sheet of exactly that name, else the first whose name differs from
// it only in case.
int WorkbookReader::findSheet(const QString& name) const {
    const auto exact = sheetByName_.constFind(name);
    if (exact != sheetByName_.constEnd()) return exact.value();
    return sheetByFoldedName_.value(name.toCaseFolded(), -1);
}

bool WorkbookReader::hasSheet(const QString& name) const {
    return source_ && findSheet(name) >= 0;
}

void WorkbookReader::selectSheet(const QString& name) {
    if (!source_) throw WorkbookError::make(Kind::NotOpen);
    const int index = findSheet(name);
    if (index < 0) throw WorkbookError::make(Kind::NoSuchSheet, name);
    if (index == activeIndex_) return;
    activeIndex_ = -1;
    activeName_.clear();
    source_->select(index);
    activeIndex_ = index;
    activeName_ = source_->sheetNames().value(index);
}

void WorkbookReader::requireSheet() const {
    if (!source_ || activeIndex_ < 0) throw WorkbookError::make(Kind::NotOpen);
}

QString WorkbookReader::cell(const QString& a1) const {
    requireSheet();
    int row = 0, column = 0;
    if (!parseAddress(a1, &row, &column)) return QString();
    return source_->cell(row, column);
}

QString WorkbookReader::cell(const QString& column, int row) const {
    requireSheet();
    const int col = columnNumber(column);
    if (col == 0 || row < 1) return QString();
    return source_->cell(row, col);
}

QString WorkbookReader::cell(int row, int column) const {
    requireSheet();
    if (row < 1 || column < 1) return QString();
    return source_->cell(row, column);
}

int WorkbookReader::rowCount() const {
    return source_ && activeIndex_ >= 0 ? source_->rowCount() : 0;
}

int WorkbookReader::columnCount() const {
    return source_ && activeIndex_ >= 0 ? source_->columnCount() : 0;
}

} // namespace velmora::workbook
