// Pictures of the editor with each panel and of the repair window, each
// checked for what it must show (support/Pictures.h) and kept as PNG with
// VELMORA_PICTURES.
#include "UpkeepFixture.h"
#include "support/Pictures.h"

#include "students/Reset_ids.h"
#include "students/StudentsReorder.h"

#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::students;

namespace {
class ShotsTest : public UpkeepFixture {};

void save(QWidget* w, const QString& name, const test::Shows& shows) {
    w->show();
    test::checkWindow(w, "upkeep-" + name, shows);
}

// The editor as it always stands: its title bar (the window's border drawn
// over its rim), the class selector, the tasks and the list; with `panel`
// (its objectName) open over the list, its close mark on its title strip.
test::Shows editor(const QString& panel, test::Shows more) {
    static const QHash<QString, QString> closeMarks = {{"Picture1", "Image4"},     {"PicAddClass", "Image1"},
                                                       {"PicAddStudent", "Image2"}, {"Picture3", "Image6"},
                                                       {"PicRearrange", "Image3"}};
    more.drawn << QStringList{"top_bar", "ImNew", "Sho3bah_1", "SelectList"};
    more.overlaps << test::Overlap{"top_bar", "MyBorder"};
    if (!panel.isEmpty()) {
        more.drawn << QStringList{panel, panel + "Title"};
        more.overlaps << test::Overlap{"SelectList", panel} << test::Overlap{panel + "Title", closeMarks.value(panel)};
    }
    more.texts << test::Text{"TopTitle", "تحرير بيانات الطلاب"} << test::Text{"lab_move(0)", "نقل طالب/ طلاب"}
               << test::Text{"lab_move(1)", "إضافة فصل"} << test::Text{"lab_move(2)", "إضافة طالب"}
               << test::Text{"lab_move(4)", "حذف طالب"} << test::Text{"lab_move(5)", "تعديل بيانات طالب"}
               << test::Text{"lab_move(6)", "إعادة ضبط الأرقام"};
    return more;
}

// The repair window: its command, the count of missing records and the
// list; with a student chosen, the frame that edits the record by hand.
test::Shows repair(bool chosen, test::Shows more) {
    more.drawn << QStringList{"Command1", "lab_count", "List2"};
    more.texts << test::Text{"Command1", "إعادة ضبط السجلات الذاتي"};
    if (chosen) {
        more.drawn << QStringList{"Picture1", "lab_to_edit", "stu_new_id", "cmd_update"};
        more.texts << test::Text{"Label1", "تعديل يدوي للسجل الأكاديمي"} << test::Text{"cmd_update", "تحديث"};
    }
    return more;
}
} // namespace

TEST_F(ShotsTest, EditorPanelsAndRepairWindow) {
    course("1", "عبد الرحمن بن عبد العزيز آل سعود", "1100223344", C1, S1);
    course("2", "محمد عبدالله O'Brien", "1100223355", C1, S1);
    course("3", "سعد بلا سجل", "", C1, S1);
    course("1", "سعد بلا سجل", "", C2, S1);
    teacher("أ.خالد بن فهد المعلم", C1, S1);
    track("01", "عبد الرحمن بن عبد العزيز آل سعود", "1100223344", K1);
    track("02", "فيصل", "1100223366", K1);
    track("01", "زياد", "1100223377", K10);
    fillMainSelector();
    StudentsReorder::setPauseScale(0);

    StudentsReorder* w = StudentsReorder::instance();
    w->Sho3bah_1->setListIndex(0);
    w->SelectList->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    w->SelectList->item(1)->setSelected(true);
    const QString abdulrahman = "عبد الرحمن بن عبد العزيز آل سعود";
    save(w, "editor-course", editor({}, {{"Sho3bah_2"},
                                         {{"Sho3bah_1", S1},
                                          {"Sho3bah_2", C1},
                                          {"SelectList", "1100223344 | " + abdulrahman},
                                          {"SelectList", "1100223355 | محمد عبدالله O'Brien"},
                                          {"SelectList", " | سعد بلا سجل"}}}));

    w->lab_move_Click(0);
    w->Combo1->setListIndex(1);
    save(w, "panel-move", editor("Picture1", {{"Combo1", "Command1"}, {{"Command1", "انقل الطالب إلى"}, {"Combo1", w->Combo1->listText()}}}));
    w->Image4_Click();

    w->lab_move_Click(1);
    w->text7[0]->setText("علوم طبيعية");
    save(w, "panel-addclass",
         editor("PicAddClass", {{"text7(0)", "text7(1)"},
                                {{"Label4(0)", "اسم الفصل:"}, {"Label4(1)", "رقم الفصل:"}, {"text7(0)", "علوم طبيعية"}, {"Command9", "أضف"}}}));
    w->Image1_Click();

    w->lab_move_Click(2);
    w->txAddNewName[0]->setText("طالب جديد");
    save(w, "panel-addstudent",
         editor("PicAddStudent", {{"txAddNewName(0)", "txAddNewName(1)", "txAddNewName(2)"},
                                  {{"Label4(3)", "الاسم:"},
                                   {"Label4(4)", "السجل :"},
                                   {"Label4(5)", "الترتيب:"},
                                   {"txAddNewName(0)", "طالب جديد"},
                                   {"Command4", "أضف"}}}));
    w->Image2_Click();

    w->lab_move_Click(4);
    save(w, "panel-delete",
         editor("Picture3", {{"Label4(2)"},
                             {{"Label4(2)", " " + abdulrahman},
                              {"StuDelete(0)", "حذف من المادة"},
                              {"StuDelete(1)", "حذف من الشعبة"},
                              {"StuDelete(2)", "حذف من المدرسة"}}}));
    w->Image6_Click();

    w->lab_move_Click(5);
    save(w, "panel-edit",
         editor("PicRearrange", {{"text7(4)", "student_order"},
                                 {{"Label4(6)", "الاسم:"}, {"Label4(7)", "الرقم:"}, {"text7(4)", abdulrahman}, {"Command6", "تعديل بيانات الطالب"}}}));
    w->Image3_Click();

    w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(K1));
    save(w, "editor-track", editor({}, {{}, {{"Sho3bah_1", K1}, {"SelectList", "01 | " + abdulrahman}, {"SelectList", "02 | فيصل"}}, {}, {"Sho3bah_2"}}));
    w->close();

    Reset_ids* r = Reset_ids::instance();
    r->List2->setCurrentRow(0);
    r->List2_Click();
    r->stu_new_id->setText("1100223388");
    save(r, "repair", repair(true, {{}, {{"lab_count", "يوجد 2 سجل أكاديمي مفقود"}, {"List2", "سعد بلا سجل,"}, {"stu_new_id", "1100223388"}}}));
    r->close();
}

// A first session on awkward data: quotes in names, courses and record
// numbers, names with trailing blanks, a class label ending in a blank, and
// classes "-1" beside "-10". Every question and report is pictured too.
TEST_F(ShotsTest, AwkwardDataTour) {
    int boxes = 0;
    ui::setMessageAnswerer([&](const ui::ShownMessage& m) {
        shown << m;
        if (ui::MGForm* box = ui::currentMessageForm())
            test::checkWindow(box, QStringLiteral("upkeep-tour-box-%1").arg(++boxes, 2, 10, QLatin1Char('0')),
                              test::messageBoxShows(m));
        return m.buttons == 1 ? ui::Answer::Ok : answer;
    });
    const QString A1 = "الشعبة 1", A10 = "الشعبة 10", English = "English 'A'", Maths = "رياضيات";
    const QString Blank = "الثاني الثانوي -2 ";
    course("1", "عبدالله O'Brien", "1001", English, A1);
    course("2", "سعد ", "", English, A1);
    course("3", "سعد ", "", Maths, A1);
    course("4", "خالد", "1004", English, A1);
    teacher("أ. فهد O'Hara", English, A1);
    course("1", "زياد", "2001", English, A10);
    teacher("أ. علي", English, A10);
    track("5", "عبدالله O'Brien", "1001", K1);
    track("10", "بدر ", "3002", K1);
    track("07", "زياد", "2001", K10);
    track("01", "ماجد", "5001", Blank);
    fillMainSelector();
    StudentsReorder::setPauseScale(0);

    StudentsReorder* w = StudentsReorder::instance();
    w->Sho3bah_2->setListIndex(w->Sho3bah_2->findText(English));
    save(w, "tour-01-course", editor({}, {{"Sho3bah_2"},
                                          {{"Sho3bah_1", A1},
                                           {"Sho3bah_2", English},
                                           {"SelectList", "1001 | عبدالله O'Brien"},
                                           {"SelectList", "1004 | خالد"}}}));
    EXPECT_EQ(w->SelectList->count(), 3); // not the students of "الشعبة 10"

    answer = ui::Answer::Ok;
    w->lab_move_Click(2);
    w->txAddNewName[0]->setText("نواف O'Neil ");
    w->txAddNewName[1]->setText("7707");
    w->txAddNewName[2]->setText("3");
    save(w, "tour-02-add", editor("PicAddStudent", {{}, {{"txAddNewName(0)", "نواف O'Neil "}, {"txAddNewName(1)", "7707"}, {"Command4", "أضف"}}}));
    w->Command4->click();
    w->Image2_Click();
    EXPECT_EQ(w->SelectList->count(), 4);

    w->SelectList->setCurrentRow(0);
    w->lab_move_Click(5);
    w->text7[4]->setText("سعد الجديد");
    save(w, "tour-03-edit", editor("PicRearrange", {{}, {{"text7(4)", "سعد الجديد"}, {"Command6", "تعديل بيانات الطالب"}}}));
    w->Command6->click();
    w->Image3_Click();

    w->SelectList->setCurrentRow(1);
    w->lab_move_Click(4);
    save(w, "tour-04-delete", editor("Picture3", {{"Label4(2)"},
                                                    {{"StuDelete(0)", "حذف من المادة"},
                                                     {"StuDelete(1)", "حذف من الشعبة"},
                                                     {"StuDelete(2)", "حذف من المدرسة"}}}));
    answer = ui::Answer::Cancel;
    w->StuDelete[1]->click();
    w->Image6_Click();

    w->lab_move_Click(0);
    w->SelectList->item(1)->setSelected(true);
    w->Combo1->setListIndex(w->Combo1->findText(A10));
    save(w, "tour-05-move", editor("Picture1", {{"Combo1"}, {{"Combo1", A10}, {"Command1", "انقل الطالب إلى"}}}));
    answer = ui::Answer::No;
    w->Command1->click();
    w->Image4_Click();

    w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(Blank));
    answer = ui::Answer::Ok;
    w->lab_move_Click(6);
    save(w, "tour-06-class-with-trailing-blank", editor({}, {{}, {{"Sho3bah_1", Blank}, {"SelectList", "01 | ماجد"}}, {}, {"Sho3bah_2"}}));
    EXPECT_EQ(w->SelectList->count(), 1);

    w->lab_move_Click(1);
    w->text7[0]->setText("علوم - طبيعية");
    w->Command9->click();
    save(w, "tour-07-added-class", editor("PicAddClass", {{"text7(0)"}, {{"Label4(0)", "اسم الفصل:"}, {"Command9", "أضف"}}}));
    w->close();

    Reset_ids* r = Reset_ids::instance();
    save(r, "tour-08-repair", repair(false, {{}, {{"List2", "سعد ,"}}}));
    r->List2->setCurrentRow(0);
    r->List2_Click();
    r->stu_new_id->setText("8808");
    save(r, "tour-09-repair-by-hand", repair(true, {{}, {{"stu_new_id", "8808"}}}));
    r->cmd_update->click();
    // One record left to mend, the hand-editing frame gone.
    save(r, "tour-10-repair-after", repair(false, {{}, {{"lab_count", "يوجد 1 سجل أكاديمي مفقود"}}, {}, {"Picture1"}}));
    r->close();
}
