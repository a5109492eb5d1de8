#include "DocxWriter.h"

#include "platform/BidiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <zip.h>

namespace velmora::document {

namespace {

const QString WordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString RelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString HeaderRelId = QStringLiteral("rIdHeader1");

// Half-points, as run sizes are given.
QString halfPoints(double pt) { return QString::number(qRound(pt * 2)); }

// Characters XML cannot carry are left out; tabs and line breaks are kept
// for the caller to turn into their elements.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate()) continue;
        const ushort u = c.unicode();
        if (u == '\t' || u == '\n') { out += c; continue; }
        if (u < 0x20 || u == 0xFFFE || u == 0xFFFF) continue;
        out += c;
    }
    return out;
}

class Xml {
public:
    explicit Xml(QByteArray* out) : w(out) {
        w.setAutoFormatting(false);
        w.writeStartDocument(QStringLiteral("1.0"), true);
    }
    QXmlStreamWriter w;

    void empty(const QString& name, std::initializer_list<std::pair<QString, QString>> attrs = {}) {
        w.writeEmptyElement(name);
        for (const auto& a : attrs) w.writeAttribute(a.first, a.second);
    }
    void start(const QString& name) { w.writeStartElement(name); }
    void end() { w.writeEndElement(); }
    void rootNamespaces() {
        w.writeAttribute(QStringLiteral("xmlns:w"), WordNs);
        w.writeAttribute(QStringLiteral("xmlns:r"), RelNs);
    }
};

void writeBorders(Xml& x, const QString& element, bool on) {
    x.start(element);
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        if (on)
            x.empty(QStringLiteral("w:") + QLatin1String(side), {{QStringLiteral("w:val"), QStringLiteral("single")},
                                                                 {QStringLiteral("w:sz"), QStringLiteral("4")},
                                                                 {QStringLiteral("w:space"), QStringLiteral("0")},
                                                                 {QStringLiteral("w:color"), QStringLiteral("auto")}});
        else
            x.empty(QStringLiteral("w:") + QLatin1String(side), {{QStringLiteral("w:val"), QStringLiteral("nil")}});
    }
    x.end();
}

void writeShading(Xml& x, const QString& fill) {
    x.empty(QStringLiteral("w:shd"), {{QStringLiteral("w:val"), QStringLiteral("clear")},
                                      {QStringLiteral("w:color"), QStringLiteral("auto")},
                                      {QStringLiteral("w:fill"), fill}});
}

// A number written as a run of its own (`number`) takes the number face in
// every script slot and is not marked right to left (TextFormat::numberFont).
void writeRunProperties(Xml& x, const TextFormat& f, bool number = false) {
    const QString face = number ? f.numberFont : f.font;
    x.start(QStringLiteral("w:rPr"));
    x.empty(QStringLiteral("w:rFonts"), {{QStringLiteral("w:ascii"), face},
                                         {QStringLiteral("w:hAnsi"), face},
                                         {QStringLiteral("w:cs"), face}});
    if (f.bold) {
        x.empty(QStringLiteral("w:b"));
        x.empty(QStringLiteral("w:bCs"));
    }
    x.empty(QStringLiteral("w:sz"), {{QStringLiteral("w:val"), halfPoints(f.sizePt)}});
    x.empty(QStringLiteral("w:szCs"), {{QStringLiteral("w:val"), halfPoints(f.sizePt)}});
    if (f.rightToLeft && !number) x.empty(QStringLiteral("w:rtl"));
    x.end();
}

// A text cut where it passes between a number (ASCII digits, with a single
// '.', ',', '/' or ':' between two digits: the separators that keep a number
// whole in a right-to-left run too) and anything else: the pieces in order,
// each with whether it is a number.
QList<std::pair<QString, bool>> numberPieces(const QString& text) {
    const auto digit = [&text](int i) { return i >= 0 && i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    QList<std::pair<QString, bool>> out;
    for (int i = 0; i < text.size();) {
        int j = i;
        const bool number = digit(i);
        if (number) {
            while (j < text.size() &&
                   (digit(j) || (QStringView(u".,/:").contains(text[j]) && digit(j - 1) && digit(j + 1))))
                ++j;
        } else {
            while (j < text.size() && !digit(j)) ++j;
        }
        out.append({text.mid(i, j - i), number});
        i = j;
    }
    return out;
}

void writeRun(Xml& x, const QString& text, const TextFormat& f, bool number) {
    x.start(QStringLiteral("w:r"));
    writeRunProperties(x, f, number);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int l = 0; l < lines.size(); ++l) {
        if (l > 0) x.empty(QStringLiteral("w:br"));
        const QStringList pieces = lines[l].split(QLatin1Char('\t'));
        for (int p = 0; p < pieces.size(); ++p) {
            if (p > 0) x.empty(QStringLiteral("w:tab"));
            if (pieces[p].isEmpty()) continue;
            x.start(QStringLiteral("w:t"));
            x.w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            x.w.writeCharacters(pieces[p]);
            x.end();
        }
    }
    x.end();
}

// A paragraph of `text`. `exactTwips` > 0 gives it exactly that line
// height instead of the format's multiple; `keepWithNext` keeps it on the
// page of the paragraph after it (in a table row: the row with what follows).
void writeParagraph(Xml& x, const QString& text, const TextFormat& f, int exactTwips = 0, bool keepWithNext = false) {
    x.start(QStringLiteral("w:p"));
    x.start(QStringLiteral("w:pPr"));
    if (keepWithNext) x.empty(QStringLiteral("w:keepNext"));
    if (f.rightToLeft) x.empty(QStringLiteral("w:bidi"));
    x.empty(QStringLiteral("w:spacing"),
            {{QStringLiteral("w:before"), QStringLiteral("0")},
             {QStringLiteral("w:after"), QStringLiteral("0")},
             {QStringLiteral("w:line"), QString::number(exactTwips > 0 ? exactTwips : qRound(f.lineSpacing * 240))},
             {QStringLiteral("w:lineRule"), exactTwips > 0 ? QStringLiteral("exact") : QStringLiteral("auto")}});
    x.empty(QStringLiteral("w:ind"), {{QStringLiteral("w:left"), QStringLiteral("0")},
                                      {QStringLiteral("w:right"), QStringLiteral("0")},
                                      {QStringLiteral("w:firstLine"), QStringLiteral("0")}});
    QString jc = QStringLiteral("center");
    if (f.align == TextFormat::Align::Start) jc = f.rightToLeft ? QStringLiteral("right") : QStringLiteral("left");
    if (f.align == TextFormat::Align::End) jc = f.rightToLeft ? QStringLiteral("left") : QStringLiteral("right");
    x.empty(QStringLiteral("w:jc"), {{QStringLiteral("w:val"), jc}});
    writeRunProperties(x, f); // the paragraph mark takes the run's font too
    x.end();
    const QString safe = xmlSafe(text);
    if (!safe.isEmpty()) {
        if (f.numberFont.isEmpty()) {
            writeRun(x, safe, f, false);
        } else {
            for (const auto& [piece, number] : numberPieces(safe)) writeRun(x, piece, f, number);
        }
    }
    x.end();
}

void writeTable(Xml& x, const Table& t);

// Tables one after another; a table is always followed by a paragraph, and a
// part without tables still holds one. The paragraph that only closes a
// table is exactly one point high (or the table's gapAfterPt), so that it
// seldom needs room of its own; the table's last row keeps
// with it, so that where even that point is wanting at the foot of a page,
// the last row goes over with it and no page holds the closing paragraph
// alone (a page with nothing but the page header).
void writeTables(Xml& x, const QList<Table>& tables, const TextFormat& plain) {
    TextFormat closing = plain;
    closing.sizePt = 1;
    for (const Table& t : tables) {
        writeTable(x, t);
        writeParagraph(x, QString(), closing, std::max(1, qRound(t.gapAfterPt * 20)));
    }
    if (tables.isEmpty()) writeParagraph(x, QString(), plain);
}

void writeTable(Xml& x, const Table& t) {
    QList<int> widths;
    int total = 0;
    for (double cm : t.widthsCm) {
        widths << DocxWriter::twips(cm);
        total += widths.last();
    }
    x.start(QStringLiteral("w:tbl"));
    x.start(QStringLiteral("w:tblPr"));
    if (t.rightToLeft) x.empty(QStringLiteral("w:bidiVisual"));
    x.empty(QStringLiteral("w:tblW"), {{QStringLiteral("w:w"), QString::number(total)},
                                       {QStringLiteral("w:type"), QStringLiteral("dxa")}});
    x.empty(QStringLiteral("w:jc"), {{QStringLiteral("w:val"), QStringLiteral("center")}});
    writeBorders(x, QStringLiteral("w:tblBorders"), t.borders);
    if (!t.fill.isEmpty()) writeShading(x, t.fill);
    x.empty(QStringLiteral("w:tblLayout"), {{QStringLiteral("w:type"), QStringLiteral("fixed")}});
    if (t.sideMarginCm >= 0) {
        const QString m = QString::number(DocxWriter::twips(t.sideMarginCm));
        x.start(QStringLiteral("w:tblCellMar"));
        x.empty(QStringLiteral("w:left"), {{QStringLiteral("w:w"), m}, {QStringLiteral("w:type"), QStringLiteral("dxa")}});
        x.empty(QStringLiteral("w:right"), {{QStringLiteral("w:w"), m}, {QStringLiteral("w:type"), QStringLiteral("dxa")}});
        x.end();
    }
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    x.empty(QStringLiteral("w:tblLook"), {{QStringLiteral("w:firstRow"), flag(t.headingRow)},
                                          {QStringLiteral("w:lastRow"), flag(t.lastRow)},
                                          {QStringLiteral("w:firstColumn"), flag(t.firstColumn)},
                                          {QStringLiteral("w:lastColumn"), flag(t.lastColumn)},
                                          {QStringLiteral("w:noHBand"), flag(!t.rowBands)},
                                          {QStringLiteral("w:noVBand"), flag(!t.columnBands)}});
    x.end();
    x.start(QStringLiteral("w:tblGrid"));
    for (int w : widths) x.empty(QStringLiteral("w:gridCol"), {{QStringLiteral("w:w"), QString::number(w)}});
    x.end();
    for (int r = 0; r < t.rows.size(); ++r) {
        const QList<TableCell>& row = t.rows[r];
        const bool heading = r == 0 && t.repeatFirstRow;
        x.start(QStringLiteral("w:tr"));
        if (t.rowsKeepTogether || heading) {
            x.start(QStringLiteral("w:trPr"));
            if (t.rowsKeepTogether) x.empty(QStringLiteral("w:cantSplit"));
            if (heading) x.empty(QStringLiteral("w:tblHeader"));
            x.end();
        }
        for (int c = 0; c < widths.size(); ++c) {
            const TableCell cell = row.value(c);
            x.start(QStringLiteral("w:tc"));
            x.start(QStringLiteral("w:tcPr"));
            x.empty(QStringLiteral("w:tcW"), {{QStringLiteral("w:w"), QString::number(widths[c])},
                                              {QStringLiteral("w:type"), QStringLiteral("dxa")}});
            // Each cell carries its shading, so every reader shows it.
            const QString fill = cell.fill.isEmpty() ? t.fill : cell.fill;
            if (!fill.isEmpty()) writeShading(x, fill);
            x.end();
            writeParagraph(x, cell.text, t.text, 0, r == t.rows.size() - 1);
            x.end();
        }
        x.end();
    }
    x.end();
}

QByteArray contentTypes() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "<Override PartName=\"/word/fontTable.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml\"/>"
        "<Override PartName=\"/word/header1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
        "</Types>");
}

QByteArray packageRels() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "</Relationships>");
}

QByteArray documentRels() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
        "Target=\"settings.xml\"/>"
        "<Relationship Id=\"rId3\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable\" "
        "Target=\"fontTable.xml\"/>"
        "<Relationship Id=\"rIdHeader1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/>"
        "</Relationships>");
}

QByteArray settingsXml() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:defaultTabStop w:val=\"720\"/>"
        "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
        "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
        "</w:settings>");
}

} // namespace

int DocxWriter::twips(double cm) { return int(std::lround(cm * 1440.0 / 2.54)); }

void DocxWriter::setDefaultFont(const QString& font, double sizePt, const QString& bidiLanguage) {
    font_ = font;
    sizePt_ = sizePt;
    bidiLanguage_ = bidiLanguage;
}

TextFormat DocxWriter::plainText() const {
    TextFormat plain;
    plain.font = font_;
    plain.sizePt = sizePt_;
    plain.rightToLeft = page_.rightToLeft;
    return plain;
}

QByteArray DocxWriter::documentXml() const {
    QByteArray out;
    Xml x(&out);
    x.start(QStringLiteral("w:document"));
    x.rootNamespaces();
    x.start(QStringLiteral("w:body"));
    writeTables(x, body_, plainText());

    x.start(QStringLiteral("w:sectPr"));
    if (!header_.isEmpty())
        x.empty(QStringLiteral("w:headerReference"), {{QStringLiteral("w:type"), QStringLiteral("default")},
                                                      {QStringLiteral("r:id"), HeaderRelId}});
    const int w = twips(page_.widthCm);
    const int h = twips(page_.heightCm);
    if (page_.landscape)
        x.empty(QStringLiteral("w:pgSz"), {{QStringLiteral("w:w"), QString::number(qMax(w, h))},
                                           {QStringLiteral("w:h"), QString::number(qMin(w, h))},
                                           {QStringLiteral("w:orient"), QStringLiteral("landscape")}});
    else
        x.empty(QStringLiteral("w:pgSz"), {{QStringLiteral("w:w"), QString::number(w)},
                                           {QStringLiteral("w:h"), QString::number(h)}});
    x.empty(QStringLiteral("w:pgMar"), {{QStringLiteral("w:top"), QString::number(twips(page_.topCm))},
                                        {QStringLiteral("w:right"), QString::number(twips(page_.rightCm))},
                                        {QStringLiteral("w:bottom"), QString::number(twips(page_.bottomCm))},
                                        {QStringLiteral("w:left"), QString::number(twips(page_.leftCm))},
                                        {QStringLiteral("w:header"), QString::number(twips(page_.headerCm))},
                                        {QStringLiteral("w:footer"), QString::number(twips(page_.footerCm))},
                                        {QStringLiteral("w:gutter"), QString::number(twips(page_.gutterCm))}});
    if (page_.differentFirstPage) x.empty(QStringLiteral("w:titlePg"));
    if (page_.rightToLeft) x.empty(QStringLiteral("w:bidi"));
    x.end(); // sectPr
    x.end(); // body
    x.end(); // document
    x.w.writeEndDocument();
    return out;
}

QByteArray DocxWriter::headerXml() const {
    QByteArray out;
    Xml x(&out);
    x.start(QStringLiteral("w:hdr"));
    x.rootNamespaces();
    writeTables(x, header_, plainText());
    x.end();
    x.w.writeEndDocument();
    return out;
}

QByteArray DocxWriter::stylesXml() const {
    QByteArray out;
    Xml x(&out);
    x.start(QStringLiteral("w:styles"));
    x.rootNamespaces();
    x.start(QStringLiteral("w:docDefaults"));
    x.start(QStringLiteral("w:rPrDefault"));
    x.start(QStringLiteral("w:rPr"));
    x.empty(QStringLiteral("w:rFonts"), {{QStringLiteral("w:ascii"), font_},
                                         {QStringLiteral("w:eastAsia"), font_},
                                         {QStringLiteral("w:hAnsi"), font_},
                                         {QStringLiteral("w:cs"), font_}});
    x.empty(QStringLiteral("w:sz"), {{QStringLiteral("w:val"), halfPoints(sizePt_)}});
    x.empty(QStringLiteral("w:szCs"), {{QStringLiteral("w:val"), halfPoints(sizePt_)}});
    x.empty(QStringLiteral("w:lang"), {{QStringLiteral("w:val"), QStringLiteral("en-US")},
                                       {QStringLiteral("w:bidi"), bidiLanguage_}});
    x.end();
    x.end();
    x.start(QStringLiteral("w:pPrDefault"));
    x.start(QStringLiteral("w:pPr"));
    x.empty(QStringLiteral("w:spacing"), {{QStringLiteral("w:after"), QStringLiteral("0")},
                                          {QStringLiteral("w:line"), QStringLiteral("240")},
                                          {QStringLiteral("w:lineRule"), QStringLiteral("auto")}});
    x.end();
    x.end();
    x.end(); // docDefaults

    x.start(QStringLiteral("w:style"));
    x.w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("paragraph"));
    x.w.writeAttribute(QStringLiteral("w:default"), QStringLiteral("1"));
    x.w.writeAttribute(QStringLiteral("w:styleId"), QStringLiteral("Normal"));
    x.empty(QStringLiteral("w:name"), {{QStringLiteral("w:val"), QStringLiteral("Normal")}});
    x.empty(QStringLiteral("w:qFormat"));
    x.start(QStringLiteral("w:pPr"));
    if (page_.rightToLeft) x.empty(QStringLiteral("w:bidi"));
    x.end();
    x.end();

    x.start(QStringLiteral("w:style"));
    x.w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("table"));
    x.w.writeAttribute(QStringLiteral("w:default"), QStringLiteral("1"));
    x.w.writeAttribute(QStringLiteral("w:styleId"), QStringLiteral("TableNormal"));
    x.empty(QStringLiteral("w:name"), {{QStringLiteral("w:val"), QStringLiteral("Normal Table")}});
    x.start(QStringLiteral("w:tblPr"));
    x.empty(QStringLiteral("w:tblInd"), {{QStringLiteral("w:w"), QStringLiteral("0")},
                                         {QStringLiteral("w:type"), QStringLiteral("dxa")}});
    x.start(QStringLiteral("w:tblCellMar"));
    for (const char* side : {"top", "left", "bottom", "right"}) {
        const bool sides = side[0] == 'l' || side[0] == 'r';
        x.empty(QStringLiteral("w:") + QLatin1String(side),
                {{QStringLiteral("w:w"), sides ? QStringLiteral("108") : QStringLiteral("0")},
                 {QStringLiteral("w:type"), QStringLiteral("dxa")}});
    }
    x.end();
    x.end();
    x.end();
    x.end(); // styles
    x.w.writeEndDocument();
    return out;
}

QByteArray DocxWriter::fontTableXml() const {
    QByteArray out;
    Xml x(&out);
    x.start(QStringLiteral("w:fonts"));
    x.rootNamespaces();
    for (const Fallback& f : fallbacks_) {
        x.start(QStringLiteral("w:font"));
        x.w.writeAttribute(QStringLiteral("w:name"), f.font);
        x.empty(QStringLiteral("w:altName"), {{QStringLiteral("w:val"), f.alternative}});
        const QString charset = f.arabic ? QStringLiteral("B2") : QStringLiteral("00"); // Arabic or ANSI
        x.empty(QStringLiteral("w:charset"), {{QStringLiteral("w:val"), charset}});
        x.empty(QStringLiteral("w:family"), {{QStringLiteral("w:val"), QStringLiteral("swiss")}});
        x.empty(QStringLiteral("w:pitch"), {{QStringLiteral("w:val"), QStringLiteral("variable")}});
        x.end();
    }
    x.end();
    x.w.writeEndDocument();
    return out;
}

void DocxWriter::save(const QString& path) const {
    const QList<std::pair<const char*, QByteArray>> parts = {
        {"[Content_Types].xml", contentTypes()},
        {"_rels/.rels", packageRels()},
        {"word/document.xml", documentXml()},
        {"word/_rels/document.xml.rels", documentRels()},
        {"word/styles.xml", stylesXml()},
        {"word/settings.xml", settingsXml()},
        {"word/fontTable.xml", fontTableXml()},
        {"word/header1.xml", headerXml()},
    };
    // A failure names the document and why: the folder first, then what the
    // zip library met (its error, with the system's number behind it).
    const auto failed = [&path](const zip_error_t* ze) {
        int sys = files::checkFolder(QFileInfo(path).absolutePath());
        QString words;
        if (ze) {
            words = QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t*>(ze)));
            if (!sys && zip_error_system_type(ze) == ZIP_ET_SYS) sys = zip_error_code_system(ze);
        }
        return DocumentError(files::notWrittenText(QStringLiteral("تعذر حفظ مستند الوورد"), path, sys), sys, words);
    };
    if (files::checkFolder(QFileInfo(path).absolutePath()) != 0) throw failed(nullptr);
    int error = 0;
    const QByteArray file = QFile::encodeName(path);
    zip_t* zip = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const DocumentError e = failed(&ze);
        zip_error_fini(&ze);
        throw e;
    }
    for (const auto& part : parts) {
        // The buffers live in `parts` until zip_close has read them.
        zip_source_t* source = zip_source_buffer(zip, part.second.constData(), zip_uint64_t(part.second.size()), 0);
        if (!source || zip_file_add(zip, part.first, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (source) zip_source_free(source);
            const DocumentError e = failed(zip_get_error(zip));
            zip_discard(zip);
            throw e;
        }
    }
    // libzip writes a temporary file beside the path and renames it on
    // success, so a failed close leaves no half-written document.
    if (zip_close(zip) != 0) {
        const DocumentError e = failed(zip_get_error(zip));
        zip_discard(zip);
        throw e;
    }
}

} // namespace velmora::document
