#pragma once
// Writes an .xlsx workbook through libxlsxwriter: one or more sheets, each
// optionally right to left, with page set-up for printing, column widths,
// row heights, merged ranges, borders and fills. Texts always go in as
// strings, never as formulas, so a text beginning with "=" stays that text.
// Cells are addressed in A1 notation ("C12", "AA2:AF2").
#include "WorkbookError.h"

#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace velmora::workbook {

struct CellStyle {
    enum class Align { Right, Center, Left };
    QString font = QStringLiteral("Arial");
    double size = 11;
    bool bold = false;
    bool border = false;      // thin border on all four sides
    Align align = Align::Right;
    bool wrap = false;
    bool shrinkToFit = false;
    quint32 fill = 0xFFFFFFFF; // 0xRRGGBB; 0xFFFFFFFF: no fill

    QString key() const;
};

class WorkbookWriter {
public:
    // Starts a new workbook that close() saves at `path`. Nothing is written
    // to `path` before close().
    explicit WorkbookWriter(const QString& path);
    // A workbook never closed is discarded and leaves no file behind.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Adds a sheet and makes it the one the calls below act on.
    void addSheet(const QString& name);

    // Page set-up of the current sheet.
    void setRightToLeft();
    void setLandscape();
    void setPaperA4();
    void setMargins(double leftInch, double rightInch, double topInch, double bottomInch);
    void fitToPagesWide(int pages);
    void centerHorizontally();
    void repeatRows(int firstRow, int lastRow); // 1-based rows
    void setPrintArea(const QString& range);
    void hideGridlines();

    // Widths in characters of the default font, heights in points.
    void setColumnWidth(const QString& columns, double width); // "C" or "D:AD"
    void setRowHeight(int row, double points);                 // 1-based

    void writeText(const QString& cell, const QString& text, const CellStyle& style = CellStyle());
    void writeNumber(const QString& cell, double value, const CellStyle& style = CellStyle());
    // A styled empty cell (borders of a grid).
    void writeBlank(const QString& cell, const CellStyle& style);
    // Merges the range and writes the text into its first cell.
    void mergeText(const QString& range, const QString& text, const CellStyle& style);

    // Saves the workbook at the path given to the constructor. On failure
    // the path holds no file and WorkbookError(WriteFailed) is thrown.
    void close();

    // A1 address to 0-based row and column; false when it is not one.
    static bool parseCell(const QString& cell, int& row, int& column);

private:
    lxw_worksheet* sheet() const;
    lxw_format* format(const CellStyle& style);
    void check(int error, const QString& what) const;
    void cell(const QString& address, int& row, int& column) const;
    void range(const QString& address, int& r1, int& c1, int& r2, int& c2) const;

    QString path_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    QHash<QString, lxw_format*> formats_;
};

} // namespace velmora::workbook
