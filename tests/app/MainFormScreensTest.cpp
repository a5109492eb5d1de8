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

// Takes the main window through the views a user can open and gives each to test::checkWindow with
// a list of the controls, texts and overlaps expected in it. frame() adds to each such list the
// parts that stay in sight whatever is open. The first test walks one window through its views, so
// a menu or panel is put away before the next one opens, and the order of the steps matters. The
// second opens the register from the main window, checks a picture of the whole screen for both
// windows, then checks the register alone.
class MainFormScreens : public MainFormTest {};

// What the main window shows whatever is open over it: the title strip with
// the program's name, the top bar's tabs, the close and minimise marks, and
// today in the status bar.
test::Shows frame(MainForm* f, test::Shows more) {
    // The strip's middle, between the tabs, holds the program's name.
    const QRect left = f->BarTop[2]->geometry(), right = f->BarTop[1]->geometry();
    // QRect corners are inclusive, so one pixel is stepped off each tab. With the left tab ending
    // at x 200 and the right one starting at x 700, the area runs from 201 to 699.
    more.areas << test::Area{QStringLiteral("title strip"),
                             QRect(QPoint(left.right() + 1, 0), QPoint(right.left() - 1, left.bottom()))};
    // The argument was taken by value, and these lines append to it, so what a view asks for
    // itself stays in the list beside the shared parts.
    more.captions << test::Text{"MainForm", ui::ProgramName};
    more.drawn << QStringList{"BarTop(0)", "BarTop(1)", "BarTop(2)", "Image10", "Image11", "Picture1", "Image7(1)"};
    // The date and weekday below are fixed texts, so a window passed to this function must have
    // been built while the clock stood on that day.
    more.texts << QList<test::Text>{{"BarTop(0)", QStringLiteral("بيانات المدرسة")},
                                    {"BarTop(1)", QStringLiteral("الرئيسة")},
                                    {"BarTop(2)", QStringLiteral("الكشوفات")},
                                    // 14 November 2024, a Thursday.
                                    {"Today", QStringLiteral("1446/05/12")},
                                    {"Label4", QStringLiteral("الخميس")}};
    return more;
}

TEST_F(MainFormScreens, MainWindow) {
    completeSchoolData();
    const QStringList subjects = {QStringLiteral("لغتي"), QStringLiteral("رياضيات"), QStringLiteral("العلوم"),
                                  QStringLiteral("الدراسات الإسلامية")};
    // Four sections with four subjects each give sixteen course rows; %1 becomes 1 to 4, from 1/1
    // to 1/4. They are stored before the window is created because it reads its section list while
    // starting.
    for (int s = 1; s <= 4; ++s)
        for (const QString& subject : subjects)
            addCourseRow(QStringLiteral("الشعبة 1/%1 الصف الأول المتوسط").arg(s), subject);
    addTrackRow(QStringLiteral("الأول الثانوي - 1"));
    addTrackRow(QStringLiteral("الثاني الثانوي - 3"));
    // The window writes its date and weekday while it is being built, so the clock has to be fixed
    // before instance().
    calendar::setClock([] { return QDateTime(QDate(2024, 11, 14), QTime(9, 0)); });
    // The calendar hook is left unset, so the date in the status bar is worked out from the fixed
    // clock and not supplied by the test.
    MainForm::Hooks h;
    h.anotherCopyRunning = [] { return false; };
    // Does nothing, so a request to end the program would not take the test process with it.
    h.endProcess = [](int) {};
    MainForm::setHooks(h);
    MainForm* f = MainForm::instance();
    // The labels are already written at this point and keep 14 November, which the later views
    // still expect.
    calendar::setClock({});
    f->show();
    // The version expected below is read from the label itself, so an empty label would match an
    // empty expectation and prove nothing.
    ASSERT_FALSE(f->Ver->text().isEmpty());
    // The version stands on the home picture, under its name and motto.
    test::checkWindow(f, QStringLiteral("main-home"),
                      frame(f, {{"Image3", "Ver"},
                                {{"Ver", f->Ver->text()}},
                                {},
                                {},
                                {},
                                {{"Image3", ui::ProgramName}, {"Image3", QStringLiteral("كشوف الطلاب وسجلات الدرجات")}},
                                {{"Image3", "Ver"}}}));

    // Moving the mouse over tab 1 is enough to open PicMenu(1); no click is needed.
    f->BarTop_MouseMove(1);
    // Item 14 is under the mouse when the picture is taken, and its caption must read whole in
    // that state too.
    f->hoverArray(QStringLiteral("MainSelect"), 14);
    test::checkWindow(f, QStringLiteral("main-menu"),
                      frame(f, {{"PicMenu(1)"},
                                {{"MainSelect(7)", QStringLiteral("جلب بيانات طلاب المقررات")},
                                 {"MainSelect(13)", QStringLiteral("جلب بيانات طلاب المسارات")},
                                 {"MainSelect(8)", QStringLiteral("تحرير بيانات الطلاب قيد التطوير")},
                                 {"MainSelect(1)", QStringLiteral("كشف بتوزيع الدرجات")},
                                 {"MainSelect(2)", QStringLiteral("إعادة ضبط الأرقام")},
                                 {"MainSelect(14)", QStringLiteral("مسح جميع الأسماء")},
                                 {"MainSelect(0)", QStringLiteral("صفحة البرنامج")},
                                 {"MainSelect(6)", QStringLiteral("طريقة الاستخدام")}},
                                {},
                                {},
                                {},
                                {},
                                // The menu hangs from the bar over its tab's
                                // lower edge, to the window's right edge and
                                // one pixel past it.
                                {{"PicMenu(1)", "MainForm"}, {"BarTop(1)", "PicMenu(1)"}}}));
    // A move over the form itself, with no button down, ends the hovering so that the menu does
    // not stay over the next view.
    f->Form_MouseMove(Qt::NoButton, QPoint(8000, 9000));

    // Shown directly and not through a tab, so nothing but the hide() below puts it away again.
    f->PicMenu[3]->show();
    // This goes through the whole MainSelect array, including the items that belong to PicMenu(1),
    // so that items otherwise hidden are drawn and checked as well. They are not hidden again
    // afterwards.
    for (ui::HoverLabel* item : f->MainSelect) item->show();
    test::checkWindow(f, QStringLiteral("admin-menu-all-items"),
                      frame(f, {{"PicMenu(3)", "Image9(2)"},
                                {{"lblAbsenceHeading", QStringLiteral("الغياب والتأخر")},
                                 {"MainSelect(3)", QStringLiteral("الغياب والسلوكيات")},
                                 {"MainSelect(4)", QStringLiteral("إدارة الموظفين")},
                                 {"lblبياناتالبرنامج(3)", QStringLiteral("الكنترول")},
                                 {"MainSelect(5)", QStringLiteral("قوائم الكنترول")},
                                 {"MainSelect(10)", QStringLiteral("توزيع الصفوف على اللجان")},
                                 {"MainSelect(11)", QStringLiteral("  كل صف لجنة مستقلة")},
                                 {"MainSelect(12)", QStringLiteral("بنود الدليل الإجرائي")}},
                                {},
                                {},
                                {},
                                {},
                                // The heading "الكنترول" on its separator.
                                {{"Image9(2)", "lblبياناتالبرنامج(3)"}}}));
    f->PicMenu[3]->hide();

    // Put where PicMenu(1) stands, since the overlaps expected below, with the window's edge and
    // with BarTop(1), are the ones that belong to that place.
    f->PicMenu[2]->move(f->PicMenu[1]->pos());
    f->PicMenu[2]->show();
    for (ui::HoverLabel* item : f->Label1) item->show();
    f->hoverArray(QStringLiteral("Label1"), 0);
    test::checkWindow(f, QStringLiteral("print-menu-all-items"),
                      frame(f, {{"PicMenu(2)"},
                                {{"lblPrintHeading", QStringLiteral("طباعة الكشوف")},
                                 {"Label1(0)", QStringLiteral("كشوف")},
                                 {"Label1(1)", QStringLiteral("رصد وإشعار")},
                                 {"Label1(4)", QStringLiteral("مدارس تحفيظ القرآن الكريم")},
                                 {"Label1(2)", QStringLiteral("غياب وتأخر الطلاب")},
                                 {"Label1(3)", QStringLiteral("غياب وتأخر الموظفين")}},
                                {},
                                {},
                                {},
                                {},
                                {{"PicMenu(2)", "MainForm"}, {"BarTop(1)", "PicMenu(2)"}}}));
    // The lists panel comes next, and a menu left open could cover part of it.
    f->PicMenu[2]->hide();

    // The lists panel: its tabs, both selectors, the close bar and each
    // tab's commands.
    const QList<test::Text> tabs = {{"Label2(0)", QStringLiteral("عام")},
                                    {"Label2(1)", QStringLiteral("يومي")},
                                    {"Label2(3)", QStringLiteral("درجات الفترة")},
                                    {"Label2(4)", QStringLiteral("تحفيظ القرآن")},
                                    {"lblClosePanel", QStringLiteral("إغلاق")}};
    // One row for each tab: the index given to Label2_Click, the controls to be drawn besides the
    // shared ones, and the captions of its commands. The index also names the picture, so tab 3
    // gives lists-tab3, and two rows with one index would share a picture name.
    struct Tab {
        int tab;
        QStringList drawn;
        QList<test::Text> texts;
    };
    // The rows are for tabs 0, 1, 3 and 4. Index 2 has no row here and no Label2 caption in the
    // shared list above.
    const Tab lists[] = {
        {0,
         {"StuNames(0)"},
         {{"PrNames(10)", QStringLiteral("متابعة الغياب الأسبوعي")},
          {"PrNames(13)", QStringLiteral("استلام الكتب")},
          {"PrNames(14)", QStringLiteral("كشف عام")},
          {"lblExportHeading", QStringLiteral("تصدير الأسماء ")},
          {"PrNames(16)", QStringLiteral("الوكيل الفني  [تجريبي]")},
          {"PrNames(17)", QStringLiteral(" إلى الوورد [ عامودي]")},
          {"PrNames(18)", QStringLiteral(" إلى الوورد [ أفقي ]")},
          {"PrNames(20)", QStringLiteral("الملصقات")}}},
        {1,
         {"StuNames(1)"},
         {{"PrNames(1)", QStringLiteral("متابعة عام")},
          {"PrNames(11)", QStringLiteral("متابعة موزع")},
          {"PrNames(3)", QStringLiteral("أربعة أسابيع")},
          {"PrNames(2)", QStringLiteral("نموذج طولي")},
          {"PrNames(5)", QStringLiteral("نموذج 30 ")}}},
        {3,
         {"StuNames(3)", "Final_Exam", "h_print"},
         {{"PrNames(0)", QStringLiteral("عرض")},
          {"PrNames(6)", QStringLiteral("طباعة جميع مواد الشعبة")},
          {"PrNames(19)", QStringLiteral("طباعة جميع شعب المدرسة")},
          {"Final_Exam", QStringLiteral("معدل الفترات نهاية الفصل")},
          {"h_print", QStringLiteral("طباعة عرضية")}}},
        {4,
         {"StuNames(4)"},
         {{"TF(0)", QStringLiteral("القرآن الكريم - فترة")},
          {"TF(6)", QStringLiteral("التقويم اليومي للحفظ")},
          {"TF(7)", QStringLiteral("خلاصة التقويم الفتري تجويد وترتيل")}}},
    };
    // Nothing in this test has chosen a section, yet the next line expects the first one, so
    // opening the panel must make that choice itself.
    f->BarTop_Click(2);
    EXPECT_EQ(f->Sho3bah_1->listText(), QStringLiteral("الشعبة 1/1 الصف الأول المتوسط"));
    for (const Tab& t : lists) {
        f->Label2_Click(t.tab);
        // The row's controls and captions are joined to those shared by the four tabs. The section
        // is read back from its selector, whose value was checked before the loop, while the
        // subject is written out and so is checked here for the first time.
        test::checkWindow(f, QStringLiteral("lists-tab%1").arg(t.tab),
                          frame(f, {QStringList{"PicPrint", "Label2(0)", "Label2(1)", "Label2(3)", "Label2(4)", "Shape1",
                                                "Sho3bah_1", "Sho3bah_2", "Image4"} +
                                        t.drawn,
                                    // The chosen section and subject read whole in their boxes.
                                    tabs +
                                        QList<test::Text>{{"Sho3bah_1", f->Sho3bah_1->listText()},
                                                          {"Sho3bah_2", QStringLiteral("الدراسات الإسلامية")}} +
                                        t.texts,
                                    {},
                                    {},
                                    {},
                                    {},
                                    // The first tab and its mark reach past the panel's
                                    // edge; the close bar's caption lies on it.
                                    {{"Label2(0)", "PicPrint"}, {"Shape1", "PicPrint"}, {"Image4", "lblClosePanel"}}}));
    }
    // The close bar puts the lists panel away, so the credits opened by the next line are not
    // pictured together with it.
    f->Image4_Click();
    f->Image7_Click(1);
    // creditsText() separates its lines with CR LF, so it goes through normalizeLineBreaks before
    // it is compared with the text the label shows.
    test::checkWindow(f, QStringLiteral("credits"),
                      frame(f, {{"ThanksPic", "Image2", "Image8", "Thanks"},
                                {{"Thanks", ui::normalizeLineBreaks(MainForm::creditsText())}},
                                {},
                                {},
                                {},
                                {{"Image2", QStringLiteral("شكر وتقدير")}}}));
    // Closes the credits before menu item 1 opens the marks distribution panel.
    f->Image8_Click();
    f->MainSelect_Click(1);
    test::checkWindow(f, QStringLiteral("marks-distribution-panel"),
                      frame(f, {{"pic_subject_list", "lblSubjectList", "close_subject_list", "Comb_subject_list"},
                                {{"Command2", QStringLiteral("عرض الجدول")}, {"Comb_subject_list", f->Comb_subject_list->currentText()}},
                                {},
                                {},
                                {},
                                {{"lblSubjectList", QStringLiteral("كشف بتوزيع الدرجات")}},
                                // The close mark on the title strip.
                                {{"lblSubjectList", "close_subject_list"}}}));
    // The box's expected text was taken from the box itself, so an empty one would have passed the
    // check above; this line rules that out.
    EXPECT_FALSE(f->Comb_subject_list->currentText().isEmpty());
}

// The register is a window of its own, and checkWindow looks at one window at a time. The two
// together are therefore checked on a picture of the whole screen, and the register's contents
// separately after that.
TEST_F(MainFormScreens, RegisterBesideTheMainWindow) {
    completeSchoolData();
    for (const QString& subject : {QStringLiteral("لغتي"), QStringLiteral("رياضيات")})
        addCourseRow(QStringLiteral("الشعبة 1/1 الصف الأول المتوسط"), subject);
    MainForm* f = MainForm::instance();
    f->show();
    // Emits the item's signal instead of calling the handler, so the connection between the menu
    // item and the register is tested as well.
    f->MainSelect[3]->clicked();
    // Asks for the window that is already there and not for a new one, so a null result means the
    // click opened nothing.
    reg::StudentsSelect* r = reg::StudentsSelect::existing();
    ASSERT_NE(r, nullptr);
    // Opens the entry panel, PicNew, whose controls are expected in the second check.
    r->MainSelect_Click(0);
    // Painting and layout are queued, and handling one event can post others, so several passes
    // are made before the screen is grabbed.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // The screen as a person sees it: both windows in their places.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Both windows drawn where they stand.
    test::checkPicture(screen, QStringLiteral("register-beside-main"),
                       {test::regionOf(f->frameGeometry(), screen.size()), test::regionOf(r->frameGeometry(), screen.size())});
    // The list is passed without frame(), because the register has none of the main window's tabs
    // and marks.
    test::checkWindow(r, QStringLiteral("register-entry"),
                      {{"PicNew", "ImNew", "Today", "DayName", "Sho3bah_1", "Sho3bah_2", "SelectList"},
                       {{"Label1(0)", QStringLiteral("اختر أسماء الموظفين ثم اضغط إضافة تأخر أو إضافة غياب")},
                        {"ChooseDate", QStringLiteral("التقويم")},
                        {"Sho3bah_1", QStringLiteral("الشعبة 1/1 الصف الأول المتوسط")},
                        {"Sho3bah_2", QStringLiteral("رياضيات")},
                        {"AddAbcent(0)", QStringLiteral("إضافة غياب")},
                        {"AddAbcent(1)", QStringLiteral("سلوكيات")}},
                       {},
                       {},
                       {},
                       {},
                       // The entry panel reaches past the window's lower edge.
                       {{"PicNew", r->objectName()}}});
    // A top-level window would otherwise stay on the screen after this test is done with it.
    r->close();
}

} // namespace
