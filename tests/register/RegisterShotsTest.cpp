// Pictures of the register with each panel, each checked for what it must
// show (support/Pictures.h) and kept as PNG with VELMORA_PICTURES.
#include "RegisterFixture.h"
#include "support/Pictures.h"

#include "platform/ui/HoverLabel.h"
#include "register/LineListFile.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

using namespace velmora;
using namespace velmora::test;
using reg::StudentsSelect;

namespace {

class RegisterShots : public RegisterFixture {
protected:
    // The register opened from the main menu over the main window, its
    // classes in the selector.
    StudentsSelect* openRegister() {
        seedClasses();
        fillMainSelector();
        calendar();
        shell->window.show();
        StudentsSelect::openFromMainMenu();
        return StudentsSelect::existing();
    }
};

// The register with `panel` (its objectName) open and what it shows; the
// window's heading stands over every panel but the saved-dates editor. The
// entry, browsing and clearing panels are larger than the window (their
// empty ends lie past its edges), and the correcting panel, when open,
// stands over the lower part of the panel under it.
void save(QWidget* w, const QString& name, const QString& panel, test::Shows shows) {
    if (!shows.drawn.contains("Picture7")) shows.texts << test::Text{"MenuHeading", QStringLiteral("غياب وتأخر الطلاب")};
    if (!panel.isEmpty()) shows.drawn << panel;
    if (panel == "PicNew" || panel == "PicEdit" || panel == "Picture1") shows.overlaps << test::Overlap{panel, w->objectName()};
    if (shows.drawn.contains("Picture2")) {
        shows.overlaps << test::Overlap{panel, "Picture2"};
        if (panel == "PicEdit") shows.overlaps << test::Overlap{"EditRows", "Picture2"};
    }
    test::checkWindow(w, "register-" + name, shows);
}

// The entry panel: today, the selectors, the class's students, its commands.
test::Shows entry(test::Shows more) {
    more.drawn << QStringList{"ImNew", "Today", "DayName", "ChooseDate", "Sho3bah_1", "Sho3bah_2", "SelectList"};
    more.texts << QList<test::Text>{{"Label1(0)", QStringLiteral("اختر أسماء الموظفين ثم اضغط إضافة تأخر أو إضافة غياب")},
                                    {"Today", QStringLiteral("1446/05/04")},
                                    {"DayName", QStringLiteral("الخميس")},
                                    {"ChooseDate", QStringLiteral("التقويم")},
                                    {"lblSection", QStringLiteral("الشعبة")},
                                    {"lblClass", QStringLiteral("المادة")},
                                    {"SelectList", QStringLiteral("أحمد علي")},
                                    {"SelectList", QStringLiteral("بدر سالم")},
                                    {"SelectList", QStringLiteral("تركي فهد")},
                                    {"AddAbcent(0)", QStringLiteral("إضافة غياب")},
                                    {"AddAbcent(1)", QStringLiteral("سلوكيات")}};
    return more;
}

// The correcting panel over the entries: the student, the excuse and its
// commands.
const QList<test::Text> Excuses = {
    {"Option2(0)", QStringLiteral("بدون عذر")}, {"Option2(1)", QStringLiteral("بعذر")}, {"Label4(0)", QStringLiteral("العذر :")}};

// The edit panel: the date field, the kinds, the rows of the day.
test::Shows edit(test::Shows more) {
    more.drawn << QStringList{"ImEdit", "Frame4", "Label8", "EditRows", "Labedit(0)", "LabDate(0)"};
    more.texts << QList<test::Text>{{"Label9", QStringLiteral("البيانات الأقرب لليوم:")},
                                    {"Label8", QStringLiteral("1446/05/14")},
                                    {"Option1(0)", QStringLiteral("غياب")},
                                    {"Option1(1)", QStringLiteral("سلوكيات")},
                                    {"Option3(0)", QStringLiteral("بدون عذر")},
                                    {"Option3(1)", QStringLiteral("بعذر")},
                                    {"Labedit(0)", QStringLiteral("عبدالرحمن بن عبدالعزيز آل سعود 5")}};
    return more;
}

// The saved-dates editor the find panel opens when no date is saved yet,
// over the upper part of the find panel, above its period, kind and excuse
// frames.
const test::Shows Dates = {
    {"Picture7", "Image3", "Image5", "Text8", "Label13", "List2", "Frame1", "Frame2", "Frame3", "Command7", "Command18"},
    {{"Picture7Title", QStringLiteral("التواريخ المحفوظة")},
     {"Image5", QStringLiteral("حذف")},
     {"lblTitle", QStringLiteral("الوصف")},
     {"lblDate", QStringLiteral("التاريخ")},
     {"Label13", QStringLiteral("اضغط لتحديد التاريخ")},
     {"lblList2", QStringLiteral("التصنيفات الحالية")},
     {"Period(0)", QStringLiteral("يوم")},
     {"Period(2)", QStringLiteral("شهر")},
     {"Period(3)", QStringLiteral("فترة")},
     {"Kind(0)", QStringLiteral("غياب")},
     {"Kind(1)", QStringLiteral("سلوكية")},
     {"Excuse(2)", QStringLiteral("الجميع")},
     {"Command7", QStringLiteral("عرض")},
     {"Frame1Caption", QStringLiteral("المدة")},
     {"Frame2Caption", QStringLiteral("النوع")},
     {"Frame3Caption", QStringLiteral("العذر")},
     {"Command18", QStringLiteral("مسح جميع بيانات التأخر")}},
    {},
    {},
    {},
    {},
    {{"PicFind", "Picture7"}}};

} // namespace

TEST_F(RegisterShots, EveryPanel) {
    StudentsSelect* w = openRegister();
    ASSERT_NE(w, nullptr);
    save(w, "menu", {},
         {{"MainSelect(0)", "MainSelect(4)"},
          {{"MainSelect(0)", QStringLiteral("إضافة غياب أو سلوكية")},
           {"MainSelect(1)", QStringLiteral("تعديل ")},
           {"MainSelect(2)", QStringLiteral("استعلام")},
           {"MainSelect(3)", QStringLiteral("رموز سلوكية")},
           {"MainSelect(4)", QStringLiteral("مسح البيانات")}}});
    {
        // The register beside the main window, as a person sees them.
        QPixmap both(shell->window.width() + 200, shell->window.height());
        both.fill(Qt::darkGray);
        QPainter p(&both);
        p.drawPixmap(0, 0, shell->window.grab());
        p.drawPixmap(w->x() - shell->window.x(), 0, w->grab());
        p.end();
        test::checkPicture(both.toImage(), "register-beside");
    }
    w->MainSelect_Click(0);
    save(w, "new", "PicNew", entry({}));
    w->SelectList->item(0)->setSelected(true);
    w->SelectList->item(2)->setSelected(true);
    w->AddAbcent_Click(1);
    if (w->Picture2->isHidden()) w->Picture2->show(), w->Picture2->raise();
    // The first student chosen for an entry: the entry panel over the list.
    save(w, "new-walk", "PicNew",
         entry({{"Picture2", "Image2", "Label10", "Label3", "Combo6", "Text1", "Text2", "Command1"},
                Excuses + QList<test::Text>{{"lblTime", QStringLiteral("الوقت :")}, {"Command1", QStringLiteral("حفظ")}}}));
    w->Image2_Click();
    w->ImNew_Click();
    {
        reg::RegisterStore store;
        for (int i = 0; i < 30; ++i) {
            reg::RegisterEntry e = reg::RegisterEntry::forDate(QStringLiteral("1446/05/%1").arg(10 + i % 5, 2, 10, QLatin1Char('0')),
                                                               QStringLiteral("الأحد"));
            e.d0 = QString::number(5000 + i);
            e.d1 = QStringLiteral("عبدالرحمن بن عبدالعزيز آل سعود %1").arg(i + 1);
            e.d8 = QStringLiteral("0");
            e.d10 = QStringLiteral("0");
            store.insert(reg::RegisterTable::Absence, e);
        }
    }
    w->MainSelect_Click(1);
    w->Label8->setText(QStringLiteral("1446/05/14"));
    w->Label11->setText(QStringLiteral("1446/05/07"));
    w->ComEdit->click();
    w->Labedit_MouseMove(2);
    save(w, "edit", "PicEdit", edit({}));
    w->Labedit_Click(1);
    save(w, "edit-correct", "PicEdit",
         edit({{"Picture2", "Label3", "Combo6", "Command11", "Stu_Abcet_del"},
               Excuses + QList<test::Text>{{"Labedit(1)", QStringLiteral("عبدالرحمن بن عبدالعزيز آل سعود 10")},
                                           {"Command11", QStringLiteral("تغيير")},
                                           {"Stu_Abcet_del", QStringLiteral("حذف")}}}));
    w->Image2_Click();
    w->ImEdit_Click();
    w->MainSelect_Click(2);
    save(w, "find", "PicFind", Dates);
    w->Picture7->show();
    w->Picture7->raise();
    save(w, "dates", "PicFind", Dates);
    w->Picture7->hide();
    w->Image8_Click();
    w->MainSelect_Click(3);
    save(w, "codes", "PicConfig",
         {{"ImClass", "Text4", "ClAdd", "ItemsAdd", "Clasfi", "RemoveIt"},
          {{"Label1(1)", QStringLiteral("الرمز")},
           {"Label1(5)", QStringLiteral("التصنيف")},
           {"Label1(6)", QStringLiteral("التصنيفات الحالية")},
           {"ItemsAdd", QStringLiteral("+")}}});
    w->PicConfig->hide();
    w->MainSelect_Click(4);
    save(w, "clear", "Picture1",
         {{"Image1", "Command13", "Command12"},
          {{"Picture1Title", QStringLiteral("مسح البيانات")},
           {"Command13", QStringLiteral("مسح بيانات الغياب")},
           {"Command12", QStringLiteral("مسح بيانات السلوكيات")}}});
}

// Saved dates under long titles read whole in the period lists, the year of
// each date to its first digit.
TEST_F(RegisterShots, SavedDatesWithLongTitles) {
    const QStringList dates = {QStringLiteral("نهاية الفصل الدراسي الأول:1448/07/04"),
                               QStringLiteral("بداية اختبارات الدور الثاني:1448/08/01")};
    reg::writeLineList(reg::datesFilePath(), dates);
    StudentsSelect* w = openRegister();
    ASSERT_NE(w, nullptr);
    w->MainSelect_Click(2);
    w->Combo2->setListIndex(0);
    w->Combo3->setListIndex(1);
    save(w, "find-long-dates", "PicFind",
         {{"Combo2", "Combo3", "Label5", "Label6"}, {{"Combo2", dates[0]}, {"Combo3", dates[1]}, {"Label5", QStringLiteral("1448/07/04")}, {"Label6", QStringLiteral("1448/08/01")}}});
}
