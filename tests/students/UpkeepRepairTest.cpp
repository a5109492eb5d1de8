// Repair of missing record numbers: by hand through the window, and the
// automatic pass over the known name/number pairs.
#include "UpkeepFixture.h"

#include "students/RecordRepair.h"
#include "students/Reset_ids.h"
#include "students/StudentsReorder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::test;
using students::RecordRepair;
using students::Reset_ids;

namespace {

class RepairTest : public UpkeepFixture {
protected:
    void SetUp() override {
        UpkeepFixture::SetUp();
        seed();
    }
    void seed() {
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

TEST_F(RepairTest, ByHandFillsANamelessRowByItself) {
    // Rows without a name are not one student: each entry fills its own row.
    struct Case {
        const char* label;
        QVariant name;
    };
    const Case cases[] = {{"NULL name", QVariant()}, {"empty name", QString("")}, {"blank name", QString("  ")}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        conn().Execute("DELETE FROM T1");
        for (const char* d0 : {"1", "2"})
            conn().Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, '0', '', '0', '', ?, ?)",
                           {QString(d0), k.name, C1, S1});
        shown.clear();

        Reset_ids* w = Reset_ids::instance();
        ASSERT_EQ(w->List2->count(), 2);
        w->List2->setCurrentRow(1);
        w->List2_Click();
        w->stu_new_id->setText("٥٠٥");
        w->cmd_update->click();

        EXPECT_TRUE(shown.isEmpty()) << texts().join("\n").toStdString();
        EXPECT_EQ(w->lab_count->text(), "يوجد 1 سجل أكاديمي مفقود");
        EXPECT_EQ(w->List2->count(), 1);
        EXPECT_FALSE(w->Picture1->isVisibleTo(w));
        EXPECT_EQ(rows("SELECT d0, d3 FROM T1 ORDER BY rowid"), (QStringList{"1|", "2|505"}));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RepairTest, StoreThatChangesNothingSaysSo) {
    const QString pick = "حدد الطالب واكتب سجله الأكاديمي";
    const QString changed = "لم يُحدَّث أي سجل لأن بيانات هذا الطالب تغيرت، وقد أُعيد عرض القائمة";
    struct Case {
        const char* label;
        int row;               // entry chosen, -1 for none
        const char* number;    // typed
        const char* meanwhile; // written to T1 after the list was read
        QString message;
        bool panelOpen;
        int listed; // entries after the store
    };
    const Case cases[] = {
        {"no number", 0, "", "", pick, true, 4},
        {"blanks for a number", 0, "   ", "", pick, true, 4},
        {"no entry chosen", -1, "55", "", pick, true, 4},
        {"name filled elsewhere", 0, "55", "UPDATE T1 SET d3 = '77' WHERE d1 = 'سعد O''Hara'", changed, false, 1},
        {"nameless row deleted", 3, "55", "DELETE FROM T1 WHERE d1 IS NULL", changed, false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        conn().Execute("DELETE FROM T1");
        seed();
        conn().Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('9', NULL, '0', '', '0', '', ?, ?)",
                       {C2, S2});
        shown.clear();
        Reset_ids* w = Reset_ids::instance();
        ASSERT_EQ(w->List2->count(), 4);
        w->List2->setCurrentRow(k.row < 0 ? 0 : k.row);
        w->List2_Click();
        if (k.row < 0) w->List2->clearSelection();
        if (*k.meanwhile) conn().Execute(k.meanwhile);
        const QStringList expected = rows("SELECT rowid, * FROM T1 ORDER BY rowid");
        w->stu_new_id->setText(k.number);
        w->cmd_update->click();

        EXPECT_EQ(texts(), QStringList{k.message});
        EXPECT_EQ(w->Picture1->isVisibleTo(w), k.panelOpen);
        EXPECT_EQ(w->List2->count(), k.listed);
        EXPECT_EQ(rows("SELECT rowid, * FROM T1 ORDER BY rowid"), expected);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RepairTest, AutomaticPassThatFillsNothingSaysSo) {
    // No missing name carries a number elsewhere (a row without a name does
    // not pass its number on to another); then nothing is missing.
    conn().Execute("UPDATE T1 SET d1 = 'بدر' WHERE d3 = '999'");
    course("4", "", "777", C2, S1);
    course("5", "", "", C2, S1);
    const struct {
        const char* label;
        const char* before;
        QString message;
        int listed;
    } cases[] = {
        {"no known number", "",
         "لم يُحدَّث أي سجل لأن أسماء الطلاب المفقودة سجلاتهم لا تحمل سجلاً أكاديمياً في صفوف أخرى، فأدخلها يدوياً", 4},
        {"nothing missing", "UPDATE T1 SET d3 = '5' WHERE d3 = ''", "لا يوجد سجلات مفقودة", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        if (*k.before) conn().Execute(k.before);
        shown.clear();
        Reset_ids* w = Reset_ids::instance();
        w->Command1->click();
        EXPECT_EQ(texts(), QStringList{k.message});
        EXPECT_EQ(w->List2->count(), k.listed);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window opens with the focus on a control that writes nothing: Space
// and Enter there leave every stored number as it was. The same keys on the
// automatic repair fill the missing numbers, so the keys do reach a control.
TEST_F(RepairTest, OpensWithTheFocusOnAControlThatWritesNothing) {
    const QStringList stored = rows("SELECT d1, d3 FROM T1 ORDER BY rowid");
    Reset_ids* w = Reset_ids::showRepair();
    w->activateWindow();
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->window(), w);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(focused, key);
    EXPECT_EQ(rows("SELECT d1, d3 FROM T1 ORDER BY rowid"), stored);
    EXPECT_EQ(w->lab_count->text(), "يوجد 3 سجل أكاديمي مفقود");

    w->Command1->setFocus();
    QTest::keyClick(w->Command1, Qt::Key_Space);
    EXPECT_EQ(w->lab_count->text(), "لا يوجد سجلات مفقودة");
    EXPECT_TRUE(shown.isEmpty());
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
