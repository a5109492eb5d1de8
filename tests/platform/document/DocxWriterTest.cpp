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
