// Writing .docx documents: a well-formed package whatever the texts hold,
// and a document that cannot be saved leaves no file.
#include "platform/document/DocxWriter.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

using namespace velmora::document;

namespace {

// The texts of the w:t elements, or "error: ..." when the XML is not well formed.
QStringList texts(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == u"w:t") out << r.readElementText();
    }
    if (r.hasError()) return {QStringLiteral("error: ") + r.errorString()};
    return out;
}

} // namespace

TEST(DocxWriter, OddTextsGiveWellFormedParts) {
    DocxWriter doc;
    Table t;
    t.widthsCm = {2, 3};
    t.rows = {{{QString("a") + QChar(0x01) + "b"}, {"<&>\"'"}},
              {{QString("سطر\tثان")}, {QString(QChar(0xD800)) + "ج"}}};
    doc.addTable(t);
    doc.addHeaderTable(t);
    EXPECT_EQ(texts(doc.documentXml()), QStringList({"ab", "<&>\"'", "سطر", "ثان", "ج"}));
    EXPECT_EQ(texts(doc.headerXml()).size(), 5);
    EXPECT_TRUE(texts(doc.stylesXml()).isEmpty());
    EXPECT_TRUE(texts(doc.fontTableXml()).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("doc.docx");
    doc.save(path);
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(z, nullptr);
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
                             "word/styles.xml", "word/header1.xml", "word/fontTable.xml", "word/settings.xml"})
        EXPECT_GE(zip_name_locate(z, part, 0), 0) << part;
    zip_close(z);
}

TEST(DocxWriter, UnsavableDocumentLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("no-such-folder/doc.docx");
    EXPECT_THROW(DocxWriter().save(path), DocumentError);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

namespace {

// The runs of the first paragraph that holds text: "text|ascii|cs|rtl" each.
QStringList runsOf(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    QString ascii, cs;
    bool rtl = false, inRun = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.qualifiedName() == u"w:r") {
                inRun = true;
                rtl = false;
            } else if (inRun && r.qualifiedName() == u"w:rFonts") {
                ascii = r.attributes().value("w:ascii").toString();
                cs = r.attributes().value("w:cs").toString();
            } else if (inRun && r.qualifiedName() == u"w:rtl") {
                rtl = true;
            } else if (inRun && r.qualifiedName() == u"w:t") {
                out << QStringList{r.readElementText(), ascii, cs, rtl ? "rtl" : "-"}.join('|');
            }
        } else if (r.isEndElement() && r.qualifiedName() == u"w:r") {
            inRun = false;
        } else if (r.isEndElement() && r.qualifiedName() == u"w:p" && !out.isEmpty()) {
            break;
        }
    }
    return out;
}

} // namespace

// With a number face set, numbers are runs of their own in that face alone
// and not right to left; the rest keeps the text's face. Without one, the
// text stays one run.
TEST(DocxWriter, NumbersTakeTheNumberFace) {
    struct Case {
        QString text;
        QStringList runs; // text, then "n" for a number piece or "a" for the rest
    };
    const QList<Case> cases = {
        {"1187654301", {"1187654301", "n"}},
        {"الشعبة 7", {"الشعبة ", "a", "7", "n"}},
        {"44.9 - 39,5 و 12/5/1446 7:30", {"44.9", "n", " - ", "a", "39,5", "n", " و ", "a", "12/5/1446", "n", " ", "a", "7:30", "n"}},
        {"1446 - 1447", {"1446", "n", " - ", "a", "1447", "n"}},
        {"رياضيات 1-1", {"رياضيات ", "a", "1", "n", "-", "a", "1", "n"}},
        {"3. ٤٥", {"3", "n", ". ٤٥", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        DocxWriter doc;
        Table t;
        t.widthsCm = {3};
        t.text.font = "Al Murn Cool";
        t.text.numberFont = "Arial Narrow";
        t.rows = {{{c.text}}};
        doc.addTable(t);
        QStringList expected;
        for (int i = 0; i < c.runs.size(); i += 2)
            expected << (c.runs[i + 1] == "n" ? c.runs[i] + "|Arial Narrow|Arial Narrow|-"
                                              : c.runs[i] + "|Al Murn Cool|Al Murn Cool|rtl");
        EXPECT_EQ(runsOf(doc.documentXml()), expected);
    }

    DocxWriter doc;
    Table t;
    t.widthsCm = {3};
    t.text.font = "Al Murn Cool";
    t.rows = {{{"الشعبة 7"}}};
    doc.addTable(t);
    EXPECT_EQ(runsOf(doc.documentXml()), QStringList({"الشعبة 7|Al Murn Cool|Al Murn Cool|rtl"}));
}
