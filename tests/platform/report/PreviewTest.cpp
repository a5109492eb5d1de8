// The preview window: Qt's print preview of the snapshot, in Arabic, fitted
// to its width, with zoom, pages, printing through the print dialog, and
// gone once closed.
#include "ReportTestData.h"
#include "support/Pictures.h"

#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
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

int pdfPages(const QString& path) {
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.section(':', 1).trimmed().toInt();
    return -1;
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
    EXPECT_EQ(w->view()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // Qt's own texts, in Arabic, right to left.
    EXPECT_TRUE(loadQtTranslations());
    EXPECT_EQ(w->findChild<QAction*>("PrintAction")->text(), "اطبع");
    EXPECT_EQ(w->findChild<QAction*>("NextPageAction")->text(), "الصّفحة التّالية");
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    const QRect area = w->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w->geometry()));
    const QString keep = velmora::test::picturesFolder();
    if (!keep.isEmpty()) {
        // For a look: the window, the whole screen, and Qt's print dialog.
        w->grab().save(QDir(keep).filePath("Preview-StudentsNames.png"));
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
    PreviewWindow::setPrintDialogRunner([&](QPrinter& printer, int pages, QWidget*) {
        shownWith = pages;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        return true;
    });
    press(w, "PrintAction");
    PreviewWindow::setPrintDialogRunner({});
    EXPECT_EQ(shownWith, 3);
    EXPECT_EQ(pdfPages(out), 4);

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
    layout->setWidth(16700);
    layout->Show();
    PreviewWindow* w = layout->preview();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    QGraphicsView* view = w->view()->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "part of the page's width is out of view";
    // Fitted to the width: the page fills the view from side to side.
    const QRect page = view->mapFromScene(view->scene()->itemsBoundingRect()).boundingRect();
    EXPECT_GT(page.width(), view->viewport()->width() * 0.9);
    const QString keep = velmora::test::picturesFolder();
    if (!keep.isEmpty()) w->grab().save(QDir(keep).filePath("Preview-landscape.png"));
}
