#pragma once
// Writes a Word document (.docx, Office Open XML) from a small model: the
// page set-up of one section, tables in the page header and in the body
// (a heading row repeated on every page, rows kept whole), paragraph and run
// fonts, line spacing, borders, cell shading and right to left. The package is zipped with libzip; the XML is written with
// QXmlStreamWriter. Lengths are given in centimetres and points.
#include "DocumentError.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora::document {

struct PageSetup {
    double widthCm = 21.0;   // A4
    double heightCm = 29.7;
    bool landscape = false;
    double topCm = 2.5, bottomCm = 2.5, leftCm = 2.5, rightCm = 2.5;
    double headerCm = 1.25;  // from the page edge to the header
    double footerCm = 1.25;
    double gutterCm = 0;
    bool differentFirstPage = false;
    bool rightToLeft = true;
};

struct TextFormat {
    enum class Align { Start, Center, End };
    QString font = QStringLiteral("Arial");
    // The face of the numbers (ASCII digits) in the text; empty: `font`.
    // When set, each number is a run of its own in this face alone (w:ascii,
    // w:hAnsi and w:cs), not marked right to left: a reader sets every
    // character of a right-to-left run, and may set digits after Arabic, in
    // the complex-script face. The rest keeps `font`.
    QString numberFont;
    double sizePt = 12;
    bool bold = false;
    Align align = Align::Start;
    double lineSpacing = 1.0; // a multiple of single spacing
    bool rightToLeft = true;
};

struct TableCell {
    TableCell() = default;
    TableCell(QString t, QString f = QString()) : text(std::move(t)), fill(std::move(f)) {}
    QString text;
    QString fill; // "RRGGBB"; empty: the table's fill
};

struct Table {
    QList<double> widthsCm;         // one per column, fixed
    QList<QList<TableCell>> rows;
    TextFormat text;
    bool borders = true;            // single lines around and between the cells
    QString fill;                   // "RRGGBB" of every cell without its own; empty: none
    bool rightToLeft = true;        // first column at the right
    bool rowsKeepTogether = false;  // a row is never split across two pages
    bool repeatFirstRow = false;    // the first row (the headings) heads every page the table runs onto
    double sideMarginCm = -1;       // left and right cell margins; < 0: the style's
    // The paragraph that closes the table (a document needs one after it),
    // as high as this: in the page header, the room between the header's
    // last line and the page's text when the header grows past the top
    // margin and pushes the text down.
    double gapAfterPt = 1;
    // Table style options: heading row, first column, row bands.
    bool headingRow = true, lastRow = false, firstColumn = true, lastColumn = false;
    bool rowBands = true, columnBands = false;
};

class DocxWriter {
public:
    void setPage(const PageSetup& page) { page_ = page; }
    const PageSetup& page() const { return page_; }
    // The document's default font (Latin and complex-script) and language.
    void setDefaultFont(const QString& font, double sizePt, const QString& bidiLanguage = QStringLiteral("ar-SA"));

    // Declares a font with the font a reader uses when it lacks it (its
    // alternative name), e.g. a school font that is not installed; `arabic`
    // declares the Arabic character set, else the Latin one.
    void addFontFallback(const QString& font, const QString& alternative, bool arabic = true) {
        fallbacks_.append({font, alternative, arabic});
    }

    // A table in the page header, repeated on every page.
    void addHeaderTable(const Table& table) { header_ << table; }
    // A table in the body, after what is already there.
    void addTable(const Table& table) { body_ << table; }

    // The parts of the package as written (tests read them).
    QByteArray documentXml() const;
    QByteArray headerXml() const;
    // The document's default text: its font and size, in its direction.
    TextFormat plainText() const;
    QByteArray stylesXml() const;
    QByteArray fontTableXml() const;

    // Writes the package at `path` (replacing a file there). On failure the
    // path holds no new file and DocumentError is thrown.
    void save(const QString& path) const;

    // Centimetres to twentieths of a point, as the document measures.
    static int twips(double cm);

private:
    PageSetup page_;
    QList<Table> header_;
    QList<Table> body_;
    struct Fallback {
        QString font, alternative;
        bool arabic;
    };
    QList<Fallback> fallbacks_;
    QString font_ = QStringLiteral("Arial");
    double sizePt_ = 12;
    QString bidiLanguage_ = QStringLiteral("ar-SA");
};

} // namespace velmora::document
