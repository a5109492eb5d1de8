// The preview window: the pages of the snapshot drawn by the printing
// painter, in Arabic, fitted to its width, with zoom, pages, printing through
// the print dialog, and gone once closed; its toolbar follows every change of
// page and zoom; what it shows is what the PDF holds, word for word; the
// print dialog reads Arabic, uncut.
#include "ReportTestData.h"
#include "support/Pictures.h"
#include "support/BlockedFolder.h"
#include "support/FakePrintSystem.h"
#include "support/PreviewShows.h"
#include "support/TestSupport.h"

#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/BidiText.h"
#include "platform/WriteFailure.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextItem>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::report;

namespace {

void press(PreviewWindow* w, const char* action) {
    QAction* a = w->findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
    QApplication::processEvents();
}

} // namespace

TEST(Preview, PagesZoomPrintAndClose) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(100)); // three pages
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->view()->pageCount(), 3);
    EXPECT_EQ(w->findChild<QLabel*>("PageCount")->text().trimmed(), "من 3");
    EXPECT_EQ(w->view()->zoomMode(), PageView::ZoomMode::FitToWidth);
    // Qt's own texts, in Arabic, right to left.
    EXPECT_TRUE(loadQtTranslations());
    EXPECT_EQ(w->findChild<QAction*>("PrintAction")->text(), "اطبع");
    EXPECT_EQ(w->findChild<QAction*>("NextPageAction")->text(), "الصّفحة التّالية");
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    const QRect area = w->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w->geometry()));
    velmora::test::checkWindow(w, "Preview-StudentsNames", velmora::test::previewShows(w));
    const QString keep = velmora::test::picturesFolder();
    if (!keep.isEmpty()) {
        // For a look: the whole screen, and Qt's print dialog.
        w->screen()->grabWindow(0).save(QDir(keep).filePath("Preview-screen.png"));
        QTimer::singleShot(1500, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->grab().save(QDir(keep).filePath("PrintDialog.png"));
                dialog->close();
            }
        });
        w->printWithDialog();
    }

    press(w, "NextPageAction");
    EXPECT_EQ(w->currentPage(), 2);
    press(w, "LastPageAction");
    EXPECT_EQ(w->currentPage(), 3);
    press(w, "FirstPageAction");
    EXPECT_EQ(w->currentPage(), 1);
    const double fitted = w->view()->zoomFactor();
    press(w, "ZoomInAction");
    EXPECT_GT(w->view()->zoomFactor(), fitted * 1.2);
    press(w, "FitWidthAction");
    EXPECT_NEAR(w->view()->zoomFactor(), fitted, fitted / 100);

    // The print button: the print dialog, then the pages it asked for, as
    // many times as asked, on the printer it chose (here a PDF file).
    QTemporaryDir tmp;
    const QString out = tmp.filePath("printed.pdf");
    int shownWith = 0;
    PreviewWindow::setPrintDialogRunner([&](PrintChoice& choice, int pages, const QString&, QWidget*) {
        shownWith = pages;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        choice = printChoiceOf(printer);
        return true;
    });
    press(w, "PrintAction");
    EXPECT_EQ(shownWith, 3);
    EXPECT_EQ(test::pdfPageCount(out), 4);

    // Closing gives the window and its pages back.
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(layout->preview(), nullptr);
    // Showing again opens a new one.
    layout->Show();
    ASSERT_NE(layout->preview(), nullptr);
    EXPECT_TRUE(layout->preview()->isVisible());
}

// A landscape sheet 16700 twips wide shows its whole width at first.
TEST(Preview, LandscapeFitsItsWidth) {
    auto layout = LayoutLoader::loadStored("General");
    layout->setDataSource(test::classRows(20));
    layout->setOrientation(LandscapeCode);
    layout->setWidth(report::LandscapeWindowWidth);
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    PageView* view = w->view();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "part of the page's width is out of view";
    // Fitted to the width: the page fills the view from side to side.
    const QRectF page = view->pageRect(1);
    EXPECT_GT(page.width(), view->viewport()->width() * 0.9);
    EXPECT_GE(page.left(), 0);
    EXPECT_LE(page.right(), view->viewport()->width());
    velmora::test::checkWindow(w, "Preview-landscape", velmora::test::previewShows(w));
}

// A preview shown again takes the size its sheet asks for: a landscape
// sheet after a portrait one widens the window (and fits its page to it),
// and a window moved aside, minimised or hidden comes back, in front.
// (The widths are set below the test screen's 800 pixels, so that neither
// is cut to the screen.)
TEST(Preview, ShownAgainTakesItsSheetsSizeAndComesToTheFront) {
    auto layout = LayoutLoader::loadStored("General");
    layout->setDataSource(test::classRows(20));
    layout->setOrientation(PortraitCode);
    layout->setWidth(9000);
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    const QRect portrait = w->geometry();
    EXPECT_EQ(portrait.width(), 600);
    const QRect area = w->screen()->availableGeometry();

    w->move(area.right() - 50, area.top() + 200); // pushed nearly off the screen
    layout->setOrientation(LandscapeCode);
    layout->setWidth(11400);
    layout->Show();
    QApplication::processEvents();
    EXPECT_EQ(layout->preview(), w) << "the same window";
    EXPECT_EQ(w->width(), 760);
    EXPECT_TRUE(area.contains(w->geometry()));
    EXPECT_EQ(w->geometry().center().x(), portrait.center().x());
    EXPECT_EQ(w->document().orientation, LandscapeCode);
    const QRectF page = w->view()->pageRect(1);
    EXPECT_GT(page.width(), w->view()->viewport()->width() * 0.9) << "the landscape page fitted to the new width";
    EXPECT_EQ(w->view()->horizontalScrollBar()->maximum(), 0);

    w->showMinimized();
    QApplication::processEvents();
    layout->Show();
    QApplication::processEvents();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    w->hide();
    layout->Show();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000)) << "in front, the active window";
}

namespace {

// The toolbar as a person reads it: the page box and the percentage.
struct Toolbar {
    int page = 0;
    QString percent;
};

Toolbar toolbarOf(PreviewWindow* w) {
    return {w->findChild<QSpinBox*>("PageNumber")->value(), w->findChild<QLabel*>("ZoomFactor")->text()};
}

QString percentOf(double zoom) { return QStringLiteral("%1%").arg(qRound(zoom * 100)); }

void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
}

} // namespace

// Every way of changing page moves the page box with it, and every zoom the
// percentage: the buttons, the scroll bar, the keys, the box itself.
// A long document: wherever the scroll bar stands, the page said is the one
// that fills most of the view, as a look at every page would find it.
TEST(Preview, LongDocumentTracksThePageInView) {
    ReportDocument doc;
    doc.paperSize = QSizeF(11906, 16838);
    doc.pages.resize(2000);
    PageView view;
    view.resize(700, 500);
    view.setDocument(&doc);
    QScrollBar* bar = view.verticalScrollBar();
    const auto mostSeen = [&] {
        int best = 0;
        double bestSeen = -1;
        for (int p = 1; p <= view.pageCount(); ++p) {
            const QRectF r = view.pageRect(p);
            const double seen = std::max(0.0, std::min(r.bottom(), double(view.viewport()->height())) -
                                                  std::max(r.top(), 0.0));
            if (seen > bestSeen + 0.5) best = p, bestSeen = seen;
        }
        return best;
    };
    for (double at : {0.0, 0.0004, 0.25, 0.5, 0.73, 0.9999, 1.0}) {
        bar->setValue(int(bar->maximum() * at));
        EXPECT_EQ(view.currentPage(), mostSeen()) << "scroll bar at " << at;
    }
    view.setCurrentPage(1234);
    EXPECT_EQ(view.currentPage(), 1234);
    EXPECT_NEAR(view.pageRect(1234).top(), 12, 1);
}

TEST(Preview, ToolbarFollowsEveryPageAndZoomChange) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(100)); // three pages
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    w->resize(900, 700);
    QApplication::processEvents();
    PageView* view = w->view();
    ASSERT_EQ(view->pageCount(), 3);
    QScrollBar* bar = view->verticalScrollBar();

    enum class Zoom { Same, Larger, Smaller, Fits };
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;  // the page box afterwards
        Zoom zoom; // the zoom afterwards, against the one before
    } steps[] = {
        {"next page button", [&] { press(w, "NextPageAction"); }, 2, Zoom::Same},
        {"next page button again", [&] { press(w, "NextPageAction"); }, 3, Zoom::Same},
        {"previous page button", [&] { press(w, "PreviousPageAction"); }, 2, Zoom::Same},
        {"first page button", [&] { press(w, "FirstPageAction"); }, 1, Zoom::Same},
        {"last page button", [&] { press(w, "LastPageAction"); }, 3, Zoom::Same},
        {"scroll bar to the top", [&] { bar->setValue(0); }, 1, Zoom::Same},
        {"scroll bar to the end", [&] { bar->setValue(bar->maximum()); }, 3, Zoom::Same},
        {"scroll bar a page and a half down", [&] { bar->setValue(int(view->pageRect(2).top() - view->pageRect(1).top()) + 40); }, 2, Zoom::Same},
        {"Home key", [&] { key(view, Qt::Key_Home); }, 1, Zoom::Same},
        {"Page Down key", [&] { key(view, Qt::Key_PageDown); }, 2, Zoom::Same},
        {"End key", [&] { key(view, Qt::Key_End); }, 3, Zoom::Same},
        {"Page Up key", [&] { key(view, Qt::Key_PageUp); }, 2, Zoom::Same},
        {"page typed in the box", [&] { w->findChild<QSpinBox*>("PageNumber")->setValue(1); }, 1, Zoom::Same},
        {"zoom in button", [&] { press(w, "ZoomInAction"); }, 1, Zoom::Larger},
        {"zoom in again", [&] { press(w, "ZoomInAction"); }, 1, Zoom::Larger},
        {"zoom out button", [&] { press(w, "ZoomOutAction"); }, 1, Zoom::Smaller},
        {"Ctrl and minus", [&] { key(view, Qt::Key_Minus, Qt::ControlModifier); }, 1, Zoom::Smaller},
        {"Ctrl and plus", [&] { key(view, Qt::Key_Plus, Qt::ControlModifier); }, 1, Zoom::Larger},
        {"fit page button", [&] { press(w, "FitPageAction"); }, 1, Zoom::Fits},
        {"next page while the whole page shows", [&] { press(w, "NextPageAction"); }, 2, Zoom::Same},
        {"last page while the whole page shows", [&] { press(w, "LastPageAction"); }, 3, Zoom::Same},
        {"fit width button", [&] { press(w, "FitWidthAction"); }, 3, Zoom::Fits},
    };
    EXPECT_EQ(toolbarOf(w).page, 1);
    EXPECT_EQ(toolbarOf(w).percent, percentOf(view->zoomFactor()));
    for (const Step& step : steps) {
        const double before = view->zoomFactor();
        step.act();
        QApplication::processEvents();
        const Toolbar shown = toolbarOf(w);
        EXPECT_EQ(view->currentPage(), step.page) << step.what;
        EXPECT_EQ(shown.page, step.page) << step.what;
        EXPECT_EQ(shown.percent, percentOf(view->zoomFactor())) << step.what;
        switch (step.zoom) {
        case Zoom::Same: EXPECT_DOUBLE_EQ(view->zoomFactor(), before) << step.what; break;
        case Zoom::Larger: EXPECT_GT(view->zoomFactor(), before * 1.2) << step.what; break;
        case Zoom::Smaller: EXPECT_LT(view->zoomFactor(), before / 1.2) << step.what; break;
        case Zoom::Fits: break;
        }
        // The page said is the one in view.
        const QRectF page = view->pageRect(step.page);
        EXPECT_TRUE(page.intersects(QRectF(view->viewport()->rect()))) << step.what;
    }
    // Fit page shows the whole page; fit width fills the width.
    press(w, "FitPageAction");
    EXPECT_LE(view->pageRect(view->currentPage()).height(), view->viewport()->height());
    press(w, "FitWidthAction");
    EXPECT_GT(view->pageRect(1).width(), view->viewport()->width() * 0.9);
    w->close();
}

namespace {

// A paint device that keeps each run of text handed to it, with its box in
// device pixels: what a painter draws, run by run.
struct DrawnRun {
    QString text;    // logical order
    QRectF box;      // device pixels: x from the run's left to its right edge
    bool rtl = false;
    QFont font;
    QTransform toDevice;
};

class RunEngine : public QPaintEngine {
public:
    RunEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QTransform t = painter()->deviceTransform();
        const QRectF logical(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        runs.push_back({item.text(), t.mapRect(logical), bool(item.renderFlags() & QTextItem::RightToLeft),
                        item.font(), t});
    }
    Type type() const override { return QPaintEngine::User; }
    QVector<DrawnRun> runs;
};

class RunDevice : public QPaintDevice {
public:
    explicit RunDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RunEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        }
        return 0;
    }

private:
    QSize size_;
};

// A word as it stands on the paper, in twips.
struct PlacedWord {
    QString text;
    double left = 0, right = 0, middle = 0; // x edges, y middle
};

QString plain(QString text) {
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression("[\u200e\u200f\u202a-\u202e\u2066-\u2069]"));
    return text;
}

// The words of the runs the screen drew on page 1 of the view, in paper twips.
QVector<PlacedWord> screenWords(const QVector<DrawnRun>& runs, const QRectF& page, double perTwip) {
    QVector<PlacedWord> out;
    for (const DrawnRun& run : runs) {
        // Word edges along the run, measured with the run's own font in its
        // own units, then carried to the device like the run.
        const QFontMetricsF metrics(run.font);
        const double scale = run.toDevice.m11();
        int start = 0;
        const QString text = run.text;
        while (start < text.size()) {
            while (start < text.size() && text.at(start).isSpace()) ++start;
            int end = start;
            while (end < text.size() && !text.at(end).isSpace()) ++end;
            if (end == start) break;
            const double before = metrics.horizontalAdvance(text.left(start)) * scale;
            const double width = metrics.horizontalAdvance(text.mid(start, end - start)) * scale;
            double left = run.rtl ? run.box.right() - before - width : run.box.left() + before;
            out.push_back({plain(text.mid(start, end - start)), (left - page.left()) / perTwip,
                           (left + width - page.left()) / perTwip, (run.box.center().y() - page.top()) / perTwip});
            start = end;
        }
    }
    return out;
}

// The words of page 1 of a PDF as poppler reads them, in twips. Poppler
// gives each Arabic letter a box of its own: letters whose boxes touch on one
// line make a word, read right to left when it holds Arabic.
QVector<PlacedWord> pdfWords(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", "-enc", "UTF-8", path, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    struct Glyph {
        QString text;
        double left, right, top, bottom;
    };
    QVector<Glyph> glyphs;
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        QString text = w.captured(5);
        text.replace("&apos;", "'").replace("&quot;", "\"").replace("&amp;", "&");
        glyphs.push_back({plain(text), w.captured(1).toDouble() * 20, w.captured(3).toDouble() * 20,
                          w.captured(2).toDouble() * 20, w.captured(4).toDouble() * 20});
    }
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) {
        return std::abs(a.top - b.top) > 1 ? a.top < b.top : a.left < b.left;
    });
    QVector<PlacedWord> out;
    QVector<Glyph> run;
    const auto flush = [&] {
        if (run.isEmpty()) return;
        QStringList parts;
        bool arabic = false;
        for (const Glyph& g : run) {
            parts << g.text;
            for (const QChar c : g.text) arabic |= c.script() == QChar::Script_Arabic;
        }
        if (arabic) std::reverse(parts.begin(), parts.end());
        out.push_back({parts.join(QString()), run.first().left, run.last().right,
                       (run.first().top + run.first().bottom) / 2});
        run.clear();
    };
    for (const Glyph& g : glyphs) {
        if (!run.isEmpty() && (std::abs(g.top - run.last().top) > 1 || g.left - run.last().right > 10)) flush();
        run.push_back(g);
    }
    flush();
    return out;
}

} // namespace

// The screen and the paper take one text path: the words of a header that
// mixes Arabic and digits stand at the same places, in the same order, with
// the same spaces between them, on the preview and in the PDF.
TEST(Preview, ScreenAndPdfPlaceTheSameWords) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(5));
    // (No lam-alef in these words: the PDF's text keeps no letters for that
    // ligature, so a reader could not find the word.)
    const QStringList captions = {"1448 الفصل الدراسي الثاني", "الشعبة 1  رياضيات", "لجنة 3 ب"};
    layout->control("Section4", "kl5").setCaption(captions[0]);
    layout->control("Section4", "class").setCaption(captions[1]);
    layout->control("Section4", "Label1").setCaption(captions[2]);
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    w->resize(1000, 800);
    QApplication::processEvents();
    PageView* view = w->view();
    view->setCurrentPage(1);
    QApplication::processEvents();

    RunDevice device(view->viewport()->size());
    view->viewport()->render(&device);
    const QVector<PlacedWord> screen = screenWords(device.engine.runs, view->pageRect(1), view->pixelsPerTwip());

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("sheet.pdf");
    writePdf(w->document(), pdf);
    const QString keep = velmora::test::picturesFolder();
    velmora::test::checkWindow(w, "Preview-header-digits", velmora::test::previewShows(w));
    // For a look: the paper beside the screen.
    if (!keep.isEmpty()) QFile::copy(pdf, QDir(keep).filePath("Preview-header-digits.pdf"));
    const QVector<PlacedWord> paper = pdfWords(pdf);
    ASSERT_FALSE(paper.isEmpty());

    auto find = [](const QVector<PlacedWord>& words, const QString& text, double middle) -> const PlacedWord* {
        const PlacedWord* best = nullptr;
        for (const PlacedWord& w : words)
            if (w.text == text && (!best || std::abs(w.middle - middle) < std::abs(best->middle - middle))) best = &w;
        return best;
    };
    int compared = 0;
    for (const QString& caption : captions) {
        for (const QString& text : caption.split(' ', Qt::SkipEmptyParts)) {
            const QString word = plain(text);
            const PlacedWord* printed = find(paper, word, 0);
            if (!printed) {
                QStringList all;
                for (const PlacedWord& p : paper) all << p.text;
                FAIL() << "not in the PDF: " << word.toStdString() << " among " << all.join(" | ").toStdString();
            }
            const PlacedWord* shown = find(screen, word, printed->middle);
            ASSERT_NE(shown, nullptr) << "not on the screen: " << word.toStdString();
            // Within half a point: the same place, so the same gaps and order.
            EXPECT_NEAR(shown->left, printed->left, 10) << word.toStdString();
            EXPECT_NEAR(shown->right, printed->right, 10) << word.toStdString();
            EXPECT_NEAR(shown->middle, printed->middle, 60) << word.toStdString();
            ++compared;
        }
    }
    EXPECT_EQ(compared, 10);
    w->close();
}

namespace {

// The texts a person reads in a dialog (labels, buttons, group titles, tab
// names, list entries, tips) of the widgets shown, with what each widget
// needs and has of width. Lists of printers, paper sizes and units hold
// names, not words, and are left out.
struct ShownText {
    QString where;
    QString text;
    int width = 0;
    int needs = 0;
};

QVector<ShownText> shownTexts(QWidget* root) {
    QVector<ShownText> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        const QString where = QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
        const int needs = w->sizeHint().width();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->wordWrap()) out.push_back({where, l->text(), l->width(), needs});
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            out.push_back({where, b->text(), b->width(), needs});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            out.push_back({where, g->title(), g->width(), g->fontMetrics().horizontalAdvance(g->title())});
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i) out.push_back({where, t->tabText(i), 0, 0});
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->objectName() != "printers" && c->objectName() != "pageSizeCombo" && c->objectName() != "unitCombo")
                for (int i = 0; i < c->count(); ++i) out.push_back({where, c->itemText(i), 0, 0});
        }
        if (!w->toolTip().isEmpty()) out.push_back({where + " tip", w->toolTip(), 0, 0});
    }
    return out;
}

// Latin words left in a text, "PDF" and the separators aside.
bool hasLatinWords(QString text) {
    text.remove("PDF");
    return text.contains(QRegularExpression("[A-Za-z]{2,}"));
}

void expectArabicAndUncut(QWidget* dialog, const char* state) {
    for (const ShownText& t : shownTexts(dialog)) {
        if (t.text.isEmpty()) continue;
        EXPECT_FALSE(hasLatinWords(t.text)) << state << ": " << t.where.toStdString() << " reads " << t.text.toStdString();
        EXPECT_GE(t.width, t.needs) << state << ": " << t.where.toStdString() << " cut: " << t.text.toStdString();
    }
    const QSize wanted = dialog->sizeHint().boundedTo(dialog->screen()->availableGeometry().size());
    EXPECT_GE(dialog->width(), wanted.width()) << state;
    EXPECT_GE(dialog->height(), wanted.height()) << state;
}

QPushButton* buttonReading(QWidget* root, const QString& part) {
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->isVisibleTo(root) && b->text().contains(part)) return b;
    return nullptr;
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

} // namespace

// The print dialog reads Arabic from end to end (Qt's texts, and ours where
// Qt has none), cuts nothing at its own size, collapsed, with its options
// open and in its properties; printing to a file offers the sheet's own name
// in Documents.
TEST(Preview, PrintDialogInArabicUncutOfferingTheSheetsName) {
    ASSERT_TRUE(loadQtTranslations());
    // A fixed list of printers, whatever this machine has: none, so that
    // every name the dialog shows is a text of its own.
    setPrintSystem(std::make_shared<test::FakePrintSystem>());
    QTemporaryDir documents;
    PrintSession::setFallbackFolder(documents.path());
    auto layout = LayoutLoader::loadStored("General");
    layout->setDataSource(test::classRows(40));
    layout->setDocumentTitle("كشف عام", "الشعبة 1 - الرياضيات 1-1");
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    QFile(documents.filePath("كشف عام - الشعبة 1 - الرياضيات 1-1.pdf")).open(QIODevice::WriteOnly);
    const QString offered = w->offeredPdfPath();
    EXPECT_EQ(offered, documents.filePath("كشف عام - الشعبة 1 - الرياضيات 1-1 (2).pdf"));

    QPrinter printer(QPrinter::HighResolution);
    auto dialog = makePrintDialog(printer, w->document().pageCount(), offered, w);
    dialog->show();
    settle();
    auto* printers = dialog->findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    for (int i = 0; i < printers->count(); ++i)
        EXPECT_FALSE(QPrinterInfo::availablePrinterNames().contains(printers->itemText(i)))
            << "a printer the print system does not offer: " << printers->itemText(i).toStdString();
    auto* file = dialog->findChild<QLineEdit*>("filename");
    EXPECT_EQ(file->text(), QDir::toNativeSeparators(offered));
    EXPECT_EQ(file->layoutDirection(), Qt::LeftToRight) << "a path reads left to right";
    const QString keep = velmora::test::picturesFolder();
    if (!keep.isEmpty()) dialog->grab().save(QDir(keep).filePath("PrintDialog-collapsed.png"));
    expectArabicAndUncut(dialog.get(), "collapsed");
    QPushButton* cancel = buttonReading(dialog.get(), "إلغاء");
    ASSERT_NE(cancel, nullptr) << "Cancel reads as a whole word";

    QPushButton* options = buttonReading(dialog.get(), "خيارات");
    ASSERT_NE(options, nullptr);
    options->click();
    settle();
    auto* tabs = dialog->findChild<QTabWidget*>("tabs");
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        settle();
        if (!keep.isEmpty()) dialog->grab().save(QDir(keep).filePath(QString("PrintDialog-options-%1.png").arg(i)));
        expectArabicAndUncut(dialog.get(), i == 0 ? "options, copies" : "options, options");
    }
    EXPECT_NE(dialog->findChild<QRadioButton*>("pagesRadioButton"), nullptr);

    // The printer's properties: a dialog of its own, opened modally.
    bool looked = false;
    QTimer::singleShot(300, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top == dialog.get() || top == w || !qobject_cast<QDialog*>(top)) continue;
            auto* propertyTabs = top->findChild<QTabWidget*>("tabs");
            for (int i = 0; propertyTabs && i < propertyTabs->count(); ++i) {
                propertyTabs->setCurrentIndex(i);
                settle();
                expectArabicAndUncut(top, "properties");
            }
            if (!keep.isEmpty()) top->grab().save(QDir(keep).filePath("PrintDialog-properties.png"));
            looked = true;
            static_cast<QDialog*>(top)->reject();
        }
    });
    QPushButton* properties = dialog->findChild<QPushButton*>("properties");
    ASSERT_NE(properties, nullptr);
    properties->click();
    EXPECT_TRUE(looked);
    dialog->reject();
    w->close();
}

namespace {

// The messages the program showed, answered with `answer`.
struct Messages {
    explicit Messages(ui::Answer answer = ui::Answer::Ok) {
        ui::setMessageAnswerer([this, answer](const ui::ShownMessage& m) {
            texts << m.text;
            return answer;
        });
    }
    QStringList texts;
};

// A box of Qt's own among the windows: Qt speaking for the program.
bool qtBoxShown() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(top) && top->isVisible()) return true;
    return false;
}

} // namespace

// A file chosen in the print dialog that cannot be printed into is refused
// in the program's own message, with why and the path, and the dialog stays
// open for another choice; Qt's own box never comes. Where Documents cannot
// be written, another folder is offered. A file that exists is replaced only
// when the user says so.
TEST(Preview, PrintDialogRefusesAFileInTheProgramsOwnWords) {
    ASSERT_TRUE(loadQtTranslations());
    setPrintSystem(std::make_shared<test::FakePrintSystem>());
    QTemporaryDir home;
    using Kind = test::BlockedFolder::Kind;
    QStringList skipped;
    for (const Kind kind : {Kind::FileInTheWay, Kind::RefusesWriting}) {
        const test::BlockedFolder blocked(kind, home.filePath(kind == Kind::FileInTheWay ? "file" : "refusing"));
        if (!blocked.made()) {
            skipped << blocked.why();
            continue;
        }
        const QString path = blocked.path() + "/كشف عام - الشعبة 1.pdf";
        QPrinter printer(QPrinter::HighResolution);
        auto dialog = makePrintDialog(printer, 3, path, nullptr);
        dialog->show();
        settle();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->count() - 1); // print to a file
        Messages shown;
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        settle();
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_TRUE(shown.texts[0].startsWith("لا يمكن الطباعة إلى الملف " + isolatedPath(QDir::toNativeSeparators(path)) +
                                              "\n" + files::writeReason(blocked.error())))
            << shown.texts[0].toStdString();
        EXPECT_TRUE(dialog->isVisible()) << "the dialog waits for another choice";
        EXPECT_FALSE(qtBoxShown());
        // Documents there: the dialog offers a folder that can be written.
        PrintSession::setFallbackFolder(blocked.path());
        EXPECT_NE(writableOfferFolder(), blocked.path());
        EXPECT_EQ(files::checkFolder(writableOfferFolder()), 0);
    }
    // A file that is there: No keeps the dialog open, Yes prints over it.
    const QString there = home.filePath("كشف.pdf");
    test::writeFile(there, "the old sheet");
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        QPrinter printer(QPrinter::HighResolution);
        auto dialog = makePrintDialog(printer, 3, there, nullptr);
        dialog->show();
        settle();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->count() - 1);
        Messages shown(answer);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        settle();
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_TRUE(shown.texts[0].contains(isolatedPath(QDir::toNativeSeparators(there))));
        EXPECT_EQ(dialog->result() == QDialog::Accepted, answer == ui::Answer::Yes);
        EXPECT_FALSE(qtBoxShown());
        if (answer == ui::Answer::Yes) {
            EXPECT_EQ(printChoiceOf(printer).file, there);
        }
        EXPECT_EQ(test::readFile(there), "the old sheet") << "nothing written before the print";
    }
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("\n").toStdString();
}

// Printing from the preview into a file that cannot be written (a file in
// its folder's place, a folder that refuses writing, a full disk): the
// message says why, a line is logged, and no file is left, not even an
// empty one.
TEST(Preview, PrintToAFileThatCannotBeWrittenIsToldAndLeavesNothing) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(100));
    layout->setDocumentTitle("كشف عام", "الشعبة 1 - الرياضيات 1-1");
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    QTemporaryDir home;
    using Kind = test::BlockedFolder::Kind;
    QStringList skipped;
    for (const Kind kind : {Kind::FileInTheWay, Kind::RefusesWriting, Kind::DiskFull}) {
        const test::BlockedFolder blocked(kind, home.filePath(QString("folder-%1").arg(int(kind))));
        if (!blocked.made()) {
            skipped << blocked.why();
            continue;
        }
        const QString out = blocked.path() + "/كشف عام.pdf";
        PreviewWindow::setPrintDialogRunner([&](PrintChoice& choice, int, const QString&, QWidget*) {
            choice.file = out;
            return true;
        });
        const auto files = [&] {
            return QDir(blocked.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = files();
        Messages shown;
        test::LogCapture log;
        press(w, "PrintAction");
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_TRUE(shown.texts[0].startsWith("تعذرت طباعة التقرير:")) << shown.texts[0].toStdString();
        EXPECT_TRUE(shown.texts[0].contains(isolatedPath(QDir::toNativeSeparators(out))));
        EXPECT_TRUE(shown.texts[0].endsWith(files::writeReason(blocked.error()))) << shown.texts[0].toStdString();
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].startsWith("velmora.report: printing the preview of")) << log.lines()[0].toStdString();
        EXPECT_TRUE(log.lines()[0].contains(SystemCause(blocked.error()).systemWords()));
        EXPECT_EQ(files(), before) << "a file left behind";
    }
    w->close();
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("\n").toStdString();
}

// Printing from the preview on a printer: the pages chosen go to it as one
// job named after the sheet, with the options chosen; a printer that
// refuses the job is told with why, and the sheet is kept in Documents.
TEST(Preview, PrintOnAPrinterIsOneCheckedJob) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(100)); // three pages
    layout->setDocumentTitle("كشف عام", "الشعبة 1 - الرياضيات 1-1");
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    QTemporaryDir documents;
    PrintSession::setFallbackFolder(documents.path());
    auto printers = test::FakePrintSystem::printerTakingJobs("office");
    setPrintSystem(printers);
    PreviewWindow::setPrintDialogRunner([&](PrintChoice& choice, int, const QString&, QWidget*) {
        choice.printer = "office";
        choice.pages = {2, 3, 1};
        choice.options = {{"copies", "2"}};
        return true;
    });
    Messages shown;
    press(w, "PrintAction");
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join("\n").toStdString();
    ASSERT_EQ(printers->jobs.size(), 1);
    EXPECT_EQ(printers->jobs[0].name, "كشف عام - الشعبة 1 - الرياضيات 1-1");
    EXPECT_EQ(printers->jobs[0].options, (JobOptions{{"copies", "2"}}));
    EXPECT_EQ(test::pdfPageCount(printers->jobs[0].pdf), 2);

    printers->answer = JobAnswer{};
    printers->answer.refusal = Refusal::NotAccepting;
    press(w, "PrintAction");
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith("لم يُطبع التقرير على الطابعة " + isolated("office") + ":\r\n" +
                                          refusalReason(Refusal::NotAccepting, {})))
        << shown.texts[0].toStdString();
    const QString kept = documents.filePath("كشف عام - الشعبة 1 - الرياضيات 1-1.pdf");
    EXPECT_TRUE(shown.texts[0].contains(isolatedPath(QDir::toNativeSeparators(kept))));
    EXPECT_EQ(test::pdfPageCount(kept), 2);
    w->close();
}
