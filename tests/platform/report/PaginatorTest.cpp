// Pagination: where each band lands on which page.
#include "ReportTestData.h"

#include "platform/report/Document.h"
#include "platform/report/LayoutLoader.h"

#include <QDebug>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using namespace velmora::report;

namespace {

// A4 portrait is 16838 twips high; with margins of 200 the printable height is
// 16438. Report header 1000, page header 500, page footer 438, detail 500:
// page 1 holds (16438 - 1000 - 500 - 438) / 500 = 29 rows, later pages 31.
std::unique_ptr<ReportLayout> bands(double reportFooter) {
    const QByteArray text = QStringLiteral(R"({"name": "Bands", "reportWidth": 11000, "margins": 200, "sections": {
      "Section4": {"height": 1000, "elements": [{"name": "RH", "type": "label", "left": 0, "top": 0, "width": 100, "height": 100, "caption": "rh"}]},
      "Section2": {"height": 500, "elements": [{"name": "PH", "type": "label", "left": 0, "top": 0, "width": 100, "height": 100, "caption": "ph"}]},
      "Section1": {"height": 500, "elements": [{"name": "Row", "type": "field", "left": 0, "top": 0, "width": 100, "height": 100, "field": "D0"},
                                               {"name": "Cell", "type": "box", "left": 0, "top": 0, "width": 100, "height": 500}]},
      "Section3": {"height": 438, "elements": [{"name": "PF", "type": "label", "left": 0, "top": 0, "width": 100, "height": 100, "caption": "pf"}]}%1
    }})").arg(reportFooter > 0 ? QStringLiteral(R"(,
      "Section5": {"height": %1, "elements": [{"name": "RF", "type": "label", "left": 0, "top": 0, "width": 100, "height": 100, "caption": "rf"}]})").arg(reportFooter) : QString()).toUtf8();
    return LayoutLoader::parse(text, "Bands.json", LayoutLoader::storedFolder());
}

// The element names of one page's texts, in drawing order, and their tops.
QStringList names(const Page& page) {
    QStringList out;
    for (const DrawOp& op : page.ops)
        if (op.kind == OpKind::Text) out << op.element;
    return out;
}

double topOf(const Page& page, const QString& element) {
    for (const DrawOp& op : page.ops)
        if (op.element == element) return op.rect.top();
    return -1;
}

int rowsOn(const Page& page) { return names(page).count("Row"); }

} // namespace

TEST(Paginator, BandsOnPages) {
    struct Case {
        const char* what;
        int rows;
        double reportFooter;
        QVector<int> rowsPerPage;
        int footerPage; // page of the report footer (-1: none)
    };
    const Case cases[] = {
        {"no rows", 0, 800, {0}, 0},
        {"one row", 1, 800, {1}, 0},
        {"report footer fits after the rows", 20, 800, {20}, 0},
        {"exactly one full page, no report footer", 29, 0, {29}, -1},
        {"one row more than a page", 30, 0, {29, 1}, -1},
        {"exactly one full page: the report footer moves", 29, 800, {29, 0}, 1},
        {"one row more: the footer follows it", 30, 800, {29, 1}, 1},
        {"three pages", 29 + 31 + 5, 800, {29, 31, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layout = bands(c.reportFooter);
        const ReportDocument doc = paginate(*layout, test::classRows(c.rows).get());
        ASSERT_EQ(doc.pageCount(), c.rowsPerPage.size());
        for (int p = 0; p < doc.pageCount(); ++p) {
            SCOPED_TRACE(p);
            const QStringList n = names(doc.pages[p]);
            EXPECT_EQ(rowsOn(doc.pages[p]), c.rowsPerPage[p]);
            EXPECT_EQ(n.count("RH"), p == 0 ? 1 : 0);
            EXPECT_EQ(n.count("PH"), 1);
            EXPECT_EQ(n.count("PF"), 1);
            EXPECT_EQ(n.count("RF"), p == c.footerPage ? 1 : 0);
            // The page footer stands at the foot of the page, below all else.
            EXPECT_EQ(topOf(doc.pages[p], "PF"), 16838 - 200 - 438);
            EXPECT_EQ(topOf(doc.pages[p], "PH"), p == 0 ? 1200 : 200);
        }
    }
}

TEST(Paginator, RowsInOrderWithTheirValues) {
    auto layout = bands(800);
    auto rows = test::classRows(31);
    const ReportDocument doc = paginate(*layout, rows.get());
    QStringList serials;
    for (const Page& page : doc.pages)
        for (const DrawOp& op : page.ops)
            if (op.element == "Row") serials << op.text;
    ASSERT_EQ(serials.size(), 31);
    EXPECT_EQ(serials.first(), "01");
    EXPECT_EQ(serials.last(), "31");
    // Row 1 directly below the page header of page 1; the report footer right
    // after the last row of page 2.
    EXPECT_EQ(topOf(doc.pages[0], "Row"), 1700);
    EXPECT_EQ(topOf(doc.pages[1], "RF"), 200 + 500 + 2 * 500);
}

TEST(Paginator, FieldsWithoutRegardToCaseAndMissingFieldsEmpty) {
    auto layout = bands(0);
    auto rows = test::classRows(2);
    layout->control("Section1", "Row").setDataField("D1");
    ReportDocument doc = paginate(*layout, rows.get());
    QStringList texts;
    for (const DrawOp& op : doc.pages[0].ops)
        if (op.element == "Row") texts << op.text;
    EXPECT_EQ(texts, QStringList({test::studentName(0), test::studentName(1)}));

    layout->control("Section1", "Row").setDataField("D7"); // a track roster has no d7 here
    doc = paginate(*layout, rows.get());
    EXPECT_EQ(names(doc.pages[0]).count("Row"), 0); // nothing printed, no error
    EXPECT_EQ(doc.pages[0].ops.size(), 3 /*rh ph pf*/ + 2 /*cells*/);
}

TEST(Paginator, HiddenElementsAndOrientation) {
    auto layout = bands(0);
    layout->control("Section2", "PH").setVisible(false);
    layout->setOrientation(LandscapeCode);
    const ReportDocument doc = paginate(*layout, test::classRows(25).get());
    EXPECT_EQ(doc.paperSize, QSizeF(16838, 11906));
    // 11906 - 400 - 1000 - 500 - 438 = 9568: 19 rows on page 1.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(rowsOn(doc.pages[0]), 19);
    EXPECT_FALSE(names(doc.pages[0]).contains("PH"));
}

TEST(Paginator, SnapshotKeepsWhatWasShown) {
    auto layout = bands(0);
    auto rows = test::classRows(3);
    layout->setDataSource(rows);
    const ReportDocument before = layout->snapshot();
    rows->clear();
    layout->control("Section4", "RH").setCaption("changed");
    EXPECT_EQ(rowsOn(before.pages[0]), 3);
    for (const DrawOp& op : before.pages[0].ops) {
        if (op.element == "RH") {
            EXPECT_EQ(op.text, "rh");
        }
    }
    EXPECT_EQ(rowsOn(layout->snapshot().pages[0]), 0);
}

// The four list sheets with a class of 60 (two pages): one detail band per
// student, the report header once, the report footer of Books and General
// once and right after the last row, the rows of the roster bound by name.
TEST(Paginator, StoredListLayoutsWithAClass) {
    struct Case {
        const char* layout;
        bool reportFooter;
    };
    const Case cases[] = {{"StudentsNames", false}, {"Quran1", false}, {"Books", true}, {"General", true}};
    auto rows = test::classRows(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto layout = LayoutLoader::loadStored(QString::fromLatin1(c.layout));
        const ReportDocument doc = paginate(*layout, rows.get());
        ASSERT_GE(doc.pageCount(), 2);
        QStringList names;
        int headers = 0, footers = 0;
        double lastRowBottom = -1, footerTop = -1;
        int lastRowPage = -1, footerPage = -1;
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const DrawOp& op : doc.pages[p].ops) {
                if (op.element == "NameField") {
                    names << op.text;
                    lastRowBottom = op.rect.top() - layout->control("Section1", "NameField").Top() +
                                    layout->detail().Height();
                    lastRowPage = p;
                }
                if (op.element.compare("kl1", Qt::CaseInsensitive) == 0) ++headers;
                if (op.section == "Section5" && op.kind == OpKind::Text) {
                    ++footers;
                    if (footerTop < 0 || op.rect.top() < footerTop) footerTop = op.rect.top();
                    footerPage = p;
                }
            }
        ASSERT_EQ(names.size(), 60);
        EXPECT_EQ(names.first(), test::studentName(0));
        EXPECT_EQ(names.last(), test::studentName(59));
        EXPECT_EQ(headers, 1);
        // The footer's two captions ("الاسم", "التوقيع"), once, below the last row.
        EXPECT_EQ(footers, c.reportFooter ? 2 : 0);
        if (c.reportFooter) {
            EXPECT_EQ(footerPage, lastRowPage);
            EXPECT_GE(footerTop, lastRowBottom);
            EXPECT_LT(footerTop, lastRowBottom + layout->reportFooter().Height());
        }
    }
}

// Quran1's first mark column shows d2 while Text2 is visible; hidden, or
// bound to a roster without d2 (a track class), it stays blank.
TEST(Paginator, Quran1FirstMarkColumn) {
    auto layout = LayoutLoader::loadStored("Quran1");
    auto phones = test::classRows(2);
    auto texts = [&](const db::RowData* rows) {
        QStringList out;
        const ReportDocument doc = paginate(*layout, rows);
        for (const DrawOp& op : doc.pages[0].ops)
            if (op.element == "Text2") out << op.text;
        return out;
    };
    EXPECT_EQ(texts(phones.get()), QStringList({"0", "0"}));

    auto track = std::make_shared<db::RowSet>();
    for (const char* f : {"d0", "d1", "d3", "d7"}) track->appendField(QString::fromLatin1(f));
    track->open();
    track->appendRow({"01", test::studentName(0), "1100000000", "الأول الثانوي مسار 1"});
    EXPECT_EQ(texts(track.get()), QStringList());

    layout->control("Section1", "Text2").setVisible(false);
    EXPECT_EQ(texts(phones.get()), QStringList());
}

// What the paginator works out from a section (painting order, the lines
// and room of each text, the band's width) is kept for the next pages: a
// change to the elements between two paginations must show on the second
// just as on a layout paginated afresh.
TEST(Paginator, ElementsChangedBetweenPaginations) {
    const QByteArray text = QByteArrayLiteral(R"({"name": "Kept", "reportWidth": 6000, "margins": 200, "sections": {
      "Section4": {"height": 1500, "elements": [
        {"name": "Frame", "type": "box", "left": 0, "top": 0, "width": 5000, "height": 1200},
        {"name": "Rule", "type": "line", "left": 0, "top": 650, "width": 5000, "height": 0},
        {"name": "Over", "type": "label", "caption": "over", "left": 100, "top": 100, "width": 3000, "height": 300},
        {"name": "Under", "type": "label", "caption": "under", "border": true, "left": 100, "top": 300, "width": 3000, "height": 300},
        {"name": "Inner", "type": "label", "caption": "", "left": 100, "top": 450, "width": 3000, "height": 100},
        {"name": "Side", "type": "label", "caption": "side", "align": "right", "left": 3200, "top": 100, "width": 1500, "height": 300},
        {"name": "Half", "type": "line", "left": 3200, "top": 450, "width": 400, "height": 0}]},
      "Section1": {"height": 300, "elements": [{"name": "Cell", "type": "field", "field": "D1", "left": 0, "top": 0, "width": 4000, "height": 300}]}
    }})");
    struct Change {
        const char* what;
        std::function<void(ReportLayout&)> apply;
    };
    const auto header = [](ReportLayout& l, const char* name) -> Element& { return l.control("Section4", name); };
    const Change changes[] = {
        {"a label given a caption cuts the room of the one it stands in",
         [&](ReportLayout& l) { header(l, "Inner").setCaption("inner"); }},
        {"a caption on two lines reaches down into the room under it",
         [&](ReportLayout& l) { header(l, "Over").setCaption("one\r\ntwo"); }},
        {"a label moved", [&](ReportLayout& l) { header(l, "Under").setTop(700); }},
        {"a label widened past the report", [&](ReportLayout& l) { header(l, "Side").setWidth(5000); }},
        {"a rule hidden", [&](ReportLayout& l) { header(l, "Rule").setVisible(false); }},
        {"a rule moved", [&](ReportLayout& l) { header(l, "Rule").setTop(200); }},
        {"a label aligned otherwise", [&](ReportLayout& l) { header(l, "Side").setAlignment(AlignLeftCode); }},
    };
    const auto ops = [](const ReportDocument& doc) {
        QString out;
        for (const Page& page : doc.pages)
            for (const DrawOp& op : page.ops)
                QDebug(&out) << op.element << int(op.kind) << op.rect << op.band << op.lines << op.room << op.text << "\n";
        return out.toStdString();
    };
    auto rows = test::classRows(3);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        auto kept = LayoutLoader::parse(text, "Kept.json", LayoutLoader::storedFolder());
        const std::string first = ops(paginate(*kept, rows.get()));
        c.apply(*kept);
        auto fresh = LayoutLoader::parse(text, "Kept.json", LayoutLoader::storedFolder());
        c.apply(*fresh);
        const std::string expected = ops(paginate(*fresh, rows.get()));
        EXPECT_NE(expected, first); // the change shows on the page
        EXPECT_EQ(ops(paginate(*kept, rows.get())), expected);
    }
}
