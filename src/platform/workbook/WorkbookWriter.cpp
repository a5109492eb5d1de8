#include "WorkbookWriter.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <locale.h>
#include <xlsxwriter.h>

namespace velmora::workbook {

namespace {

QByteArray utf8(const QString& text) { return text.toUtf8(); }

WorkbookError writeError(const QString& detail) {
    return WorkbookError::make(WorkbookError::Kind::WriteFailed, detail);
}

// The library writes its numbers (cell values, widths, heights, margins)
// with the C library's printf, which follows the locale of the process: Qt
// takes it from the environment, and a decimal comma there would make "3,6"
// in the XML. While one lives, this thread formats numbers with a point.
class PointNumbers {
public:
    PointNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~PointNumbers() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    PointNumbers(const PointNumbers&) = delete;
    PointNumbers& operator=(const PointNumbers&) = delete;

private:
    locale_t c_;
    locale_t previous_ = locale_t(nullptr);
};

} // namespace

QString CellStyle::key() const {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(font)
        .arg(size)
        .arg(bold)
        .arg(border)
        .arg(int(align))
        .arg(wrap)
        .arg(shrinkToFit)
        .arg(fill);
}

WorkbookWriter::WorkbookWriter(const QString& path) : path_(path) {
    // A folder that cannot take the file is told now, with why, and not
    // halfway through.
    if (const int e = files::checkFolder(QFileInfo(path).absolutePath())) throw WorkbookError::notWritten(path, e);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    // Its working files go beside the workbook: a folder that cannot be
    // written fails here and not halfway through.
    options.tmpdir = const_cast<char*>(tmp.constData());
    errno = 0;
    book_ = workbook_new_opt(file.constData(), &options);
    if (!book_) throw WorkbookError::notWritten(path, errno);
}

WorkbookWriter::~WorkbookWriter() {
    if (!book_) return;
    // Discarded unsaved: nothing was written to the path.
    lxw_workbook_free(book_);
}

void WorkbookWriter::addSheet(const QString& name) {
    const QByteArray n = utf8(name);
    sheet_ = workbook_add_worksheet(book_, name.isEmpty() ? nullptr : n.constData());
    if (!sheet_) throw writeError(name);
}

lxw_worksheet* WorkbookWriter::sheet() const {
    if (!book_ || !sheet_) throw WorkbookError::make(WorkbookError::Kind::NotOpen);
    return sheet_;
}

void WorkbookWriter::check(int error, const QString& what) const {
    if (error != LXW_NO_ERROR)
        throw writeError(what + QStringLiteral(" (") + QString::fromUtf8(lxw_strerror(lxw_error(error))) +
                         QLatin1Char(')'));
}

bool WorkbookWriter::parseCell(const QString& cell, int& row, int& column) {
    int i = 0;
    int col = 0;
    while (i < cell.size() && cell[i].isLetter() && cell[i].unicode() < 128) {
        col = col * 26 + (cell[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == cell.size() || col > 16384) return false;
    bool ok = false;
    const int r = cell.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > 1048576 || !cell[i].isDigit()) return false;
    row = r - 1;
    column = col - 1;
    return true;
}

void WorkbookWriter::cell(const QString& address, int& row, int& column) const {
    if (!parseCell(address, row, column)) throw writeError(address);
}

void WorkbookWriter::range(const QString& address, int& r1, int& c1, int& r2, int& c2) const {
    const QStringList parts = address.split(QLatin1Char(':'));
    cell(parts.value(0), r1, c1);
    if (parts.size() == 2) cell(parts[1], r2, c2);
    else { r2 = r1; c2 = c1; }
}

lxw_format* WorkbookWriter::format(const CellStyle& style) {
    const QString key = style.key();
    if (lxw_format* f = formats_.value(key)) return f;
    lxw_format* f = workbook_add_format(book_);
    if (!f) throw writeError(path_);
    const QByteArray font = utf8(style.font);
    format_set_font_name(f, font.constData());
    format_set_font_size(f, style.size);
    if (style.bold) format_set_bold(f);
    if (style.border) format_set_border(f, LXW_BORDER_THIN);
    switch (style.align) {
    case CellStyle::Align::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
    case CellStyle::Align::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
    case CellStyle::Align::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
    }
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    // Right-to-left reading order, so Arabic with Latin digits reads right.
    format_set_reading_order(f, 2);
    if (style.wrap) format_set_text_wrap(f);
    if (style.shrinkToFit) format_set_shrink(f);
    if (style.fill != 0xFFFFFFFF) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, style.fill);
    }
    formats_.insert(key, f);
    return f;
}

void WorkbookWriter::setRightToLeft() { worksheet_right_to_left(sheet()); }
void WorkbookWriter::setLandscape() { worksheet_set_landscape(sheet()); }
void WorkbookWriter::setPaperA4() { worksheet_set_paper(sheet(), 9); }
void WorkbookWriter::setMargins(double l, double r, double t, double b) { worksheet_set_margins(sheet(), l, r, t, b); }
void WorkbookWriter::fitToPagesWide(int pages) { worksheet_fit_to_pages(sheet(), uint16_t(pages), 0); }
void WorkbookWriter::centerHorizontally() { worksheet_center_horizontally(sheet()); }
void WorkbookWriter::hideGridlines() { worksheet_gridlines(sheet(), LXW_HIDE_ALL_GRIDLINES); }

void WorkbookWriter::repeatRows(int firstRow, int lastRow) {
    check(worksheet_repeat_rows(sheet(), lxw_row_t(firstRow - 1), lxw_row_t(lastRow - 1)),
          QStringLiteral("repeat rows"));
}

void WorkbookWriter::setPrintArea(const QString& address) {
    int r1, c1, r2, c2;
    range(address, r1, c1, r2, c2);
    check(worksheet_print_area(sheet(), r1, lxw_col_t(c1), r2, lxw_col_t(c2)), address);
}

void WorkbookWriter::setColumnWidth(const QString& columns, double width) {
    const QStringList parts = columns.split(QLatin1Char(':'));
    int r, first, last;
    cell(parts.value(0) + QStringLiteral("1"), r, first);
    cell(parts.value(parts.size() - 1) + QStringLiteral("1"), r, last);
    check(worksheet_set_column(sheet(), lxw_col_t(first), lxw_col_t(last), width, nullptr), columns);
}

void WorkbookWriter::setRowHeight(int row, double points) {
    check(worksheet_set_row(sheet(), lxw_row_t(row - 1), points, nullptr), QString::number(row));
}

void WorkbookWriter::writeText(const QString& address, const QString& text, const CellStyle& style) {
    int r, c;
    cell(address, r, c);
    lxw_worksheet* ws = sheet();
    lxw_format* f = format(style);
    if (text.isEmpty()) {
        check(worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), f), address);
        return;
    }
    const QByteArray t = utf8(text);
    check(worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), t.constData(), f), address);
}

void WorkbookWriter::writeNumber(const QString& address, double value, const CellStyle& style) {
    int r, c;
    cell(address, r, c);
    check(worksheet_write_number(sheet(), lxw_row_t(r), lxw_col_t(c), value, format(style)), address);
}

void WorkbookWriter::writeBlank(const QString& address, const CellStyle& style) {
    int r, c;
    cell(address, r, c);
    check(worksheet_write_blank(sheet(), lxw_row_t(r), lxw_col_t(c), format(style)), address);
}

void WorkbookWriter::mergeText(const QString& address, const QString& text, const CellStyle& style) {
    int r1, c1, r2, c2;
    range(address, r1, c1, r2, c2);
    const QByteArray t = utf8(text);
    check(worksheet_merge_range(sheet(), lxw_row_t(r1), lxw_col_t(c1), lxw_row_t(r2), lxw_col_t(c2),
                                t.constData(), format(style)),
          address);
}

void WorkbookWriter::close() {
    if (!book_) throw WorkbookError::make(WorkbookError::Kind::NotOpen);
    lxw_workbook* book = book_;
    book_ = nullptr;
    sheet_ = nullptr;
    formats_.clear();
    lxw_error error;
    int systemError = 0;
    {
        const PointNumbers points; // the whole package is written here
        errno = 0;
        error = workbook_close(book);
        // The library tells the system's reason only on standard error:
        // the number it met is taken here.
        systemError = errno;
    }
    if (error != LXW_NO_ERROR) {
        QFile::remove(path_);
        // The folder, when it went wrong meanwhile, is the surer reason.
        if (const int folder = files::checkFolder(QFileInfo(path_).absolutePath())) systemError = folder;
        QString words = QString::fromUtf8(lxw_strerror(error));
        if (systemError != 0) words += QStringLiteral(": ") + SystemCause(systemError).systemWords();
        throw WorkbookError::notWritten(path_, systemError, words);
    }
}

} // namespace velmora::workbook
