// The layout files: every stored layout loads; unsound files are refused
// with the fault named; names are found without regard to case.
#include "platform/report/LayoutLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora::report;

namespace {

// A small sound layout; `extra` is spliced into Section4's element list.
QByteArray layoutText(const QString& extra = {}, const QString& sections = {}) {
    // Callers supply their own leading comma: %1 follows directly on Image1 and %2 on the closing
    // brace of Section1, so empty arguments leave sound JSON. The two-argument arg() fills both
    // places in one pass, so a percent sign in the spliced text is not taken for a place marker.
    // The cases below are measured against this sample's width of 11280 and Section4's height of
    // 1000.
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

// The sample layout with layout-level `styles` and one element of `style`.
QByteArray styled(const QString& styles, const QString& style) {
    // The spliced element has no type of its own, so its kind has to come from the style it names.
    QByteArray text = layoutText(QStringLiteral(R"(, {"name": "S", "style": "%1", "left": 0, "top": 0, "width": 10, "height": 10})")
                                     .arg(style));
    // `styles` is the inside of the object, without its braces. replace() changes every match,
    // which works because the quoted key "reportWidth" stands once in the sample text.
    return text.replace("\"reportWidth\"", QStringLiteral("\"styles\": {%1}, \"reportWidth\"").arg(styles).toUtf8());
}

// The sample layout with one repeated label.
QByteArray repeated(const QString& repeat, const QString& more = {}, const QString& name = QStringLiteral("Cell{i}")) {
    // The element is written without a left, as that comes from `repeat`. `more` brings its own
    // leading comma. The {i} in the name is no place marker to arg(), so it reaches the loader
    // untouched.
    return layoutText(QStringLiteral(R"(, {"repeat": %1, "name": "%2", "type": "label", "top": 400, "width": 10, "height": 10%3})")
                          .arg(repeat, name, more));
}

std::unique_ptr<ReportLayout> parse(const QByteArray& text) {
    // The last argument is the folder where "use" finds its blocks. Tests through this helper
    // therefore see the real stored blocks, such as header-portrait and header-landscape; a test
    // that needs a block of its own calls LayoutLoader::parse with another folder.
    return LayoutLoader::parse(text, QStringLiteral("Sample.json"), LayoutLoader::storedFolder());
}

} // namespace

// The loop runs over whatever storedLayoutNames() returns, so a new layout is tested without an
// edit here, provided it carries the school header.
TEST(LayoutLoader, LoadsEveryStoredLayout) {
    const QStringList names = storedLayoutNames();
    // A new layout without the school header has to be added to this list, or the check for kl1 to
    // kl5 and the logo at the end of the loop fails for it.
    const QStringList noSchoolHeader = {"LabelPCus", "LabelNames", "LabelP"};
    // Guards against an empty or shortened list, with which the loop below would pass having
    // tested little or nothing.
    for (const char* expected : {"StudentsNames", "Quran1", "Books", "General", "LabelPCus", "LabelNames", "LabelP"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        std::unique_ptr<ReportLayout> l;
        // The ASSERT form leaves the test when loading throws, so `l` is never null in the lines
        // below. The layouts after the failing one are then not tried.
        ASSERT_NO_THROW(l = LayoutLoader::loadStored(n));
        EXPECT_EQ(l->name(), n);
        EXPECT_EQ(l->caption(), "Velmora");
        // Every list layout carries the header block that the header step
        // fills; the logo is image1, or logo in the two configurable marks
        // layouts. The sticker and name-list layouts carry no school header.
        if (noSchoolHeader.contains(n)) {
            // findElement() takes no section and gives null for a name it lacks, so it can prove
            // absence from the whole layout; control() would throw instead.
            for (const char* e : {"kl1", "kl2", "kl3", "kl4", "kl5", "image1"})
                EXPECT_EQ(l->findElement(QString::fromLatin1(e)), nullptr) << e;
            continue;
        }
        // The prefix matches both aa_custum_report and aa_custum_report_h.
        const bool configurable = n.startsWith(QLatin1String("aa_custum_report"));
        // control() throws when the section or the name is missing, so not throwing is itself the
        // proof that the element is there, and in Section4.
        for (const char* e : {"kl1", "kl2", "kl3", "kl4", "kl5", "Class", configurable ? "logo" : "image1"})
            EXPECT_NO_THROW(l->control("Section4", QString::fromLatin1(e))) << e;
    }
}

// Pins single values of the stored files themselves, so a deliberate edit to one of these layouts
// has to change the number or caption here too.
TEST(LayoutLoader, StoredValuesOfTheListLayouts) {
    auto names = LayoutLoader::loadStored("StudentsNames");
    EXPECT_EQ(names->reportWidth(), 11280);
    EXPECT_EQ(names->reportHeader().Height(), 1470);
    EXPECT_EQ(names->pageFooter().Height(), 6);
    EXPECT_EQ(names->reportFooter().Height(), 0);
    // Label2 is present but hidden: control() would throw if it were missing, so this line checks
    // both.
    EXPECT_FALSE(names->control("Section4", "Label2").Visible());
    EXPECT_EQ(names->control("Section4", "kl2").Caption(), "وزارة التربية والتعليم");
    EXPECT_EQ(names->control("Section4", "Label1").Alignment(), AlignRightCode);
    // Has to be an ASSERT, because the next line dereferences the picture.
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
    // Books has no Label2 at all, unlike StudentsNames, where it exists and is hidden.
    EXPECT_EQ(books->findElement("Label2"), nullptr);
}

// Each case breaks the sound sample in one way and names a piece of text the error must contain,
// so a file refused for some other reason does not pass as the expected refusal.
TEST(LayoutLoader, RefusesUnsoundFiles) {
    struct Case {
        const char* what;
        QByteArray text;
        const char* mentions;
    };
    // Differs only in case from the sample's "class" in the same section. At top 400 and 10 high
    // it fits, so the name is the only fault.
    const QString dup = R"(, {"name": "CLASS", "type": "label", "left": 0, "top": 400, "width": 10, "height": 10})";
    // 10000 + 1281 = 11281, one past the report width of 11280.
    const QString wide = R"(, {"name": "Wide", "type": "box", "left": 10000, "top": 0, "width": 1281, "height": 10})";
    // 900 + 101 = 1001, one past Section4's height of 1000.
    const QString tall = R"(, {"name": "Tall", "type": "box", "left": 0, "top": 900, "width": 10, "height": 101})";
    const QString type = R"(, {"name": "Odd", "type": "ellipse", "left": 0, "top": 0, "width": 10, "height": 10})";
    const QString typo = R"(, {"name": "Typo", "type": "label", "left": 0, "top": 0, "width": 10, "height": 10, "captoin": "x"})";
    const QString colour = R"(, {"name": "Tint", "type": "box", "left": 0, "top": 0, "width": 10, "height": 10, "fill": "greyish"})";
    const QString noField = R"(, {"name": "Bare", "type": "field", "left": 0, "top": 0, "width": 10, "height": 10})";
    const QString image = R"(, {"name": "Pic", "type": "picture", "left": 0, "top": 0, "width": 10, "height": 10, "image": "images/none.png"})";
    // In the last case, two lefts counted from start 0 expand to Image0 and Image1, and the second
    // meets the sample's own Image1. The "each" case gives one caption for two lefts.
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
        {"bad vertical alignment",
         layoutText(R"(, {"name": "Low", "type": "label", "left": 0, "top": 0, "width": 10, "height": 10, "valign": "middle"})"),
         "valign"},
        {"field without a field", layoutText(noField), "Bare"},
        {"missing image", layoutText(image), "none.png"},
        {"missing block", layoutText({}, R"(, "Section2": {"height": 10, "use": "nothing"})"), "nothing"},
        {"change of an element the block lacks",
         layoutText({}, R"(, "Section5": {"height": 1500, "use": "header-portrait", "change": {"kl9": {"top": 1}}})"),
         "kl9"},
        // Styles and repeats.
        {"unknown style", layoutText(R"(, {"name": "S", "style": "nosuch", "left": 0, "top": 0, "width": 10, "height": 10})"),
         "nosuch"},
        {"style that is not an object", styled(R"("cell": 5)", "cell"), "cell"},
        {"style holding a name", styled(R"("cell": {"type": "box", "name": "X"})", "cell"), "name"},
        {"repeat with no lefts, tops or count", repeated(R"({"start": 1})"), "exactly one"},
        {"repeat with both lefts and count", repeated(R"({"lefts": [0], "count": 2, "step": 10})"), "exactly one"},
        {"repeat with an empty list", repeated(R"({"lefts": []})"), "empty"},
        {"repeat with a count below one", repeated(R"({"count": 0, "left": 0, "step": 10})"), "count"},
        {"count without a step", repeated(R"({"count": 3, "left": 0})"), "step"},
        {"name without the index", repeated(R"({"lefts": [0, 20]})", {}, "Cell"), "{i}"},
        {"each of the wrong length", repeated(R"({"lefts": [0, 20]})", R"(, "each": {"caption": ["a"]})"), "caption"},
        {"expanded name clashing with another element", repeated(R"({"lefts": [0, 20], "start": 0})", {}, "Image{i}"),
         "Image1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The result is dropped on purpose: the next line is reached only when the loader
            // accepted the text.
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportErrorKind::BadLayout);
            // contains() minds case here, so "JSON" in the first case is not met by the file name
            // Sample.json, should the message carry it.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.what();
        }
    }
}

// Follows a block through its steps: its elements are shifted by the offset, then "change"
// overrides, renames or removes them by name, found without regard to case.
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
    // The changed position is final: 6279 and 340 stand as written, without the offset of 19 that
    // kl1 received, because changes are applied after the move.
    EXPECT_EQ(header.Controls("image1").Left(), 6279);
    EXPECT_EQ(header.Controls("image1").Top(), 340);
    // The caption comes from the block's Label14, as the change gave only a new name. Below, the
    // old name has to be gone.
    EXPECT_EQ(header.Controls("bsmalah").Caption(), "بسم الله الرحمن الرحيم");
    EXPECT_EQ(header.find("kl5"), nullptr);
    EXPECT_EQ(header.find("Label14"), nullptr);
    // Block elements first, the section's own after them.
    EXPECT_EQ(header.at(header.count() - 1).name(), "Label1");
}

// Styles and repeats expand at load into ordinary elements: a style beneath
// the element's own properties (a font merged key by key), a block's styles
// before the layout's, lists of lefts in the order written, a first left and
// a (negative) step, per-index values and the index in names, captions and
// data fields.
TEST(LayoutLoader, StylesAndRepeatsExpandIntoElements) {
    // Stands in for the stored folder, so the test has a block with styles of its own. The loader
    // looks for "use": "grid" in blocks/grid.json beneath it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir("blocks");
    QFile block(dir.filePath("blocks/grid.json"));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    // The block defines "head" but not "rule", while the layout defines both; this is what tells
    // the two style lookups apart further down.
    block.write(R"({"styles": {"head": {"type": "label", "font": {"size": 14}, "align": "right"}},
      "elements": [
        {"name": "BlockHead", "style": "head", "left": 100, "top": 0, "width": 500, "height": 300},
        {"repeat": {"tops": [0, 300]}, "name": "Rule{i}", "style": "rule", "left": 0, "width": 900}
      ]})");
    // Closing flushes the block to disk before the loader reads it.
    block.close();
    const QByteArray text = R"({"name": "Sample", "reportWidth": 15600,
      "styles": {
        "head": {"type": "label", "font": {"family": "Al Murn Cool", "size": 11.25, "weight": 500}, "align": "center", "height": 330},
        "grey": {"type": "box", "fill": "shaded"},
        "rule": {"type": "line", "height": 0, "dotted": true},
        "solid": {"dotted": false, "color": "#FF0000", "height": 50},
        "day": {"type": "field", "font": {"family": "Al Murn Cool-Free", "size": 9.75}}
      },
      "sections": {
        "Section4": {"height": 1500, "use": "grid", "offset": [10, 5],
                     "change": {"Rule2": {"style": "solid", "height": 20}}},
        "Section2": {"height": 800, "elements": [
          {"repeat": {"lefts": [11655, 11310, 10965]}, "name": "P1_{i}", "style": "grey", "top": 405, "width": 345, "height": 300},
          {"repeat": {"left": 9888, "step": -378, "count": 3, "start": 0}, "name": "W1N{i}", "style": "head", "top": 100,
           "width": 375, "font": {"size": 9.75}, "each": {"caption": ["أ", "ب", "ج"], "align": ["left", "right", "center"]}},
          {"name": "Title", "style": "head", "caption": "اليوم {i}", "left": 0, "top": 0, "width": 3000, "height": 400, "align": "left"}
        ]},
        "Section1": {"height": 300, "elements": [
          {"repeat": {"count": 2, "left": 5000, "step": 500}, "name": "Day{i}", "style": "day", "field": "d{i}", "top": 0, "width": 480, "height": 300}
        ]}
      }})";
    // Declared outside the try so the checks after it can use it; FAIL() in the catch leaves the
    // test, so it is not null there.
    std::unique_ptr<ReportLayout> l;
    try {
        l = LayoutLoader::parse(text, "Sample.json", dir.path());
    } catch (const ReportError& e) {
        FAIL() << e.what();
    }

    const Section& head = l->pageHeader();
    // Three P1_ boxes, three W1N labels and Title: the repeat entries themselves leave no element
    // behind.
    ASSERT_EQ(head.count(), 7);
    const char* boxes[] = {"P1_1", "P1_2", "P1_3"};
    // In the order written, not sorted. With no "start" the index begins at 1, so P1_1 is at 11655
    // and P1_3 at 10965.
    const double lefts[] = {11655, 11310, 10965};
    for (int i = 0; i < 3; ++i) {
        // Fetched by position, which also checks that expanded elements keep the place of their
        // repeat in the list.
        const Element& e = head.at(i);
        EXPECT_EQ(e.name(), boxes[i]);
        EXPECT_EQ(e.kind(), ElementKind::Box);
        EXPECT_EQ(e.rect(), QRectF(lefts[i], 405, 345, 300));
        EXPECT_EQ(e.BackColor(), shadedColor());
    }
    const char* captions[] = {"أ", "ب", "ج"};
    const int aligns[] = {AlignLeftCode, AlignRightCode, AlignCenterCode};
    for (int i = 0; i < 3; ++i) {
        const Element& e = head.Controls(QStringLiteral("w1n%1").arg(i)); // found without regard to case
        // The lefts are 9888, 9510 and 9132 for W1N0 to W1N2. The height of 330 comes from the
        // style, as the element gives none.
        EXPECT_EQ(e.rect(), QRectF(9888 - 378 * i, 100, 375, 330)) << i;
        EXPECT_EQ(e.Caption(), QString::fromUtf8(captions[i]));
        // The per-index value wins over the style's "center".
        EXPECT_EQ(e.Alignment(), aligns[i]);
        EXPECT_EQ(e.font().family, "Al Murn Cool"); // the style's family, the element's size
        EXPECT_EQ(e.font().points, 9.75);
        EXPECT_EQ(e.font().weight, 500);
    }
    const Element& title = head.Controls("Title");
    EXPECT_EQ(title.Alignment(), AlignLeftCode);  // the element's own over the style's
    EXPECT_EQ(title.Height(), 400);
    EXPECT_EQ(title.Caption(), "اليوم {i}");      // only repeats replace the index
    EXPECT_EQ(title.font().points, 11.25);

    EXPECT_EQ(l->control("Section1", "Day1").DataField(), "d1");
    EXPECT_EQ(l->control("Section1", "Day2").DataField(), "d2");
    // 5000 + 1 * 500: the first copy stands at the given left, and the step counts from there.
    EXPECT_EQ(l->control("Section1", "Day2").Left(), 5500);
    EXPECT_EQ(l->control("Section1", "Day2").font().family, "Al Murn Cool-Free");

    // In a block: its own style of a name before the layout's, a layout style
    // where the block has none; moved by the offset, then changed.
    const Element& blockHead = l->control("Section4", "BlockHead");
    EXPECT_EQ(blockHead.font().points, 14);
    EXPECT_EQ(blockHead.Alignment(), AlignRightCode);
    EXPECT_EQ(blockHead.font().family, "Arial"); // not the layout's style of that name
    // The offset is x, then y: 100 + 10 and 0 + 5.
    EXPECT_EQ(blockHead.rect(), QRectF(110, 5, 500, 300));
    const Element& rule1 = l->control("Section4", "Rule1");
    EXPECT_EQ(rule1.kind(), ElementKind::Line);
    EXPECT_TRUE(rule1.dotted());
    EXPECT_EQ(rule1.rect(), QRectF(10, 5, 900, 0));
    const Element& rule2 = l->control("Section4", "Rule2");
    // The style "solid" has no type, so the element stays a line: a style named in a change is
    // laid over what the element already has and does not replace it.
    EXPECT_EQ(rule2.kind(), ElementKind::Line);
    EXPECT_FALSE(rule2.dotted());
    EXPECT_EQ(rule2.foreColor(), QColor(Qt::red));
    // The second top of the block is 300, moved by 5 to 305; the changed height of 20 is taken as
    // it is.
    EXPECT_EQ(rule2.rect(), QRectF(10, 305, 900, 20)); // the change's own height over its style's
}

TEST(LayoutLoader, NamesWithoutRegardToCaseAndTypedErrors) {
    auto l = parse(layoutText());
    // Compares addresses, so both ways of asking must reach the same element and not merely an
    // equal one.
    EXPECT_EQ(&l->Sections("SECTION4").Controls("Class"), &l->control("Section4", "class"));
    EXPECT_EQ(l->control("section1", "namefield").DataField(), "D1");
    // A try block instead of EXPECT_THROW, because the kind and the message of the error are
    // checked as well.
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
    // "class" is a label, and only the kinds that hold a picture may be given one.
    EXPECT_THROW(l->control("Section4", "class").setPicture({}), ReportError);
    EXPECT_THROW(l->control("Section4", "class").setAlignment(3), ReportError);
    EXPECT_THROW(l->control("Section4", "class").setWidth(-1), ReportError);
    EXPECT_THROW(l->setOrientation(3), ReportError);
    EXPECT_THROW(l->Sections("Section2").setHeight(-5), ReportError);
}

TEST(LayoutLoader, OneLongLivedInstancePerName) {
    // layout() hands out instances that outlive a test, so changes made by earlier tests have to
    // be cleared first.
    resetLayouts();
    ReportLayout& a = layout("StudentsNames");
    // Serves as a mark: seen again through `b`, it shows that the second call did not load the
    // file anew.
    a.control("Section4", "Class").setCaption("الشعبة 3");
    ReportLayout& b = layout("studentsnames");
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.control("Section4", "class").Caption(), "الشعبة 3");
    EXPECT_THROW(layout("NoSuchLayout"), ReportError);
    resetLayouts();
    // Asks for the layout again instead of using `a` or `b`, which belong to the time before the
    // reset. The stored caption is back, so a reset discards changes made at run time.
    EXPECT_EQ(layout("StudentsNames").control("Section4", "class").Caption(), "الصف:");
}
