// Pictures of the lists panel at work: a real courses workbook and a tracks
// workbook imported, then every visible item clicked with the real previews;
// each screen must show the main window and the preview drawn. Kept as PNG
// with VELMORA_PICTURES (under xvfb-run for real windows).
#include "MainFormSupport.h"
#include "support/FakePrintSystem.h"
#include "support/Pictures.h"
#include "support/PreviewShows.h"

#include "app/MyHelp.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/SelectorCombo.h"
#include "printing/MarksBatch.h"
#include "students/CoursesImport.h"
#include "students/TracksImport.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The screen, with ink where each shown top-level window stands; each
// preview shown shows its toolbar and its page (support/PreviewShows.h).
void saveScreen(const QString& name) {
    settle();
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QList<QRectF> inked;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->frameGeometry().intersected(QRect(QPoint(0, 0), screen.size())).isEmpty())
            inked << test::regionOf(w->frameGeometry().intersected(QRect(QPoint(0, 0), screen.size())), screen.size());
    EXPECT_FALSE(inked.isEmpty()) << name.toStdString();
    test::checkPicture(screen, name, inked);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<report::PreviewWindow*>(w); preview && preview->isVisible())
            test::checkWindow(preview, name + QStringLiteral("-preview"), test::previewShows(preview));
}

} // namespace

TEST_F(MainFormTest, ListsPanelShots) {
    // The batch's PDF goes to the pictures folder, or to a temporary one.
    QTemporaryDir scratch;
    const QString dir = velmora::test::picturesFolder().isEmpty() ? scratch.path() : velmora::test::picturesFolder();
    QDir().mkpath(dir);
    completeSchoolData();
    {
        db::Connection c;
        c.Open(data::connectionText());
        ASSERT_EQ(students::CoursesImport::run(test::fixture("courses_ok.xlsx"), c).kind,
                  students::ImportOutcome::Kind::Imported);
        ASSERT_EQ(students::TracksImport::run(test::fixture("tracks_ok.xlsx"), c).kind,
                  students::ImportOutcome::Kind::Imported);
    }
    MainForm* f = MainForm::instance();
    f->show();
    f->BarTop_Click(2);
    f->Sho3bah_1->setListIndex(f->Sho3bah_1->findText(QStringLiteral("الشعبة 1")));
    settle();
    const QStringList tabs = {"0", "1", "", "3"};
    struct Shot {
        int tab;
        int item;
    };
    const Shot shots[] = {{0, 10}, {0, 13}, {0, 14}, {1, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 11}, {3, 0},
                          {0, 9},  {1, 8},  {1, 4},  {1, 12}};
    for (const Shot& s : shots) {
        f->Label2_Click(s.tab);
        f->PrNames_Click(s.item);
        saveScreen(QStringLiteral("panel-item-%1").arg(s.item, 2, 10, QLatin1Char('0')));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::PreviewWindow*>(w)) w->close();
    }
    // A track class.
    f->Sho3bah_1->setListIndex(f->Sho3bah_1->entryCount() - 1);
    f->Label2_Click(0);
    f->PrNames_Click(14);
    saveScreen("panel-track-item-14");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<report::PreviewWindow*>(w)) w->close();

    // The whole school's marks sheets without a printer: one PDF, the wait
    // window shown as the first sheet is drawn.
    f->Sho3bah_1->setListIndex(f->Sho3bah_1->findText(QStringLiteral("الشعبة 1")));
    f->Label2_Click(3);
    report::PrintSession::setFallbackFolder(dir);
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    f->marksBatch().progress = [](const printing::SheetPair& pair, int n, int total) {
        printing::MarksBatch::showProgress(pair, n, total);
        if (n == 1) saveScreen("panel-batch-wait");
    };
    f->PrNames_Click(19);
    for (const ui::ShownMessage& m : messages) std::printf("message: %s\n", qPrintable(m.text));
    // The help page that tells how the panel's sheets are printed.
    MyHelp::showPage(2);
    saveScreen("help-page-2");
    delete MyHelp::existing();
}
