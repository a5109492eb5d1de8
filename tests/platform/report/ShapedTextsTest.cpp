// Texts set once and kept for the next sheets: a kept text draws exactly
// what a text set afresh draws, wherever its box stands, and what is kept
// stays within its bound however many texts a print sets.
#include "platform/report/Painter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>
#include <malloc.h>

using namespace velmora::report;

namespace {

TextRun run(const QString& text, const QRectF& rect, int alignment, bool wrap, int rotation = 0) {
    TextRun r;
    r.element = QStringLiteral("t");
    r.rect = rect;
    r.band = rotation == 0 ? QRectF(0, rect.top() - 40, 12000, rect.height() + 80) : QRectF();
    r.text = text;
    r.font.family = QStringLiteral("Arial");
    r.font.points = 12;
    r.flags = textFlags(alignment, wrap);
    r.rotation = rotation;
    return r;
}

// What the painter records of a text (QPicture: positions, clips, scales,
// fonts and texts) and the pixels it makes, at 120 dpi.
struct Drawn {
    QByteArray operations;
    QImage pixels;
    bool operator==(const Drawn& o) const { return operations == o.operations && pixels == o.pixels; }
};

Drawn draw(const TextRun& r) {
    Drawn out;
    QPicture picture;
    {
        QPainter p(&picture);
        QtPagePainter pages(p, 120.0 / 1440.0);
        pages.beginPage(0, QSizeF(12000, 4000));
        pages.drawText(r);
        pages.endPage();
    }
    out.operations = QByteArray(picture.data(), int(picture.size()));
    out.pixels = QImage(1000, 340, QImage::Format_RGB32);
    out.pixels.fill(Qt::white);
    {
        QPainter p(&out.pixels);
        QtPagePainter pages(p, 120.0 / 1440.0);
        pages.beginPage(0, QSizeF(12000, 4000));
        pages.drawText(r);
        pages.endPage();
    }
    return out;
}

} // namespace

TEST(ShapedTexts, AKeptTextDrawsWhatAFreshOneDraws) {
    const QString name = QStringLiteral("عبدالرحمن بن عبدالعزيز بن عبدالله الغامدي");
    struct Case {
        const char* what;
        TextRun text;
        QPointF elsewhere; // the same box on another row (a turned one: anywhere)
    } cases[] = {
        {"fits, right", run(name, QRectF(6000, 400, 5000, 300), AlignRightCode, false), {0, 1800}},
        {"narrowed", run(name, QRectF(6000, 400, 2600, 300), AlignRightCode, false), {0, 600}},
        {"smaller and cut", run(name + name, QRectF(6000, 400, 1200, 300), AlignCenterCode, false), {0, 2000}},
        {"taller than its box", run(name, QRectF(500, 700, 5000, 120), AlignLeftCode, false), {0, 255}},
        {"wrapped", run(name + QStringLiteral(" ") + name, QRectF(500, 400, 2500, 900), AlignRightCode, true),
         {0, 1000}},
        {"turned", run(QStringLiteral("المشاركة"), QRectF(3000, 300, 300, 1400), AlignCenterCode, false, 90),
         {900, 1200}},
    };
    for (const Case& c : cases) {
        TextRun there = c.text;
        there.rect.translate(c.elsewhere);
        if (there.band.isValid()) there.band.translate(0, c.elsewhere.y());

        shapedTexts::clear();
        const Drawn fresh = draw(c.text);
        EXPECT_EQ(shapedTexts::stats().misses, 1) << c.what;
        const Drawn kept = draw(c.text);
        const Drawn keptThere = draw(there);
        // draw() paints twice (operations, pixels): one miss, then hits.
        EXPECT_EQ(shapedTexts::stats().misses, 1) << c.what;
        EXPECT_EQ(shapedTexts::stats().hits, 5) << c.what;
        shapedTexts::clear();
        const Drawn freshThere = draw(there);

        EXPECT_TRUE(kept == fresh) << c.what;
        EXPECT_TRUE(keptThere == freshThere) << c.what;
        EXPECT_FALSE(fresh.pixels == freshThere.pixels) << c.what; // it did move
        QImage blank(fresh.pixels.size(), fresh.pixels.format());
        blank.fill(Qt::white);
        EXPECT_FALSE(fresh.pixels == blank) << c.what;
    }
    // Anything the rule looks at tells texts apart: another font size,
    // box width, alignment or direction is set afresh.
    shapedTexts::clear();
    TextRun base = run(name, QRectF(6000, 400, 2600, 300), AlignRightCode, false);
    draw(base);
    TextRun bigger = base;
    bigger.font.points = 14;
    TextRun wider = base;
    wider.rect.setWidth(2700);
    TextRun left = base;
    left.flags = textFlags(AlignLeftCode, false);
    TextRun ltr = base;
    ltr.direction = Qt::LeftToRight;
    for (const TextRun& other : {bigger, wider, left, ltr}) {
        const qint64 misses = shapedTexts::stats().misses;
        const Drawn d = draw(other);
        EXPECT_EQ(shapedTexts::stats().misses, misses + 1);
        shapedTexts::clear();
        EXPECT_TRUE(draw(other) == d);
    }
}

TEST(ShapedTexts, MemoryStaysBoundedOverTenThousandTexts) {
    shapedTexts::clear();
    QImage page(1000, 340, QImage::Format_RGB32);
    QPainter p(&page);
    QtPagePainter pages(p, 120.0 / 1440.0);
    pages.beginPage(0, QSizeF(12000, 4000));
    const auto heap = [] {
        malloc_trim(0);
        return qint64(mallinfo2().uordblks);
    };
    qint64 afterTwoThousand = 0;
    for (int i = 0; i < 10000; ++i) {
        if (i == 2000) afterTwoThousand = heap();
        pages.drawText(run(QStringLiteral("طالب رقم %1 من الشعبة %2 في المدرسة الثانوية").arg(i).arg(i % 60),
                           QRectF(200, 200, 6000, 300), AlignRightCode, false));
        const shapedTexts::Stats s = shapedTexts::stats();
        ASSERT_LE(s.bytes, shapedTexts::MaxBytes) << i;
    }
    pages.endPage();
    const shapedTexts::Stats s = shapedTexts::stats();
    EXPECT_EQ(s.misses, 10000);
    EXPECT_LT(s.entries, 10000); // the first ones were let go
    EXPECT_GT(s.entries, 1000);  // ... but not all: a sheet's texts stay
    // The heap grows no further once the bound is reached (an unbounded
    // cache would add some 8,000 layouts here).
    const qint64 growth = heap() - afterTwoThousand;
    EXPECT_LT(growth, 4 * 1024 * 1024) << growth;
    shapedTexts::clear();
}

// What the cache says it keeps is what it holds: over a thousand texts of
// every kind the rule sets (one line, narrowed, wrapped, of every length) the
// heap grows by its own estimate, within a quarter.
TEST(ShapedTexts, ItsEstimateIsWhatItHolds) {
    const auto heap = [] {
        malloc_trim(0);
        return qint64(mallinfo2().uordblks);
    };
    QImage page(1000, 340, QImage::Format_RGB32);
    QPainter p(&page);
    QtPagePainter pages(p, 120.0 / 1440.0);
    pages.beginPage(0, QSizeF(12000, 4000));
    const QString words = QStringLiteral("محمد عبدالله فهد خالد سعود تركي ناصر عبدالرحمن يوسف إبراهيم سلطان "
                                         "ماجد القحطاني الشمري العتيبي الدوسري الحربي الزهراني الغامدي المطيري "
                                         "السبيعي بندر نايف فيصل عمر حمد مشعل راكان زياد عبدالعزيز سعد علي حسن");
    struct Kind {
        QRectF box;
        bool wrap;
        int length;
    } kinds[] = {
        {{200, 200, 11000, 300}, false, 8},  {{200, 200, 11000, 300}, false, 30}, {{200, 200, 11000, 300}, false, 90},
        {{200, 200, 1500, 300}, false, 30},  {{200, 200, 3000, 300}, false, 90},  {{200, 200, 2500, 1200}, true, 40},
        {{200, 200, 2500, 1200}, true, 120}, {{200, 200, 1200, 500}, false, 30},
    };
    // Fonts, shaper and glyph caches warmed outside the measure.
    for (const Kind& k : kinds) pages.drawText(run(words.left(k.length), k.box, AlignRightCode, k.wrap));
    shapedTexts::clear();
    const qint64 before = heap();
    for (int i = 0; i < 1000; ++i) {
        const Kind& k = kinds[i % 8];
        pages.drawText(run(words.mid(i % 20, k.length - 6) + QString::number(100000 + i), k.box, AlignRightCode, k.wrap));
    }
    const qint64 held = heap() - before;
    const shapedTexts::Stats s = shapedTexts::stats();
    pages.endPage();
    EXPECT_EQ(s.entries, 1000);
    EXPECT_GT(s.bytes, held * 3 / 4) << "held " << held << ", estimated " << s.bytes;
    EXPECT_LT(s.bytes, held * 5 / 4) << "held " << held << ", estimated " << s.bytes;
    shapedTexts::clear();
}
