// The layout files: every stored layout loads; unsound files are refused
// with the fault named; names are found without regard to case.
#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>

using namespace velmora::report;

namespace {

// A small sound layout; `extra` is spliced into Section4's element list.
QByteArray layoutText(const QString& extra = {}, const QString& sections = {}) {
    return QStringLiteral(R"({
      "name": "Sample", "reportWidth": 11280, "margins": 200,
      "sections": {
        "Section4": {"height": 1000, "elements": [
          {"name": "class", "type": "label", "left": 0, "top": 0, "width": 2000, "height": 300, "caption": "الصف:"},
          {"name": "Image1", "type": "picture", "left": 3000, "top": 0, "width": 1000, "height": 600}%1
        ]},
        "Section1": {"height": 300, "elements": [
          {"name": "NameField", "type": "field", "left": 0, "top": 0, "width": 4000, "height": 300, "field": "D1", "align": "right"}
        ]}%2
      }})")
        .arg(extra, sections)
        .toUtf8();
}

std::unique_ptr<ReportLayout> parse(const QByteArray& text) {
    return LayoutLoader::parse(text, QStringLiteral("Sample.json"), LayoutLoader::storedFolder());
}

} // namespace

TEST(LayoutLoader, LoadsEveryStoredLayout) {
    const QStringList names = storedLayoutNames();
    for (const char* expected : {"StudentsNames", "Quran1", "Books", "General"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        std::unique_ptr<ReportLayout> l;
        ASSERT_NO_THROW(l = LayoutLoader::loadStored(n));
        EXPECT_EQ(l->name(), n);
        EXPECT_EQ(l->caption(), "Velmora");
        // Every layout carries the header block that the header step fills.
        for (const char* e : {"kl1", "kl2", "kl3", "kl4", "kl5", "Class", "image1"})
            EXPECT_NO_THROW(l->control("Section4", QString::fromLatin1(e))) << e;
    }
}

TEST(LayoutLoader, StoredValuesOfTheListLayouts) {
    auto names = LayoutLoader::loadStored("StudentsNames");
    EXPECT_EQ(names->reportWidth(), 11280);
    EXPECT_EQ(names->reportHeader().Height(), 1470);
    EXPECT_EQ(names->pageFooter().Height(), 6);
    EXPECT_EQ(names->reportFooter().Height(), 0);
    EXPECT_FALSE(names->control("Section4", "Label2").Visible());
    EXPECT_EQ(names->control("Section4", "kl2").Caption(), "وزارة التربية والتعليم");
    EXPECT_EQ(names->control("Section4", "Label1").Alignment(), AlignRightCode);
    ASSERT_TRUE(names->control("Section4", "Image1").Picture());
    EXPECT_EQ(names->control("Section4", "Image1").Picture()->size(), QSize(100, 64));

    auto quran = LayoutLoader::loadStored("Quran1");
    EXPECT_EQ(quran->control("Section4", "Bsmalah").Caption(), "بسم الله الرحمن الرحيم");
    EXPECT_EQ(quran->control("Section4", "Image1").Left(), 4082);
    EXPECT_EQ(quran->control("Section2", "Label14").Caption(), "تطبيق التجويد");
    EXPECT_EQ(quran->control("Section1", "Text2").DataField(), "D2");

    auto books = LayoutLoader::loadStored("Books");
    EXPECT_EQ(books->control("Section4", "Image1").Top(), 302);
    EXPECT_EQ(books->reportFooter().Height(), 615);
    EXPECT_EQ(books->findElement("Label2"), nullptr);
}

TEST(LayoutLoader, RefusesUnsoundFiles) {
    struct Case {
        const char* what;
        QByteArray text;
        const char* mentions;
    };
    const QString dup = R"(, {"name": "CLASS", "type": "label", "left": 0, "top": 400, "width": 10, "height": 10})";
    const QString wide = R"(, {"name": "Wide", "type": "box", "left": 10000, "top": 0, "width": 1281, "height": 10})";
    const QString tall = R"(, {"name": "Tall", "type": "box", "left": 0, "top": 900, "width": 10, "height": 101})";
    const QString type = R"(, {"name": "Odd", "type": "ellipse", "left": 0, "top": 0, "width": 10, "height": 10})";
    const QString typo = R"(, {"name": "Typo", "type": "label", "left": 0, "top": 0, "width": 10, "height": 10, "captoin": "x"})";
    const QString colour = R"(, {"name": "Tint", "type": "box", "left": 0, "top": 0, "width": 10, "height": 10, "fill": "greyish"})";
    const QString noField = R"(, {"name": "Bare", "type": "field", "left": 0, "top": 0, "width": 10, "height": 10})";
    const QString image = R"(, {"name": "Pic", "type": "picture", "left": 0, "top": 0, "width": 10, "height": 10, "image": "images/none.png"})";
    const Case cases[] = {
        {"not JSON", "{ \"name\": ", "JSON"},
        {"unknown section", layoutText({}, R"(, "Section6": {"height": 10})"), "Section6"},
        {"section twice", layoutText({}, R"(, "section1": {"height": 10})"), "twice"},
        {"names equal but for case", layoutText(dup), "CLASS"},
        {"beyond the report width", layoutText(wide), "Wide"},
        {"below its section", layoutText(tall), "Tall"},
        {"unknown kind", layoutText(type), "ellipse"},
        {"unknown property", layoutText(typo), "captoin"},
        {"bad colour", layoutText(colour), "greyish"},
        {"field without a field", layoutText(noField), "Bare"},
        {"missing image", layoutText(image), "none.png"},
        {"missing block", layoutText({}, R"(, "Section2": {"height": 10, "use": "nothing"})"), "nothing"},
        {"change of an element the block lacks",
         layoutText({}, R"(, "Section5": {"height": 1500, "use": "header-portrait", "change": {"kl9": {"top": 1}}})"),
         "kl9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportErrorKind::BadLayout);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.what();
        }
    }
}

TEST(LayoutLoader, BlocksAreMovedAndChanged) {
    const QByteArray text = R"({"name": "Sample", "reportWidth": 15600, "sections": {
        "Section4": {"height": 1500, "use": "header-landscape", "offset": [19, 19],
                     "change": {"IMAGE1": {"left": 6279, "top": 340}, "Label14": {"name": "Bsmalah"},
                                "kl5": {"remove": true}},
                     "elements": [{"name": "Label1", "type": "label", "left": 0, "top": 0, "width": 10, "height": 10}]}}})";
    auto l = parse(text);
    const Section& header = l->Sections("section4");
    EXPECT_EQ(header.Controls("kl1").Left(), 11243 + 19);
    EXPECT_EQ(header.Controls("kl1").Top(), 69 + 19);
    EXPECT_EQ(header.Controls("image1").Left(), 6279);
    EXPECT_EQ(header.Controls("image1").Top(), 340);
    EXPECT_EQ(header.Controls("bsmalah").Caption(), "بسم الله الرحمن الرحيم");
    EXPECT_EQ(header.find("kl5"), nullptr);
    EXPECT_EQ(header.find("Label14"), nullptr);
    // Block elements first, the section's own after them.
    EXPECT_EQ(header.at(header.count() - 1).name(), "Label1");
}

TEST(LayoutLoader, NamesWithoutRegardToCaseAndTypedErrors) {
    auto l = parse(layoutText());
    EXPECT_EQ(&l->Sections("SECTION4").Controls("Class"), &l->control("Section4", "class"));
    EXPECT_EQ(l->control("section1", "namefield").DataField(), "D1");
    try {
        l->control("Section4", "Label1");
        ADD_FAILURE() << "found an element the layout lacks";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportErrorKind::MissingElement);
        EXPECT_TRUE(e.message().contains("Label1"));
    }
    try {
        l->Sections("Section6");
        ADD_FAILURE() << "found a section the layout lacks";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportErrorKind::MissingSection);
    }
    // The runtime refuses what an element or layout does not have.
    EXPECT_THROW(l->control("Section1", "NameField").setCaption("x"), ReportError);
    EXPECT_THROW(l->control("Section4", "class").setPicture({}), ReportError);
    EXPECT_THROW(l->control("Section4", "class").setAlignment(3), ReportError);
    EXPECT_THROW(l->control("Section4", "class").setWidth(-1), ReportError);
    EXPECT_THROW(l->setOrientation(3), ReportError);
    EXPECT_THROW(l->Sections("Section2").setHeight(-5), ReportError);
}

TEST(LayoutLoader, OneLongLivedInstancePerName) {
    resetLayouts();
    ReportLayout& a = layout("StudentsNames");
    a.control("Section4", "Class").setCaption("الشعبة 3");
    ReportLayout& b = layout("studentsnames");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.control("Section4", "class").Caption(), "الشعبة 3");
    EXPECT_THROW(layout("NoSuchLayout"), ReportError);
    resetLayouts();
    EXPECT_EQ(layout("StudentsNames").control("Section4", "class").Caption(), "الصف:");
    resetLayouts();
}
