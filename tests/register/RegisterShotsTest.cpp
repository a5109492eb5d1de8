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
    if (!shows.drawn.contains("Picture7")) shows.texts << QStringLiteral("غياب وتأخر الطلاب");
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
    more.texts << QStringList{QStringLiteral("اختر أسماء الموظفين ثم اضغط إضافة تأخر أو إضافة غياب"),
                              QStringLiteral("1446/05/04"), QStringLiteral("الخميس"), QStringLiteral("التقويم"),
                              QStringLiteral("الشعبة"), QStringLiteral("المادة"), QStringLiteral("أحمد علي"),
                              QStringLiteral("بدر سالم"), QStringLiteral("تركي فهد"), QStringLiteral("إضافة غياب"),
                              QStringLiteral("سلوكيات")};
    return more;
}

// The correcting panel over the entries: the student, the excuse and its
// commands.
const QStringList Excuses = {QStringLiteral("بدون عذر"), QStringLiteral("بعذر"), QStringLiteral("العذر :")};

// The edit panel: the date field, the kinds, the rows of the day.
test::Shows edit(test::Shows more) {
    more.drawn << QStringList{"ImEdit", "Frame4", "Label8", "EditRows", "Labedit(0)", "LabDate(0)"};
    more.texts << QStringList{QStringLiteral("البيانات الأقرب لليوم:"), QStringLiteral("1446/05/14"), QStringLiteral("غياب"),
                              QStringLiteral("سلوكيات"), QStringLiteral("بدون عذر"), QStringLiteral("بعذر"),
                              QStringLiteral("عبدالرحمن بن عبدالعزيز آل سعود 5")};
    return more;
}

// The saved-dates editor the find panel opens when no date is saved yet,
// over the upper part of the find panel, above its period, kind and excuse
// frames.
const test::Shows Dates = {
    {"Picture7", "Image3", "Image5", "Text8", "Label13", "List2", "Frame1", "Frame2", "Frame3", "Command7", "Command18"},
    {QStringLiteral("التواريخ المحفوظة"), QStringLiteral("حذف"), QStringLiteral("الوصف"), QStringLiteral("التاريخ"),
     QStringLiteral("اضغط لتحديد التاريخ"), QStringLiteral("التصنيفات الحالية"), QStringLiteral("يوم"), QStringLiteral("شهر"),
     QStringLiteral("فترة"), QStringLiteral("غياب"), QStringLiteral("سلوكية"), QStringLiteral("الجميع"), QStringLiteral("عرض"),
     QStringLiteral("المدة"), QStringLiteral("النوع"), QStringLiteral("العذر"),
     QStringLiteral("مسح جميع بيانات التأخر")},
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
          {QStringLiteral("إضافة غياب أو سلوكية"), QStringLiteral("تعديل "), QStringLiteral("استعلام"),
           QStringLiteral("رموز سلوكية"), QStringLiteral("مسح البيانات")}});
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
                Excuses + QStringList{QStringLiteral("الوقت :"), QStringLiteral("حفظ")}}));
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
               Excuses + QStringList{QStringLiteral("عبدالرحمن بن عبدالعزيز آل سعود 10"), QStringLiteral("تغيير"),
                                     QStringLiteral("حذف")}}));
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
          {QStringLiteral("الرمز"), QStringLiteral("التصنيف"), QStringLiteral("التصنيفات الحالية"), QStringLiteral("+")}});
    w->PicConfig->hide();
    w->MainSelect_Click(4);
    save(w, "clear", "Picture1",
         {{"Image1", "Command13", "Command12"},
          {QStringLiteral("مسح البيانات"), QStringLiteral("مسح بيانات الغياب"), QStringLiteral("مسح بيانات السلوكيات")}});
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
         {{"Combo2", "Combo3", "Label5", "Label6"}, dates + QStringList{QStringLiteral("1448/07/04"), QStringLiteral("1448/08/01")}});
}
