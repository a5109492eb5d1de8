// Painting: alignment under right-to-left text, recorded and in pixels.
#include "platform/db/Recordset.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using namespace velmora::report;

namespace {

std::unique_ptr<ReportLayout> oneLabel(const QString& align, bool rtl) {
    const QByteArray text = QStringLiteral(R"({"name": "One", "reportWidth": 11000, "margins": 0, "sections": {
      "Section4": {"height": 1000, "elements": [
        {"name": "Text", "type": "label", "left": 1000, "top": 100, "width": 6000, "height": 500,
         "caption": "المعلم:", "align": "%1", "rtl": %2, "font": {"family": "Al Murn Cool", "size": 12}}]}}})")
                                .arg(align, rtl ? "true" : "false")
                                .toUtf8();
    return LayoutLoader::parse(text, "One.json", LayoutLoader::storedFolder());
}

// Horizontal extent, in twips from the paper's left edge, of the dark pixels
// of an image of a page rendered at 1440 / 15 = 96 dpi.
std::pair<double, double> inkSpan(const QImage& img) {
    int lo = img.width(), hi = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo * 15.0, (hi + 1) * 15.0};
}

} // namespace

TEST(Painter, AlignmentStaysAbsoluteUnderRightToLeft) {
    struct Case {
        const char* align;
        bool rtl;
        int flag;
    };
    const Case cases[] = {{"right", true, Qt::AlignRight},  {"right", false, Qt::AlignRight},
                          {"left", true, Qt::AlignLeft},    {"left", false, Qt::AlignLeft},
                          {"center", true, Qt::AlignHCenter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.align) + (c.rtl ? " rtl" : " ltr"));
        auto layout = oneLabel(c.align, c.rtl);
        const ReportDocument doc = layout->snapshot();

        RecordingPainter rec;
        paintDocument(doc, rec);
        const TextRun* run = rec.textOf("text");
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->flags & Qt::AlignAbsolute);
        EXPECT_EQ(run->flags & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify), c.flag);
        EXPECT_EQ(run->direction, c.rtl ? Qt::RightToLeft : Qt::LeftToRight);

        // The pixels agree, with the application laid out right to left.
        ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        const auto [lo, hi] = inkSpan(renderPageImage(doc, 0, 96));
        ASSERT_LT(lo, hi);
        const double mid = (lo + hi) / 2;
        if (c.flag == Qt::AlignRight) {
            EXPECT_NEAR(hi, 7000, 60);
        }
        if (c.flag == Qt::AlignLeft) {
            EXPECT_NEAR(lo, 1000, 60);
        }
        if (c.flag == Qt::AlignHCenter) {
            EXPECT_NEAR(mid, 4000, 60);
        }
    }
}

TEST(Painter, LineBreaksAndZoomedPictures) {
    auto layout = oneLabel("right", true);
    layout->control("Section4", "Text").setCaption("السطر الأول\r\nالسطر الثاني\rالثالث");
    RecordingPainter rec;
    paintDocument(layout->snapshot(), rec);
    EXPECT_EQ(rec.textOf("Text")->text, "السطر الأول\nالسطر الثاني\nالثالث");

    // A 100 x 64 picture in a 2835 x 1065 frame: height fills, width centred.
    const QRectF r = zoomedRect(QRectF(4101, 359, 2835, 1065), QSizeF(100, 64));
    EXPECT_DOUBLE_EQ(r.height(), 1065);
    EXPECT_DOUBLE_EQ(r.width(), 1065 * 100.0 / 64);
    EXPECT_DOUBLE_EQ(r.center().x(), 4101 + 2835 / 2.0);
}

TEST(Painter, TurnedLabelReadsUpTheColumn) {
    const QByteArray text = QStringLiteral(R"({"name": "Turned", "reportWidth": 11000, "margins": 0, "sections": {
      "Section4": {"height": 2000, "elements": [
        {"name": "Heading", "type": "label", "left": 1000, "top": 100, "width": 300, "height": 1080,
         "caption": "المجموع الكلي", "align": "center", "rotate": 90, "font": {"family": "Al Murn Cool", "size": 9.75}}]}}})")
                                .toUtf8();
    auto layout = LayoutLoader::parse(text, "Turned.json", LayoutLoader::storedFolder());
    const QImage img = renderPageImage(layout->snapshot(), 0, 192);
    QRect ink;
    for (int y = 0; y < img.height() / 4; ++y)
        for (int x = 0; x < img.width() / 4; ++x)
            if (qGray(img.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    ASSERT_TRUE(ink.isValid());
    const double k = 192.0 / 1440.0;
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_TRUE(QRectF(1000 * k, 100 * k, 300 * k, 1080 * k).toAlignedRect().adjusted(-1, -1, 1, 1).contains(ink));
}

// A value with a line break in a box one line high (a name typed with Enter)
// prints on one line inside its row, never over the rows above and below.
TEST(Painter, LineBreakInOneLineBoxStaysInItsRow) {
    const QByteArray text = QStringLiteral(R"({"name": "Rows", "reportWidth": 11000, "margins": 0, "sections": {
      "Section1": {"height": 345, "elements": [
        {"name": "Name", "type": "field", "left": 1000, "top": 30, "width": 4605, "height": 285, "field": "d1",
         "align": "right", "font": {"family": "Al Murn Cool", "size": 11.25}}]}}})")
                                .toUtf8();
    auto layout = LayoutLoader::parse(text, "Rows.json", LayoutLoader::storedFolder());
    const QString first = "محمد بن أحمد";
    const QString second = "الثاني";
    const double k = 192.0 / 1440.0;
    // Ink of the one row in the middle of three, and the ink of its name alone.
    auto middleRow = [&](const QString& name) {
        auto rows = std::make_shared<velmora::db::RowSet>();
        rows->appendField("d1");
        rows->open();
        for (const QString& v : {QString(), name, QString()}) rows->appendRow({v});
        layout->setDataSource(rows);
        const QImage img = renderPageImage(layout->snapshot(), 0, 192);
        QRect ink;
        for (int y = 0; y < int(3 * 345 * k) + 40; ++y)
            for (int x = 0; x < int(7000 * k); ++x)
                if (qGray(img.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect oneLine = middleRow(first + " " + second);
    ASSERT_TRUE(oneLine.isValid());
    const QRect row = QRectF(1000 * k, (345 + 30) * k, 4605 * k, 285 * k).toAlignedRect();
    for (const char* brk : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QString(brk).toHtmlEscaped().toStdString());
        const QRect ink = middleRow(first + brk + second);
        ASSERT_TRUE(ink.isValid());
        EXPECT_TRUE(row.adjusted(0, -row.height() / 4, 0, row.height() / 4).contains(ink))
            << "ink " << ink.top() << ".." << ink.bottom() << " row " << row.top() << ".." << row.bottom();
        // Both parts are there, side by side.
        EXPECT_NEAR(ink.width(), oneLine.width(), oneLine.width() / 10);
    }
}

// No letter is hidden by a fill: a name moved beyond the stored report width
// (as a landscape sheet moves its name column) prints whole in its white
// cell, and a later label's background laid over a text leaves its letters
// on top. The cells are painted first, the letters after every one of them.
TEST(Painter, NoFillHidesLetters) {
    const QByteArray text = QStringLiteral(R"({"name": "Cover", "reportWidth": 5000, "margins": 0, "sections": {
      "Section1": {"height": 256, "elements": [
        {"name": "Cell", "type": "box", "fill": "white", "left": 1000, "top": 0, "width": 3500, "height": 255},
        {"name": "Name", "type": "field", "field": "d1", "left": 1000, "top": 0, "width": 3450, "height": 200,
         "align": "right", "font": {"family": "Al Murn Cool", "size": 11.25}}]},
      "Section4": {"height": 1000, "elements": [
        {"name": "Under", "type": "label", "caption": "المجموع الكلي", "left": 500, "top": 100, "width": 3000,
         "height": 400, "align": "center", "font": {"family": "Al Murn Cool", "size": 14}},
        {"name": "Over", "type": "label", "caption": "", "back": "&H00E0E0E0&", "border": true, "left": 300,
         "top": 50, "width": 3400, "height": 500}]}}})")
                                .toUtf8();
    auto layout = LayoutLoader::parse(text, "Cover.json", LayoutLoader::storedFolder());
    for (const char* e : {"Cell", "Name"}) layout->control("Section1", e).setLeft(7000);
    auto rows = std::make_shared<velmora::db::RowSet>();
    rows->appendField("d1");
    rows->open();
    for (const char* n : {"عبدالله بن محمد السبيعي", "فهد الدوسري"}) rows->appendRow({QString::fromUtf8(n)});
    layout->setDataSource(rows);
    const ReportDocument doc = layout->snapshot();
    EXPECT_GE(doc.printedArea.right(), 7000 + 3500);

    // Every letter after every fill and line of the page.
    RecordingPainter rec;
    paintDocument(doc, rec);
    int lastFill = -1, firstLetters = -1;
    for (int i = 0; i < rec.pages[0].size(); ++i) {
        const RecordedCall& c = rec.pages[0][i];
        if (c.kind != OpKind::Text) lastFill = i;
        else if (firstLetters < 0) firstLetters = i;
    }
    ASSERT_GE(firstLetters, 0);
    EXPECT_LT(lastFill, firstLetters);
    // The later label's cell is a box: a grey fill with its border.
    EXPECT_TRUE(std::any_of(rec.pages[0].begin(), rec.pages[0].end(), [](const RecordedCall& c) {
        return c.kind == OpKind::Box && c.fill == QColor(0xE0, 0xE0, 0xE0) && c.outline &&
               c.rect == QRectF(300, 50, 3400, 500);
    }));

    // In pixels: letters inside the covered label and inside both name cells.
    const double k = 192.0 / 1440.0;
    const QImage img = renderPageImage(doc, 0, 192);
    auto darkIn = [&](const QRectF& twips) {
        int n = 0;
        const QRect r = QRectF(twips.topLeft() * k, twips.size() * k).toAlignedRect() & img.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 100) ++n;
        return n;
    };
    EXPECT_GT(darkIn(QRectF(600, 100, 2800, 400)), 200);
    for (int row = 0; row < 2; ++row)
        EXPECT_GT(darkIn(QRectF(7100, 1000 + row * 256 + 20, 3300, 200)), 100) << row;
}
