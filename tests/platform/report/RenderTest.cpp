// StudentsNames for a class of 45 rendered as a person sees it: a PDF and
// PNG pages. The pages are checked for Arabic that is shaped, set right to
// left and kept inside its boxes.
#include "ReportTestData.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"

#include <QDir>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::report;

namespace {

// Where renders are kept for a look: VELMORA_PICTURES, else a temporary folder.
QString renderDir(QTemporaryDir& tmp) {
    const QString keep = velmora::test::picturesFolder();
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        return keep;
    }
    return tmp.path();
}

// Bounding box of the dark pixels of `img` inside `area` (invalid when none).
QRect inkBox(const QImage& img, const QRect& area) {
    QRect box;
    for (int y = std::max(0, area.top()); y <= std::min(img.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(img.width() - 1, area.right()); ++x)
            if (qGray(img.pixel(x, y)) < 110) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(Render, StudentsNamesToPdfAndPng) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    auto rows = test::classRows(45);
    layout->setDataSource(rows);
    layout->control("Section4", "kl4").setCaption("ثانوية الملك عبدالعزيز");
    layout->control("Section4", "kl5").setCaption("1446 - 1447");
    layout->control("Section4", "Class").setCaption("الشعبة 1 الأول الثانوي  رياضيات 1-1 ");
    layout->control("Section4", "Label1").setCaption("أ. عبدالرحمن بن صالح الحربي");
    const ReportDocument doc = layout->snapshot();
    ASSERT_EQ(doc.pageCount(), 2);

    QTemporaryDir tmp;
    const QString dir = renderDir(tmp);
    const QString pdf = QDir(dir).filePath("StudentsNames.pdf");
    writePdf(doc, pdf);
    const QByteArray bytes = test::readFile(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 2);
    QVector<QImage> pages;
    for (int i = 0; i < doc.pageCount(); ++i) {
        pages << renderPageImage(doc, i, 150);
        ASSERT_TRUE(pages.last().save(QDir(dir).filePath(QString("StudentsNames-%1.png").arg(i + 1))));
    }

    // Every row's name is printed inside its box. The texts alone (boxes and
    // lines left out) must leave no ink outside the name boxes; on the page
    // as printed, the nine blank columns stay blank.
    const double k = 150.0 / 1440.0;
    ReportDocument textsOnly = doc;
    for (Page& page : textsOnly.pages)
        page.ops.erase(std::remove_if(page.ops.begin(), page.ops.end(),
                                      [](const DrawOp& op) { return op.kind != OpKind::Text; }),
                       page.ops.end());
    int namesSeen = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QImage printed(QDir(dir).filePath(QString("StudentsNames-%1.png").arg(p + 1)));
        ASSERT_FALSE(printed.isNull());
        const QImage texts = renderPageImage(textsOnly, p, 150);
        for (const DrawOp& op : doc.pages[p].ops) {
            if (op.section != "Section1" || op.kind != OpKind::Box) continue;
            const QRect px = QRectF(op.rect.topLeft() * k, op.rect.size() * k).toAlignedRect();
            if (op.element == "NameBox") {
                ++namesSeen;
                const QRect ink = inkBox(texts, px.adjusted(-4, -2, 4, 2));
                ASSERT_TRUE(ink.isValid()) << "no name in the row at " << op.rect.top();
                EXPECT_TRUE(px.adjusted(1, 1, -1, -1).contains(ink)) << "the name leaves its box at " << op.rect.top() << ": ink " << ink.top() << ".." << ink.bottom() << " box " << px.top() << ".." << px.bottom();
                // Right-aligned: the name ends near the box's right edge.
                EXPECT_GT(ink.right(), px.right() - int(150 * k));
            } else if (op.element.startsWith("Col")) {
                EXPECT_FALSE(inkBox(printed, px.adjusted(3, 3, -3, -3)).isValid()) << op.element.toStdString();
            }
        }
    }
    EXPECT_EQ(namesSeen, 45);
}

// The names are shaped (joined letter forms, no missing glyphs) and set right
// to left in the font that prints them.
TEST(Render, ArabicShapedRightToLeft) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    const QFont font = twipsFont(layout->control("Section1", "NameField").font());
    for (int i : {0, 7, 19}) {
        const QString name = test::studentName(i);
        SCOPED_TRACE(name.toStdString());
        QTextLayout text(name, font);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        text.setTextOption(option);
        text.beginLayout();
        QTextLine line = text.createLine();
        line.setLineWidth(1e6);
        text.endLayout();
        // The first letter stands right of the last.
        EXPECT_GT(line.cursorToX(0), line.cursorToX(name.size()));
        int shaped = 0, glyphs = 0;
        for (const QGlyphRun& run : text.glyphRuns()) {
            const QVector<quint32> got = run.glyphIndexes();
            for (quint32 g : got) EXPECT_NE(g, 0u) << "missing glyph";
            glyphs += got.size();
            // Unjoined (isolated) forms of the same letters, from the font's map.
            QString isolated;
            for (QChar c : name) if (c != ' ') isolated += c;
            const QVector<quint32> plain = run.rawFont().glyphIndexesForString(isolated);
            for (quint32 g : got) shaped += plain.contains(g) ? 0 : 1;
        }
        EXPECT_GT(glyphs, 5);
        EXPECT_GT(shaped, glyphs / 3) << "letters are not joined";
    }
}

// The other list layouts, page 1 with a few rows: an A4 portrait page with
// its header and its rows drawn (kept as pictures with VELMORA_PICTURES).
TEST(Render, ListLayoutsFirstPages) {
    for (const QString name : {"Quran1", "Books", "General", "StudentsNames"}) {
        auto layout = LayoutLoader::loadStored(name);
        layout->setDataSource(test::classRows(5));
        const ReportDocument doc = layout->snapshot();
        const QImage page = renderPageImage(doc, 0, 200);
        EXPECT_NEAR(page.width(), 8.27 * 200, 4) << name.toStdString();
        EXPECT_NEAR(page.height(), 11.69 * 200, 4) << name.toStdString();
        test::checkPicture(page.copy(0, 0, page.width(), page.height() * 3 / 10), name + "-top",
                           {QRectF(0, 0, 1, 0.5), QRectF(0, 0.5, 1, 0.5)});
    }
}

// A PDF that cannot be written in full (here: a file-size limit, as a full
// disk would do) is a failure, never a success: the caller gets the typed
// error, no cut-off file is left, and an earlier file of that name is kept.
TEST(Render, PdfThatCannotBeWrittenInFullIsAFailure) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(45));
    const ReportDocument doc = layout->snapshot();
    QTemporaryDir tmp;
    const QString fresh = QDir(tmp.path()).filePath("fresh.pdf");
    const QString earlier = QDir(tmp.path()).filePath("earlier.pdf");
    test::writeFile(earlier, "%PDF-earlier");

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int fails = 0;
    for (const QString& path : {fresh, earlier}) {
        try {
            writePdf(doc, path);
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportErrorKind::Output);
            ++fails;
        }
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(fails, 2) << "a cut-off PDF was reported as written";
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(test::readFile(earlier), "%PDF-earlier");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"earlier.pdf"}));
}

// A landscape day grid as the thirty-day sheet lays it out (rows 250 high,
// names in boxes 150 high at 11.25 pt): the names print at their font size,
// centred on their boxes, inside their rows. Kept for a look when
// VELMORA_PICTURES is set.
TEST(Render, LandscapeDayGridNamesKeepTheirSize) {
    QString days;
    for (int d = 0; d < 30; ++d)
        days += QString(R"(,{"name": "Day%1", "type": "box", "left": %2, "top": 0, "width": 384, "height": 250})")
                    .arg(d + 1)
                    .arg(11520 - 384 * (d + 1));
    const QByteArray json = QString(R"({"name": "Grid", "reportWidth": 15660, "orientation": "landscape",
      "margins": {"left": 200, "top": 200, "right": 200, "bottom": 400}, "sections": {
      "Section4": {"height": 1440, "use": "header-landscape"},
      "Section2": {"height": 336, "elements": [
        {"name": "SerialHead", "type": "box", "left": 15235, "top": 0, "width": 425, "height": 336, "fill": "shaded"},
        {"name": "NameHead", "type": "box", "left": 11520, "top": 0, "width": 3715, "height": 336, "fill": "shaded"},
        {"name": "M", "type": "label", "left": 15235, "top": 20, "width": 425, "height": 300, "caption": "م", "align": "center", "font": {"family": "Al Murn Cool", "size": 11.25}},
        {"name": "Ism", "type": "label", "left": 11520, "top": 20, "width": 3715, "height": 300, "caption": "الاسم", "align": "center", "font": {"family": "Al Murn Cool", "size": 11.25}}]},
      "Section1": {"height": 250, "elements": [
        {"name": "SerialBox", "type": "box", "left": 15235, "top": 0, "width": 425, "height": 250, "fill": "shaded"},
        {"name": "NameBox", "type": "box", "left": 11520, "top": 0, "width": 3715, "height": 250},
        {"name": "D0", "type": "field", "field": "d0", "left": 15235, "top": 50, "width": 315, "height": 150, "align": "center", "font": {"family": "Al Murn Cool-Free", "size": 11.25, "weight": 500}},
        {"name": "D1", "type": "field", "field": "d1", "left": 11568, "top": 50, "width": 3600, "height": 150, "align": "right", "font": {"family": "Al Murn Cool-Free", "size": 11.25, "weight": 500}}%1]}}})")
                               .arg(days)
                               .toUtf8();
    auto layout = LayoutLoader::parse(json, "Grid.json", LayoutLoader::storedFolder());
    layout->setDataSource(test::classRows(30));
    const ReportDocument doc = layout->snapshot();
    const double dpi = 150, k = dpi / 1440.0;
    const QImage page = renderPageImage(doc, 0, dpi);
    const QString keep = velmora::test::picturesFolder();
    if (!keep.isEmpty()) page.save(QDir(keep).filePath("LandscapeGrid-1.png"));

    const QFont font = twipsFont(layout->control("Section1", "D1").font());
    const double inkAtSize = QFontMetricsF(font).tightBoundingRect("سليمان").height() * k;
    int rows = 0;
    for (const DrawOp& op : doc.pages[0].ops) {
        if (op.element != "D1" || ++rows % 4 != 1) continue;
        // This name alone on the page.
        ReportDocument one = doc;
        one.pages = {Page{{op}}};
        const QImage alone = renderPageImage(one, 0, dpi);
        const QRect band = QRectF(op.band.topLeft() * k, op.band.size() * k).toAlignedRect();
        const QRect ink = inkBox(alone, band.adjusted(0, -40, 0, 40));
        ASSERT_TRUE(ink.isValid());
        EXPECT_TRUE(band.adjusted(0, -1, 0, 1).contains(ink)) << "a name leaves its row at " << op.rect.top();
        // At its size: as tall as its letters are at 11.25 pt (a row lower
        // than that cuts them at the band).
        EXPECT_GE(ink.height(), std::min(inkAtSize, double(band.height())) - 3) << "a name set smaller";
    }
    EXPECT_GT(rows, 20);
}
