// Pictures of the main window as a person sees it: the home view, each menu
// open, the lists panel and the credits; each of the window's size and not
// blank, kept as PNG files with VELMORA_PICTURES (support/Pictures.h).
#include "MainFormSupport.h"
#include "support/Pictures.h"

#include "calendar/Clock.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/SelectorCombo.h"
#include "register/StudentsSelect.h"

#include <QDir>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

class MainFormScreens : public MainFormTest {
protected:
    void save(QWidget* w, const QString& name) { test::checkWindow(w, name); }
};

TEST_F(MainFormScreens, MainWindow) {
    completeSchoolData();
    const QStringList subjects = {QStringLiteral("لغتي"), QStringLiteral("رياضيات"), QStringLiteral("العلوم"),
                                  QStringLiteral("الدراسات الإسلامية")};
    for (int s = 1; s <= 4; ++s)
        for (const QString& subject : subjects)
            addCourseRow(QStringLiteral("الشعبة 1/%1 الصف الأول المتوسط").arg(s), subject);
    addTrackRow(QStringLiteral("الأول الثانوي - 1"));
    addTrackRow(QStringLiteral("الثاني الثانوي - 3"));
    calendar::setClock([] { return QDateTime(QDate(2024, 11, 14), QTime(9, 0)); });
    MainForm::Hooks h;
    h.anotherCopyRunning = [] { return false; };
    h.endProcess = [](int) {};
    MainForm::setHooks(h);
    MainForm* f = MainForm::instance();
    calendar::setClock({});
    f->show();
    save(f, QStringLiteral("main-home"));

    f->BarTop_MouseMove(1);
    f->hoverArray(QStringLiteral("MainSelect"), 14);
    save(f, QStringLiteral("main-menu"));
    f->Form_MouseMove(Qt::NoButton, QPoint(8000, 9000));

    f->PicMenu[3]->show();
    for (ui::HoverLabel* item : f->MainSelect) item->show();
    save(f, QStringLiteral("admin-menu-all-items"));
    f->PicMenu[3]->hide();

    f->PicMenu[2]->move(f->PicMenu[1]->pos());
    f->PicMenu[2]->show();
    for (ui::HoverLabel* item : f->Label1) item->show();
    f->hoverArray(QStringLiteral("Label1"), 0);
    save(f, QStringLiteral("print-menu-all-items"));
    f->PicMenu[2]->hide();

    f->BarTop_Click(2);
    save(f, QStringLiteral("lists-tab0"));
    for (int t : {1, 3, 4}) {
        f->Label2_Click(t);
        save(f, QStringLiteral("lists-tab%1").arg(t));
    }
    f->Image4_Click();
    f->Image7_Click(1);
    save(f, QStringLiteral("credits"));
    f->Image8_Click();
    f->MainSelect_Click(1);
    save(f, QStringLiteral("marks-distribution-panel"));
}

TEST_F(MainFormScreens, RegisterBesideTheMainWindow) {
    completeSchoolData();
    for (const QString& subject : {QStringLiteral("لغتي"), QStringLiteral("رياضيات")})
        addCourseRow(QStringLiteral("الشعبة 1/1 الصف الأول المتوسط"), subject);
    MainForm* f = MainForm::instance();
    f->show();
    f->MainSelect[3]->clicked();
    reg::StudentsSelect* r = reg::StudentsSelect::existing();
    ASSERT_NE(r, nullptr);
    r->MainSelect_Click(0);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // The screen as a person sees it: both windows in their places.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Both windows drawn where they stand.
    test::checkPicture(screen, QStringLiteral("register-beside-main"),
                       {test::regionOf(f->frameGeometry(), screen.size()), test::regionOf(r->frameGeometry(), screen.size())});
    save(r, QStringLiteral("register-entry"));
    r->close();
}

} // namespace
