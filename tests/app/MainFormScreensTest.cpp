// Pictures of the main window as a person sees it: the home view, each menu
// open, the lists panel and the credits; each checked for what it must show
// (support/Pictures.h) and kept as PNG files with VELMORA_PICTURES.
#include "MainFormSupport.h"
#include "support/Pictures.h"

#include "calendar/Clock.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgramName.h"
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

class MainFormScreens : public MainFormTest {};

// What the main window shows whatever is open over it: the title strip with
// the program's name, the top bar's tabs, the close and minimise marks, and
// today in the status bar.
test::Shows frame(MainForm* f, test::Shows more) {
    // The strip's middle, between the tabs, holds the program's name.
    const QRect left = f->BarTop[2]->geometry(), right = f->BarTop[1]->geometry();
    more.areas << test::Area{QStringLiteral("title strip"),
                             QRect(QPoint(left.right() + 1, 0), QPoint(right.left() - 1, left.bottom()))};
    more.captions << ui::ProgramName;
    more.drawn << QStringList{"BarTop(0)", "BarTop(1)", "BarTop(2)", "Image10", "Image11", "Picture1", "Image7(1)"};
    more.texts << QStringList{QStringLiteral("بيانات المدرسة"), QStringLiteral("الرئيسة"), QStringLiteral("الكشوفات"),
                              // 14 November 2024, a Thursday.
                              QStringLiteral("1446/05/12"), QStringLiteral("الخميس")};
    return more;
}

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
    ASSERT_FALSE(f->Ver->text().isEmpty());
    // The version stands on the home picture, under its name and motto.
    test::checkWindow(f, QStringLiteral("main-home"),
                      frame(f, {{"Image3", "Ver"},
                                {f->Ver->text()},
                                {},
                                {},
                                {},
                                {ui::ProgramName, QStringLiteral("كشوف الطلاب وسجلات الدرجات")},
                                {{"Image3", "Ver"}}}));

    f->BarTop_MouseMove(1);
    f->hoverArray(QStringLiteral("MainSelect"), 14);
    test::checkWindow(f, QStringLiteral("main-menu"),
                      frame(f, {{"PicMenu(1)"},
                                {QStringLiteral("جلب بيانات طلاب المقررات"), QStringLiteral("جلب بيانات طلاب المسارات"),
                                 QStringLiteral("تحرير بيانات الطلاب قيد التطوير"), QStringLiteral("كشف بتوزيع الدرجات"),
                                 QStringLiteral("إعادة ضبط الأرقام"), QStringLiteral("مسح جميع الأسماء"),
                                 QStringLiteral("صفحة البرنامج"), QStringLiteral("طريقة الاستخدام")},
                                {},
                                {},
                                {},
                                {},
                                // The menu hangs from the bar over its tab's
                                // lower edge, to the window's right edge and
                                // one pixel past it.
                                {{"PicMenu(1)", "MainForm"}, {"BarTop(1)", "PicMenu(1)"}}}));
    f->Form_MouseMove(Qt::NoButton, QPoint(8000, 9000));

    f->PicMenu[3]->show();
    for (ui::HoverLabel* item : f->MainSelect) item->show();
    test::checkWindow(f, QStringLiteral("admin-menu-all-items"),
                      frame(f, {{"PicMenu(3)", "Image9(2)"},
                                {QStringLiteral("الغياب والتأخر"), QStringLiteral("الغياب والسلوكيات"),
                                 QStringLiteral("إدارة الموظفين"), QStringLiteral("الكنترول"), QStringLiteral("قوائم الكنترول"),
                                 QStringLiteral("توزيع الصفوف على اللجان"), QStringLiteral("  كل صف لجنة مستقلة"),
                                 QStringLiteral("بنود الدليل الإجرائي")},
                                {},
                                {},
                                {},
                                {},
                                // The heading "الكنترول" on its separator.
                                {{"Image9(2)", "lblبياناتالبرنامج(3)"}}}));
    f->PicMenu[3]->hide();

    f->PicMenu[2]->move(f->PicMenu[1]->pos());
    f->PicMenu[2]->show();
    for (ui::HoverLabel* item : f->Label1) item->show();
    f->hoverArray(QStringLiteral("Label1"), 0);
    test::checkWindow(f, QStringLiteral("print-menu-all-items"),
                      frame(f, {{"PicMenu(2)"},
                                {QStringLiteral("طباعة الكشوف"), QStringLiteral("كشوف"), QStringLiteral("رصد وإشعار"),
                                 QStringLiteral("مدارس تحفيظ القرآن الكريم"), QStringLiteral("غياب وتأخر الطلاب"),
                                 QStringLiteral("غياب وتأخر الموظفين")},
                                {},
                                {},
                                {},
                                {},
                                {{"PicMenu(2)", "MainForm"}, {"BarTop(1)", "PicMenu(2)"}}}));
    f->PicMenu[2]->hide();

    // The lists panel: its tabs, both selectors, the close bar and each
    // tab's commands.
    const QStringList tabs = {QStringLiteral("عام"), QStringLiteral("يومي"), QStringLiteral("درجات الفترة"),
                              QStringLiteral("تحفيظ القرآن"), QStringLiteral("إغلاق")};
    struct Tab {
        int tab;
        QStringList drawn, texts;
    };
    const Tab lists[] = {
        {0, {"StuNames(0)"}, {QStringLiteral("متابعة الغياب الأسبوعي"), QStringLiteral("استلام الكتب"), QStringLiteral("كشف عام"),
                              QStringLiteral("تصدير الأسماء "), QStringLiteral("الوكيل الفني  [تجريبي]"),
                              QStringLiteral(" إلى الوورد [ عامودي]"), QStringLiteral(" إلى الوورد [ أفقي ]"),
                              QStringLiteral("الملصقات")}},
        {1, {"StuNames(1)"}, {QStringLiteral("متابعة عام"), QStringLiteral("متابعة موزع"), QStringLiteral("أربعة أسابيع"),
                              QStringLiteral("نموذج طولي"), QStringLiteral("نموذج 30 ")}},
        {3, {"StuNames(3)", "Final_Exam", "h_print"},
         {QStringLiteral("عرض"), QStringLiteral("طباعة جميع مواد الشعبة"), QStringLiteral("طباعة جميع شعب المدرسة"),
          QStringLiteral("معدل الفترات نهاية الفصل"), QStringLiteral("طباعة عرضية")}},
        {4, {"StuNames(4)"}, {QStringLiteral("القرآن الكريم - فترة"), QStringLiteral("التقويم اليومي للحفظ"),
                              QStringLiteral("خلاصة التقويم الفتري تجويد وترتيل")}},
    };
    f->BarTop_Click(2);
    EXPECT_EQ(f->Sho3bah_1->listText(), QStringLiteral("الشعبة 1/1 الصف الأول المتوسط"));
    for (const Tab& t : lists) {
        f->Label2_Click(t.tab);
        test::checkWindow(f, QStringLiteral("lists-tab%1").arg(t.tab),
                          frame(f, {QStringList{"PicPrint", "Label2(0)", "Label2(1)", "Label2(3)", "Label2(4)", "Shape1",
                                                "Sho3bah_1", "Sho3bah_2", "Image4"} +
                                        t.drawn,
                                    // The chosen section and subject read whole in their boxes.
                                    tabs + QStringList{f->Sho3bah_1->listText(), QStringLiteral("الدراسات الإسلامية")} +
                                        t.texts,
                                    {},
                                    {},
                                    {},
                                    {},
                                    // The first tab and its mark reach past the panel's
                                    // edge; the close bar's caption lies on it.
                                    {{"Label2(0)", "PicPrint"}, {"Shape1", "PicPrint"}, {"Image4", "lblClosePanel"}}}));
    }
    f->Image4_Click();
    f->Image7_Click(1);
    test::checkWindow(f, QStringLiteral("credits"),
                      frame(f, {{"ThanksPic", "Image2", "Image8", "Thanks"},
                                {ui::normalizeLineBreaks(MainForm::creditsText())},
                                {},
                                {},
                                {},
                                {QStringLiteral("شكر وتقدير")}}));
    f->Image8_Click();
    f->MainSelect_Click(1);
    test::checkWindow(f, QStringLiteral("marks-distribution-panel"),
                      frame(f, {{"pic_subject_list", "lblSubjectList", "close_subject_list", "Comb_subject_list"},
                                {QStringLiteral("عرض الجدول"), f->Comb_subject_list->currentText()},
                                {},
                                {},
                                {},
                                {QStringLiteral("كشف بتوزيع الدرجات")},
                                // The close mark on the title strip.
                                {{"lblSubjectList", "close_subject_list"}}}));
    EXPECT_FALSE(f->Comb_subject_list->currentText().isEmpty());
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
    test::checkWindow(r, QStringLiteral("register-entry"),
                      {{"PicNew", "ImNew", "Today", "DayName", "Sho3bah_1", "Sho3bah_2", "SelectList"},
                       {QStringLiteral("اختر أسماء الموظفين ثم اضغط إضافة تأخر أو إضافة غياب"), QStringLiteral("التقويم"),
                        QStringLiteral("الشعبة 1/1 الصف الأول المتوسط"), QStringLiteral("رياضيات"),
                        QStringLiteral("إضافة غياب"), QStringLiteral("سلوكيات")},
                       {},
                       {},
                       {},
                       {},
                       // The entry panel reaches past the window's lower edge.
                       {{"PicNew", r->objectName()}}});
    r->close();
}

} // namespace
