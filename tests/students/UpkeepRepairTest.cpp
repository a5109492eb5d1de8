// Repair of missing record numbers: by hand through the window, and the
// automatic pass over the known name/number pairs.
#include "UpkeepFixture.h"

#include "students/RecordRepair.h"
#include "students/Reset_ids.h"
#include "students/StudentsReorder.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace velmora;
using namespace velmora::test;
using students::RecordRepair;
using students::Reset_ids;

namespace {

class RepairTest : public UpkeepFixture {
protected:
    void SetUp() override {
        UpkeepFixture::SetUp();
        // One student with three course rows without a number, and one of
        // his rows in another section that already has a number.
        course("1", "سعد O'Hara", "", C1, S1);
        course("1", "سعد O'Hara", "", C2, S1);
        course("1", "سعد O'Hara", "", C1, S2);
        course("2", "سعد O'Hara", "999", C2, S2);
        teacher("أ.خالد", C1, S1); // a teacher row without a number is not missing
        course("3", "زيد", "0", C1, S1); // "0" is neither missing nor known
    }
};

} // namespace

TEST_F(RepairTest, ByHandFillsOnlyTheEmptyRowsOfThatName) {
    Reset_ids* w = Reset_ids::instance();
    EXPECT_FALSE(shell->window.isEnabled());
    EXPECT_EQ(w->lab_count->text(), "يوجد 3 سجل أكاديمي مفقود");
    ASSERT_EQ(w->List2->count(), 3);
    EXPECT_EQ(w->List2->item(2)->text(), "سعد O'Hara,");
    EXPECT_FALSE(w->Picture1->isVisibleTo(w));

    // Store without a chosen entry: refused, nothing written.
    w->stu_new_id->setText("123");
    w->cmd_update->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, "حدد الطالب واكتب سجله الأكاديمي");

    w->List2->setCurrentRow(1);
    w->List2_Click();
    EXPECT_TRUE(w->Picture1->isVisibleTo(w));
    EXPECT_EQ(w->lab_to_edit->text(), "سعد O'Hara,");
    w->stu_new_id->setText("12'34");
    w->cmd_update->click();

    EXPECT_EQ(shown.size(), 1); // no message on success
    EXPECT_EQ(w->lab_count->text(), "لا يوجد سجلات مفقودة");
    EXPECT_EQ(w->List2->count(), 0);
    EXPECT_FALSE(w->Picture1->isVisibleTo(w));
    EXPECT_TRUE(w->stu_new_id->text().isEmpty());
    EXPECT_EQ(rows("SELECT d1, d2, d3 FROM T1 ORDER BY rowid"),
              (QStringList{"سعد O'Hara|0|12'34", "سعد O'Hara|0|12'34", "سعد O'Hara|0|12'34", "سعد O'Hara|0|999",
                           "أ.خالد|1|", "زيد|0|0"}));
    w->close();
    EXPECT_TRUE(shell->window.isEnabled());
}

TEST_F(RepairTest, AutomaticPassSkipsNamesWithTwoNumbers) {
    // Two students named "خالد" with different numbers, one row missing.
    course("4", "خالد", "6001", C1, S1);
    course("5", "خالد", "6002", C2, S1);
    course("6", "خالد", "", C1, S2);

    Reset_ids* w = Reset_ids::instance();
    EXPECT_EQ(w->lab_count->text(), "يوجد 4 سجل أكاديمي مفقود");
    // Known pairs are kept as item data: a name with a comma stays whole.
    EXPECT_EQ(w->List1->count(), 3);

    w->Command1->click();
    EXPECT_EQ(w->lab_count->text(), "يوجد 1 سجل أكاديمي مفقود");
    EXPECT_EQ(w->List2->item(0)->text(), "خالد,");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.endsWith("\r\nخالد")) << shown[0].text.toStdString();
    EXPECT_EQ(rows("SELECT d1, d3 FROM T1 ORDER BY rowid"),
              (QStringList{"سعد O'Hara|999", "سعد O'Hara|999", "سعد O'Hara|999", "سعد O'Hara|999", "أ.خالد|",
                           "زيد|0", "خالد|6001", "خالد|6002", "خالد|"}));
}

TEST_F(RepairTest, NamesWithCommasAndEmptyTables) {
    course("7", "علي، بن, سالم", "", C1, S1);
    course("8", "علي، بن, سالم", "7007", C2, S1);
    const students::AutoRepairResult r =
        RecordRepair::repairAutomatically(conn(), RecordRepair::knownPairs(conn()));
    EXPECT_TRUE(r.skippedNames.isEmpty());
    EXPECT_EQ(rows("SELECT d3 FROM T1 WHERE d1 = ?", {"علي، بن, سالم"}), (QStringList{"7007", "7007"}));

    conn().Execute("DELETE FROM T1");
    EXPECT_TRUE(RecordRepair::missingRows(conn()).isEmpty());
    EXPECT_TRUE(RecordRepair::knownPairs(conn()).isEmpty());
    EXPECT_EQ(RecordRepair::countText(0), "لا يوجد سجلات مفقودة");
    EXPECT_EQ(RecordRepair::repairAutomatically(conn(), {}).rowsUpdated, 0);
}

TEST_F(RepairTest, ByHandStoresArabicIndicDigitsAsLatinDigits) {
    EXPECT_EQ(RecordRepair::repairByHand(conn(), "سعد O'Hara", "١٢٣۴"), 3);
    EXPECT_EQ(rows("SELECT DISTINCT d3 FROM T1 WHERE d1 = ? ORDER BY d3", {"سعد O'Hara"}), (QStringList{"1234", "999"}));
}

TEST_F(RepairTest, DamagedDatabaseIsReportedByBothWindows) {
    // The database file overwritten with text: each window opens, says so in
    // red, and leaves the main window to come back when it closes.
    conn().Close();
    QFile file(data::DataRoot::databaseFile("MyDatabase.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();

    Reset_ids* repair = Reset_ids::instance();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().style, 1);
    EXPECT_EQ(repair->List2->count(), 0);
    repair->Command1->click(); // the automatic pass over an unreadable table
    repair->close();
    EXPECT_TRUE(shell->window.isEnabled());

    shown.clear();
    shell->sections->clearEntries();
    shell->sections->addEntry(K1);
    students::StudentsReorder::setPauseScale(0);
    students::StudentsReorder* editor = students::StudentsReorder::instance();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().style, 1);
    EXPECT_EQ(editor->SelectList->count(), 0);
    editor->close();
    EXPECT_TRUE(shell->window.isEnabled());
}
