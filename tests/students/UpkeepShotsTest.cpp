// Pictures of the editor with each panel and of the repair window, written
// to /tmp/upkeep-*.png when UPKEEP_SHOTS is set (for looking at them).
#include "UpkeepFixture.h"

#include "students/Reset_ids.h"
#include "students/StudentsReorder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::students;

namespace {
class ShotsTest : public UpkeepFixture {};

void save(QWidget* w, const QString& name) {
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/upkeep-%1.png").arg(name)));
}
} // namespace

TEST_F(ShotsTest, EditorPanelsAndRepairWindow) {
    if (qEnvironmentVariableIsEmpty("UPKEEP_SHOTS")) GTEST_SKIP() << "UPKEEP_SHOTS not set";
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
    save(w, "editor-course");

    w->lab_move_Click(0);
    w->Combo1->setListIndex(1);
    save(w, "panel-move");
    w->Image4_Click();

    w->lab_move_Click(1);
    w->text7[0]->setText("علوم طبيعية");
    save(w, "panel-addclass");
    w->Image1_Click();

    w->lab_move_Click(2);
    w->txAddNewName[0]->setText("طالب جديد");
    save(w, "panel-addstudent");
    w->Image2_Click();

    w->lab_move_Click(4);
    save(w, "panel-delete");
    w->Image6_Click();

    w->lab_move_Click(5);
    save(w, "panel-edit");
    w->Image3_Click();

    w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(K1));
    save(w, "editor-track");
    w->close();

    Reset_ids* r = Reset_ids::instance();
    r->List2->setCurrentRow(0);
    r->List2_Click();
    r->stu_new_id->setText("1100223388");
    save(r, "repair");
    r->close();
}
