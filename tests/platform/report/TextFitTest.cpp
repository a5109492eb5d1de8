// The text rule: a low box never makes a text smaller; a wide one wraps,
// is narrowed, then set smaller, each down to a floor, then cut at the end
// of reading.
#include "platform/db/Recordset.h"
#include "support/Pictures.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace velmora::report;

namespace {

double naturalWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();
    return line.naturalTextWidth();
}

// Bounding box of the dark pixels of `img` (invalid when none).
QRect inkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(TextFit, SizeNarrowingAndClipByBox) {
    enum Clip { None, Band, Sides };
    struct Case {
        const char* what;
        double boxHeight;
        double points;
        double widthToBox; // the text's natural width over its box's width
        bool wrap;
        double narrowing;  // 0: the floor; -1: fills its box less the inset on each side; -2: any
        double drawnSize;  // share of the font size drawn; -1: at the floor, fills its box less the insets;
                           // -2: more than on one line
        int lines;
        bool cut;
        Clip clip;
    };
    const double floorSize = kSmallestSize;
    // Box height 0: a one-line box, higher than a line of its font.
    const Case cases[] = {
        {"fits", 0, 11.25, 0.5, true, 1, 1, 1, false, None},
        {"day-grid name, box lower than its font", 150, 11.25, 0.5, true, 1, 1, 1, false, Band},
        {"lowest day-grid box", 127, 11.25, 0.9, true, 1, 1, 1, false, Band},
        {"a little too wide: narrowed to fill its box less the insets", 0, 11.25, 1.2, true, -1, 1, 1, false, None},
        {"too wide: narrowed to the floor, then smaller", 0, 12, 1.45, true, 0, -1, 1, false, None},
        // Smaller than 80 % on one line: two lines stacked by their own
        // letters are larger.
        {"much too wide: two lines", 0, 12, 2.4, true, -2, -2, 2, false, None},
        {"far too wide: smallest, end cut", 0, 12, 8.0, true, 0, floorSize, 1, true, Sides},
        // Set smaller, its own letters fit the row: nothing to clip.
        {"low and too wide", 150, 11.25, 1.6, true, 0, -1, 1, false, None},
        {"box of three lines: wraps at its size", 1000, 12, 2.0, true, 1, 1, 3, false, None},
        {"box of three lines, no wrapping: one line, end cut", 1000, 12, 3.0, false, 0, floorSize, 1, true, Sides},
        {"box of two lines, text of four", 750, 12, 3.6, true, 0, 1, 2, true, Sides},
    };
    const QString text = "ثانوية الأمير عبدالله بن عبدالعزيز";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontSpec nameFont;
        nameFont.family = "Al Murn Cool";
        nameFont.points = c.points;
        const QFont font = twipsFont(nameFont);
        TextRun run;
        run.text = text;
        run.font = nameFont;
        run.flags = textFlags(AlignCenterCode, c.wrap);
        const double boxHeight = c.boxHeight > 0 ? c.boxHeight : 1.4 * QFontMetricsF(font).height();
        run.rect = QRectF(2000, 500, naturalWidth(text, font) / c.widthToBox, boxHeight);
        run.band = QRectF(200, 485, 11280, boxHeight + 30); // a row of a grid
        const TextFit fit = fitText(run);
        const double natural = naturalWidth(text, font);
        const double inner = run.rect.width() - 2 * kFitInset;
        const double narrowing = c.narrowing == 0 ? kNarrowFloor : c.narrowing < 0 ? inner / natural : c.narrowing;
        const double drawnSize = c.drawnSize < 0 ? inner / (natural * kNarrowFloor) : c.drawnSize;

        if (c.drawnSize == -2) {
            EXPECT_GT(fit.pointSize(), c.points * inner / (natural * kNarrowFloor)) << "two lines no larger than one";
        } else {
            EXPECT_NEAR(fit.pointSize(), c.points * drawnSize, 0.06) << "set smaller than its width asks";
        }
        if (c.narrowing != -2) {
            EXPECT_NEAR(fit.narrowing, narrowing, 0.01);
        }
        EXPECT_GE(fit.narrowing, kNarrowFloor);
        EXPECT_EQ(fit.lines, c.lines);
        EXPECT_EQ(fit.cut, c.cut);
        switch (c.clip) {
        case None: EXPECT_FALSE(fit.clip.isValid()) << "clip " << fit.clip.width() << "x" << fit.clip.height(); break;
        case Band: EXPECT_EQ(fit.clip, run.band); break;
        case Sides:
            // The inset gives way before letters are left out.
            EXPECT_DOUBLE_EQ(fit.clip.left(), run.rect.left());
            EXPECT_DOUBLE_EQ(fit.clip.right(), run.rect.right());
            EXPECT_GE(fit.clip.top(), run.band.top());
            EXPECT_LE(fit.clip.bottom(), run.band.bottom());
            break;
        }
    }
}

// On the page: a name in a day-grid row lower than its font prints at the
// same size as in a tall box, inside its band; a school name far too long
// for its header box goes on two lines that fill the box less the insets,
// its beginning (the right end, read right to left) at the box's right edge
// less the inset, and not set tiny.
TEST(TextFit, OnThePage) {
    const QByteArray json = QStringLiteral(R"({"name": "Fit", "reportWidth": 11000, "margins": 0, "sections": {
      "Section4": {"height": 1200, "elements": [
        {"name": "Tall", "type": "label", "left": 1000, "top": 100, "width": 5000, "height": 600, "align": "right",
         "caption": "عبدالرحمن سليمان الدوسري", "font": {"family": "Al Murn Cool", "size": 11.25}},
        {"name": "School", "type": "label", "left": 6779, "top": 800, "width": 4095, "height": 345, "align": "center",
         "caption": "", "font": {"family": "Al Murn Cool", "size": 12}}]},
      "Section1": {"height": 180, "elements": [
        {"name": "Low", "type": "label", "left": 1000, "top": 15, "width": 5000, "height": 150, "align": "right",
         "caption": "عبدالرحمن سليمان الدوسري", "font": {"family": "Al Murn Cool", "size": 11.25}}]}}})")
                               .toUtf8();
    auto layout = LayoutLoader::parse(json, "Fit.json", LayoutLoader::storedFolder());
    const QString school = "مدرسة الأمير سلطان بن عبدالعزيز الثانوية للبنين بمحافظة الخرج تحفيظ القرآن الكريم";
    layout->control("Section4", "School").setCaption(school);
    auto rows = std::make_shared<velmora::db::RowSet>();
    rows->appendField("x");
    rows->open();
    rows->appendRow({"1"});
    layout->setDataSource(rows);
    const ReportDocument doc = layout->snapshot();
    const QImage page = renderPageImage(doc, 0, 288);
    if (!velmora::test::picturesFolder().isEmpty())
        page.copy(0, 0, page.width(), 300).save(velmora::test::picturesFolder() + "/TextFit.png");
    const double k = 288.0 / 1440.0;
    const auto px = [&](const QRectF& r) { return QRectF(r.topLeft() * k, r.size() * k).toAlignedRect(); };

    const QRect tall = inkBox(page.copy(px(QRectF(900, 0, 5200, 1200))));
    const QRect band = px(QRectF(0, 1200, 11000, 180));
    const QRect low = inkBox(page.copy(band));
    ASSERT_TRUE(tall.isValid() && low.isValid());
    EXPECT_NEAR(low.width(), tall.width(), 2) << "the low row's name is set smaller";
    // Taller than its row box, the name fills its band and stops there.
    EXPECT_GT(tall.height(), 180 * k);
    EXPECT_GE(low.height(), band.height() - 2);
    EXPECT_LE(low.height(), band.height());

    const QRect schoolBox = px(QRectF(6779, 800, 4095, 345));
    const QRect ink = inkBox(page.copy(schoolBox.adjusted(-40, 0, 40, 0)));
    ASSERT_TRUE(ink.isValid());
    EXPECT_NEAR(ink.right(), schoolBox.width() + 40 - kFitInset * k, 8) << "the beginning of the name is lost";
    EXPECT_NEAR(ink.left(), 40 + kFitInset * k, 16) << "the name does not fill its box"; // a space may fall at the cut
    EXPECT_GT(ink.height(), 12 * 20 * k * 0.8) << "the name is set smaller";
}

// A number has neither marks nor tails: its digits are what is placed.
// Lower than its font (a maximum in a 226-twip box at the foot of a page
// header, under the line of its heading's box), they are centred on the
// box, clear of the line above; centred in a box as tall as its outlined
// cell (a maximum of the follow-up sheet), they stand midway between the
// cell's lines, not high in it as the line with its room for marks would.
TEST(TextFit, NumberIsCentredByItsDigits) {
    const struct {
        const char* what;
        int top, height;
        const char* cell; // an outlined cell around the box, or none
        const char* valign;
    } cases[] = {
        {"a low box", 454, 226, "", "top"},
        {"centred in its cell", 336, 330, R"({"name": "Cell", "type": "box", "left": 1000, "top": 336, "width": 750, "height": 330},)",
         "center"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray json = QStringLiteral(R"({"name": "Max", "reportWidth": 11000, "margins": 0, "sections": {
          "Section4": {"height": 680, "elements": [%1
            {"name": "Max", "type": "label", "left": 1000, "top": %2, "width": 750, "height": %3, "align": "center",
             "valign": "%4", "caption": "30", "font": {"family": "Al Murn Cool-Free", "size": 11.25, "weight": 500}}]}}})")
                                    .arg(QString::fromUtf8(c.cell)).arg(c.top).arg(c.height).arg(c.valign)
                                    .toUtf8();
        auto layout = LayoutLoader::parse(json, "Max.json", LayoutLoader::storedFolder());
        const QImage page = renderPageImage(layout->snapshot(), 0, 288);
        const double k = 288.0 / 1440.0;
        const QRect box = QRectF(1000 * k, c.top * k, 750 * k, c.height * k).toAlignedRect();
        // From the top of the band, or inside the cell's lines (five
        // pixels, 25 twips, from their middle).
        const int in = *c.cell ? 5 : 0;
        const int from = in ? box.top() + in : 0;
        const QRect ink = inkBox(page.copy(QRect(box.left() + in, from, box.width() - 2 * in, box.bottom() + 1 - in - from)))
                              .translated(0, from);
        ASSERT_TRUE(ink.isValid());
        const int above = ink.top() - box.top();
        const int below = box.bottom() - ink.bottom();
        EXPECT_GT(above, 15 * k) << "the digits reach the line above their box";
        EXPECT_NEAR(above, below, 2) << "the digits are not centred on their box: " << above << " above, " << below << " below";
    }
}

// A text knows the lines of its cell: one whose box reaches to 13 twips
// of its cell's side line is set 30 twips inside the line; one whose box
// stops 42 twips short keeps its place. A column's line that does not run
// past where a text stands is not its cell's.
TEST(TextFit, KeepsThirtyTwipsInsideItsCellsSideLines) {
    const QByteArray json = QStringLiteral(R"({"name": "Cells", "reportWidth": 11000, "margins": 0, "sections": {
      "Section4": {"height": 800, "elements": [
        {"name": "Cell1", "type": "box", "left": 1000, "top": 0, "width": 3000, "height": 300},
        {"name": "Cell2", "type": "box", "left": 1000, "top": 400, "width": 3000, "height": 300},
        {"name": "Column", "type": "box", "left": 0, "top": 0, "width": 1200, "height": 800},
        {"name": "Near", "type": "label", "left": 1000, "top": 20, "width": 2987, "height": 260, "align": "right",
         "caption": "كفايات لغوية", "font": {"family": "Al Murn Cool", "size": 11.25}},
        {"name": "Far", "type": "label", "left": 1000, "top": 420, "width": 2958, "height": 260, "align": "right",
         "caption": "كفايات لغوية", "font": {"family": "Al Murn Cool", "size": 11.25}}]}}})")
                               .toUtf8();
    auto layout = LayoutLoader::parse(json, "Cells.json", LayoutLoader::storedFolder());
    const ReportDocument doc = layout->snapshot();
    const auto lines = [&](const char* element) {
        for (const DrawOp& op : doc.pages[0].ops)
            if (op.element == element) return op.lines;
        return QRectF();
    };
    // The column's side at 1200 runs past the box's middle: it is the
    // nearest line on the left; the column's top and foot do not run past
    // the right end where the letters stand.
    EXPECT_EQ(lines("Near"), QRectF(QPointF(1200, 0), QPointF(4000, 300)));
    EXPECT_EQ(lines("Far"), QRectF(QPointF(1200, 400), QPointF(4000, 700)));

    const QImage page = renderPageImage(doc, 0, 288);
    const double k = 288.0 / 1440.0;
    const auto inkRight = [&](double top) {
        const QRect row = QRectF(1300 * k, (top + 30) * k, 2680 * k, 240 * k).toAlignedRect();
        return (row.left() + inkBox(page.copy(row)).right() + 1) / k;
    };
    // The same letters stand at the right end of what they are set in: the
    // room 30 twips inside the line (3970), and the box itself (3958).
    EXPECT_LE(inkRight(0), 4000 - kFitInset + 5) << "letters nearer the cell's side line than the inset";
    EXPECT_NEAR(inkRight(0) - inkRight(400), 3970 - 3958, 6) << "not set at the inset, or the far one moved";
}
