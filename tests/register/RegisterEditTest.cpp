// Browsing, correcting, deleting and purging saved entries.
#include "RegisterFixture.h"

#include "platform/ui/Colors.h"
#include "platform/ui/HoverLabel.h"
#include "register/LineListFile.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace velmora;
using namespace velmora::test;
using reg::RegisterTable;
using reg::StudentsSelect;

namespace {

const QString Sleep = QStringLiteral("5:نوم");
const QString Ill = QStringLiteral("7:مرض");

class RegisterEdit : public RegisterFixture {
protected:
    StudentsSelect* w = nullptr;
    reg::RegisterStore store;

    StudentsSelect* open() {
        seedClasses();
        reg::writeLineList(reg::codesFilePath(), {Sleep, Ill});
        fillMainSelector();
        calendar();
        StudentsSelect::openFromMainMenu();
        w = StudentsSelect::existing();
        w->MainSelect_Click(1);
        return w;
    }
    qint64 add(RegisterTable t, const QString& record, const QString& name, const QString& date, bool excused = false,
               const QString& code = reg::MorningLateness, const QString& minutes = "10") {
        reg::RegisterEntry e = reg::RegisterEntry::forDate(date, QStringLiteral("الأحد"));
        e.d0 = record;
        e.d1 = name;
        e.d8 = QStringLiteral("0");
        e.d10 = excused ? "1" : "0";
        e.d12 = 0;
        if (excused) e.d9 = QStringLiteral("مرض"), e.d11 = t == RegisterTable::Absence ? QVariant("7") : QVariant(7);
        if (t == RegisterTable::Behaviour) e.d7 = minutes, e.d13 = code;
        return store.insert(t, e);
    }
    void listAround(const QString& last, const QString& first) {
        w->Label8->setText(last);
        w->Label11->setText(first);
        w->ComEdit->click();
    }
    QStringList rows() const {
        QStringList out;
        for (int i : w->Labedit.keys()) out << w->Labedit[i]->text() + "|" + w->LabDate[i]->text();
        return out;
    }
    QStringList saved(const QString& table, const QString& columns) {
        return rowTexts(store.connection().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY Id").arg(columns, table)),
                        "NULL");
    }
};

TEST_F(RegisterEdit, ListsTheWindowNewestFirstAndScrolls) {
    open();
    add(RegisterTable::Absence, "1", "a12", "1446/05/12");
    add(RegisterTable::Absence, "1", "a13", "1446/05/13");
    add(RegisterTable::Absence, "2", "e14", "1446/05/14", true);
    add(RegisterTable::Absence, "2", "a15", "1446/05/15");
    add(RegisterTable::Absence, "3", "b13", "1446/05/13");
    add(RegisterTable::Absence, "3", "a16", "1446/05/16");
    add(RegisterTable::Behaviour, "3", "l14", "1446/05/14");
    // Before any day is picked nothing is listed.
    w->ComEdit->click();
    EXPECT_EQ(rows(), QStringList({QStringLiteral("* لم يتم تحديد تاريخ|")}));

    listAround("1446/05/15", "1446/05/13");
    EXPECT_EQ(rows(), QStringList({"a15|1446/05/15", "a13|1446/05/13", "b13|1446/05/13"}));
    w->Option3[1]->setChecked(true);
    EXPECT_EQ(rows(), QStringList({"e14|1446/05/14"}));
    w->Option1[1]->setChecked(true);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("* لا يوجد بيانات في هذا التاريخ|")}));
    w->Option3[0]->setChecked(true);
    EXPECT_EQ(rows(), QStringList({"l14|1446/05/14"}));
    // A click on the empty marker does nothing.
    w->Option1[0]->setChecked(true);
    listAround("1446/06/01", "1446/06/01");
    w->Labedit_Click(0);
    EXPECT_TRUE(w->Picture2->isHidden());

    // More entries than the panel shows: every one has its row and the
    // rows scroll.
    for (int i = 0; i < 25; ++i) add(RegisterTable::Absence, QString::number(100 + i), QString("n%1").arg(i), "1446/05/20");
    listAround("1446/05/20", "1446/05/18");
    EXPECT_EQ(w->Labedit.size(), 25);
    EXPECT_GT(w->EditRows->verticalScrollBar()->maximum(), 0);
    w->EditRows->ensureWidgetVisible(w->Labedit[24]);
    EXPECT_GT(w->EditRows->verticalScrollBar()->value(), 0);
}

TEST_F(RegisterEdit, CorrectingOrDeletingTouchesOneEntry) {
    open();
    const qint64 late = add(RegisterTable::Behaviour, "1001", QStringLiteral("أحمد"), "1446/05/14");
    const qint64 other = add(RegisterTable::Behaviour, "1001", QStringLiteral("أحمد"), "1446/05/14", false, Sleep, "0");
    w->Option1[1]->setChecked(true);
    listAround("1446/05/14", "1446/05/14");
    ASSERT_EQ(w->Labedit.size(), 2);
    const int lateRow = w->Id_data[0]->text().toLongLong() == late ? 0 : 1;
    w->Labedit_Click(lateRow);
    ASSERT_FALSE(w->Picture2->isHidden());
    EXPECT_EQ(w->Combo6->listIndex(), 0);
    EXPECT_EQ(w->Text1->text(), "10");
    w->Text1->setText("25");
    w->Command11_Click();
    EXPECT_EQ(messageTexts(shown).last(), QStringLiteral("تم تعديل السجل"));
    EXPECT_TRUE(w->Picture2->isHidden());
    EXPECT_EQ(saved("S2", "Id, D7, D13"), QStringList({QString("%1|25|%2").arg(late).arg(reg::MorningLateness),
                                                        QString("%1|0|%2").arg(other).arg(Sleep)}));

    const int otherRow = w->Id_data[0]->text().toLongLong() == other ? 0 : 1;
    w->Labedit_Click(otherRow);
    EXPECT_EQ(w->Combo6->listText(), Sleep);
    answer = ui::Answer::Cancel;
    shown.clear();
    w->Stu_Abcet_del_Click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("هل تريد حذف هذا السجل")}));
    EXPECT_TRUE(shown[0].title.isEmpty());
    EXPECT_EQ(shown[0].buttons, 2);
    EXPECT_EQ(shown[0].focus, ui::Focus::Safe);
    EXPECT_TRUE(w->Picture2->isHidden());
    EXPECT_EQ(w->Labedit.size(), 2);   // listed again, nothing gone
    answer = ui::Answer::Ok;
    w->Labedit_Click(otherRow);
    w->Stu_Abcet_del_Click();
    EXPECT_EQ(messageTexts(shown).last(), QStringLiteral("تم حذف السجل"));
    EXPECT_EQ(saved("S2", "Id"), QStringList({QString::number(late)}));
    EXPECT_EQ(rows(), QStringList({QStringLiteral("أحمد|1446/05/14")}));
}

TEST_F(RegisterEdit, CorrectionWritesTheExcuseColumnsByTheEntrysRules) {
    open();
    add(RegisterTable::Absence, "1", "s1", "1446/05/14");
    add(RegisterTable::Absence, "2", "s1x", "1446/05/13", true);
    add(RegisterTable::Behaviour, "3", "s2x", "1446/05/14", true);
    struct Case {
        const char* name;
        int kind, filter, row;
        std::function<void()> change;
        QString table, columns, expected;
    };
    const Case cases[] = {
        {"absence: unexcused to excused", 0, 0, 0, [&] { w->Option2[1]->setChecked(true); w->Combo6->setListIndex(1); },
         "S1", "D7, D9, D10, D11", QStringLiteral("NULL|نوم|1|5")},
        {"absence: excused to unexcused", 0, 1, 1, [&] { w->Option2[0]->setChecked(true); }, "S1", "D7, D9, D10, D11",
         QStringLiteral("NULL|NULL|0|NULL")},
        {"behaviour: excused to unexcused", 1, 1, 0, [&] { w->Option2[0]->setChecked(true); }, "S2",
         "D7, D8, D9, D10, D11, D13", QStringLiteral("10|0|NULL|0|0|ت:التأخر الصباحي")},
        {"behaviour: back to excused under a code", 1, 0, 0,
         [&] { w->Option2[1]->setChecked(true); w->Combo6->setListIndex(2); }, "S2", "D7, D8, D9, D10, D11, D13",
         QStringLiteral("10|0|مرض|1|7|7:مرض")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->Option1[c.kind]->setChecked(true);
        w->Option3[c.filter]->setChecked(true);
        listAround("1446/05/14", "1446/05/13");
        ASSERT_GT(w->Labedit.size(), c.row);
        const QString id = w->Id_data[c.row]->text();
        w->Labedit_Click(c.row);
        c.change();
        w->Command11_Click();
        EXPECT_EQ(rowTexts(store.connection().query(
                               QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(c.columns, c.table), {id}),
                           "NULL"),
                  QStringList({c.expected}));
    }
    // Excused with the morning-lateness item, and a time that is no time.
    w->Option1[1]->setChecked(true);
    w->Option3[1]->setChecked(true);
    listAround("1446/05/14", "1446/05/13");
    w->Labedit_Click(0);
    w->Option2[1]->setChecked(true);
    w->Combo6->setListIndex(0);
    shown.clear();
    w->Command11_Click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("فضلا حدد العذر ")}));
    w->Option2[0]->setChecked(true);
    for (const QString& minutes : {QString(""), QString("ab")}) {
        shown.clear();
        w->Text1->setText(minutes);
        w->Command11_Click();
        EXPECT_EQ(texts(), QStringList({QStringLiteral("فضلا حدد الساعة والدقيقة")}));
        EXPECT_FALSE(w->Picture2->isHidden());
    }
    EXPECT_EQ(saved("S2", "D7"), QStringList({"10"}));
}

TEST_F(RegisterEdit, PurgesAskAndAStaleRowSaysItIsGone) {
    open();
    add(RegisterTable::Absence, "1", "a", "1446/05/14");
    add(RegisterTable::Behaviour, "1", "b", "1446/05/14");
    listAround("1446/05/14", "1446/05/14");
    ASSERT_EQ(rows(), QStringList({"a|1446/05/14"}));

    struct Case {
        std::function<void()> press;
        QString question, confirmation, table;
    };
    const Case cases[] = {
        {[&] { w->Command13->click(); }, QStringLiteral("هل تريد مسح جميع بيانات الغياب"),
         QStringLiteral("تم مسح جميع بيانات الغياب"), "S1"},
        {[&] { w->Command12->click(); }, QStringLiteral("هل تريد مسح جميع بيانات السلوكيات"),
         QStringLiteral("تم مسح جميع بيانات التأخر"), "S2"},
    };
    for (const Case& c : cases) {
        answer = ui::Answer::Cancel;
        shown.clear();
        c.press();
        EXPECT_EQ(texts(), QStringList({c.question}));
        EXPECT_EQ(shown[0].focus, ui::Focus::Safe);
        EXPECT_EQ(store.count(c.table == "S1" ? RegisterTable::Absence : RegisterTable::Behaviour), 1);
        answer = ui::Answer::Ok;
        shown.clear();
        c.press();
        EXPECT_EQ(texts(), QStringList({c.question, c.confirmation}));
        EXPECT_EQ(store.count(c.table == "S1" ? RegisterTable::Absence : RegisterTable::Behaviour), 0);
    }
    // The list was made again after the purge.
    EXPECT_EQ(rows(), QStringList({QStringLiteral("* لا يوجد بيانات في هذا التاريخ|")}));

    // A row listed before its entry went away.
    add(RegisterTable::Absence, "1", "a", "1446/05/14");
    listAround("1446/05/14", "1446/05/14");
    store.clear(RegisterTable::Absence);
    shown.clear();
    w->Labedit_Click(0);
    EXPECT_EQ(texts(), QStringList({QStringLiteral("لم يعد هذا السجل موجودا، وقد أعيد عرض القائمة")}));
    EXPECT_TRUE(w->Picture2->isHidden());
    EXPECT_EQ(rows(), QStringList({QStringLiteral("* لا يوجد بيانات في هذا التاريخ|")}));
}

TEST_F(RegisterEdit, ReportPanelPurgeFollowsTheKind) {
    open();
    add(RegisterTable::Absence, "1", "a", "1446/05/14");
    add(RegisterTable::Behaviour, "1", "b", "1446/05/14");
    EXPECT_EQ(w->Command18->text(), QStringLiteral("مسح جميع بيانات الغياب"));
    w->MainSelect_Click(2);
    EXPECT_EQ(w->Command18->text(), QStringLiteral("مسح جميع بيانات التأخر"));
    shown.clear();
    w->Command18->click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("هل تريد مسح جميع بيانات التأخر"), QStringLiteral("تم حذف السجل")}));
    EXPECT_EQ(store.count(RegisterTable::Behaviour), 0);
    EXPECT_EQ(store.count(RegisterTable::Absence), 1);
    w->Kind[0]->setChecked(true);
    EXPECT_EQ(w->Command18->text(), QStringLiteral("مسح جميع بيانات الغياب"));
}

TEST_F(RegisterEdit, HoverMarksOneRow) {
    open();
    add(RegisterTable::Absence, "1", "a", "1446/05/14");
    add(RegisterTable::Absence, "2", "b", "1446/05/14");
    listAround("1446/05/14", "1446/05/14");
    w->Labedit_MouseMove(1);
    EXPECT_EQ(w->rowColor(1), ui::vbColor(0x00ECC7A7));
    EXPECT_EQ(w->rowColor(0), ui::vbColor(0x00DEDEDE));
    w->PicEdit_MouseMove();
    EXPECT_EQ(w->rowColor(1), ui::vbColor(0x00DEDEDE));
}

} // namespace
