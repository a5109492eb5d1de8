// Daily entry, behaviour codes and named dates: the two line-list files, the
// walk over the selected students and the rows it saves.
#include "RegisterFixture.h"

#include "platform/ui/HoverLabel.h"
#include "register/LineListFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace velmora;
using namespace velmora::test;
using reg::StudentsSelect;

namespace {

// This course is seeded only by open(), so its class list shows nothing but the ten students added
// there.
const QString Physics = QStringLiteral("فيزياء 1");
// The same two lines as Codes, as raw bytes. Writing them in hex keeps the check independent of
// the encoder under test: the reader must turn these bytes into Codes, and the writer must turn
// Codes back into these bytes.
const QByteArray Cp1256Codes = QByteArray::fromHex("ca3adbedc7c8") + "\r\n" + QByteArray::fromHex("353ae4e6e3") + "\r\n";
const QStringList Codes = {QStringLiteral("ت:غياب"), QStringLiteral("5:نوم")};

TEST(LineListFile, BytesToItems) {
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;   // nullopt: no file
        QStringList items;
    };
    // The two code-list cases hold the same text in different encodings, so the reader has to tell
    // them apart from the content alone. A trailing line end adds no empty item, and a line with
    // no colon or with several is kept whole, because splitting is left to the functions tested
    // below.
    const Case cases[] = {
        {"missing", std::nullopt, {}},
        {"empty", QByteArray(), {}},
        {"two lines", "a:b\r\nc:d\r\n", {"a:b", "c:d"}},
        {"no colon", "abc\r\n", {"abc"}},
        {"extra colon", "a:b:c\r\n", {"a:b:c"}},
        {"windows-1256", Cp1256Codes, Codes},
        {"UTF-8", QStringLiteral("ت:غياب\r\n5:نوم").toUtf8(), Codes},
        {"LF only", "a:b\nc:d\n", {"a:b", "c:d"}},
    };
    ScopedHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = home.file("list.ini");
        // The cases share one path. Without the removal, a case with no bytes would read what an
        // earlier one left behind.
        QFile::remove(path);
        if (c.bytes) writeFile(path, *c.bytes);
        EXPECT_EQ(reg::readLineList(path), c.items);
    }
    // A save writes windows-1256 with CR LF, byte for byte.
    const QString path = home.file("ClassifiStudents.ini");
    ASSERT_TRUE(reg::writeLineList(path, Codes));
    EXPECT_EQ(readFile(path), Cp1256Codes);
    EXPECT_EQ(reg::readLineList(path), Codes);
}

// Title and date are divided at the last colon, so a title may contain colons itself: "اختبار:
// الدور 2:1446/02/15" gives 1446/02/15. The part after it must be a real date, which rules out
// month 13. A code line goes the other way: its description is the second part, and a third part
// is dropped. leadingNumber gives 0 when the text does not start with a digit.
TEST(LineListFile, NamedDatesAndCodes) {
    EXPECT_EQ(reg::namedDateOf(QStringLiteral("بداية الفصل:1446/01/01")), QStringLiteral("1446/01/01"));
    EXPECT_EQ(reg::namedDateOf(QStringLiteral("اختبار: الدور 2:1446/02/15")), QStringLiteral("1446/02/15"));
    EXPECT_FALSE(reg::namedDateOf(QStringLiteral("بلا تاريخ")).has_value());
    EXPECT_FALSE(reg::namedDateOf(QStringLiteral("شهر:1446/13/01")).has_value());
    EXPECT_FALSE(reg::namedDateOf(QStringLiteral("نص:غير تاريخ")).has_value());
    EXPECT_EQ(reg::splitCode(QStringLiteral("5:نوم:زيادة"))->description, QStringLiteral("نوم"));
    EXPECT_FALSE(reg::splitCode(QStringLiteral("بلا فاصل")).has_value());
    EXPECT_EQ(reg::leadingNumber(QStringLiteral("12ب")), 12);
    EXPECT_EQ(reg::leadingNumber(QStringLiteral("ت")), 0);
}

class RegisterEntry : public RegisterFixture {
protected:
    // Null until open() has run, which the test has to call first. The window is closed by
    // TearDown, not here.
    StudentsSelect* w = nullptr;

    // A class of ten students (records 3001..3010) beside the usual classes.
    StudentsSelect* open(const QStringList& codes = {}) {
        // The order matters. Rows go in before fillMainSelector, which builds the section entries
        // from them, and the codes file is written before the window opens and fills its code
        // list.
        seedClasses();
        // List row r holds record 3001 + r, which the tests rely on: selecting row 4 must save
        // record 3005.
        for (int i = 1; i <= 10; ++i)
            student(QString::number(i), QStringLiteral("طالب %1").arg(i), QString::number(3000 + i), Physics, Sec1);
        teacher(QStringLiteral("أ.سعيد"), Physics, Sec1);
        if (!codes.isEmpty()) reg::writeLineList(reg::codesFilePath(), codes);
        fillMainSelector();
        calendar();
        StudentsSelect::openFromMainMenu();
        w = StudentsSelect::existing();
        w->MainSelect_Click(0);
        chooseClass(Sec1, Physics);
        return w;
    }
    void chooseClass(const QString& section, const QString& course) {
        // The section goes first, because the course is then looked up in the list as it stands
        // after that choice.
        w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(section));
        w->Sho3bah_2->setListIndex(w->Sho3bah_2->findText(course));
    }
    void select(const QList<int>& rows) {
        // This adds to the selection and does not replace it. A test that may have rows left over
        // from an earlier step has to clear them itself.
        for (int r : rows) w->SelectList->item(r)->setSelected(true);
    }
    QStringList saved(const QString& table, const QString& columns = QStringLiteral("D0")) {
        // A connection of its own reads the store's file, so the tests compare what was really
        // saved and not what the window shows. NULL is written out as a word to keep it distinct
        // from an empty text or a 0.
        db::Connection c;
        c.Open(data::connectionText(reg::RegisterStore::FileName));
        return rowTexts(c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY Id").arg(columns, table)), "NULL");
    }
};

TEST_F(RegisterEntry, ClassListHoldsOnlyThatSectionsStudents) {
    open();
    // The class also has a teacher row in the same table, which must not be counted.
    EXPECT_EQ(w->SelectList->count(), 10);
    chooseClass(Sec1, Math);
    QStringList names;
    for (int i = 0; i < w->SelectList->count(); ++i) names << w->SelectList->item(i)->text();
    EXPECT_EQ(names, QStringList({QStringLiteral("أحمد علي"), QStringLiteral("بدر سالم"), QStringLiteral("تركي فهد")}));
    chooseClass(Sec2, Math);
    // Stops the test here on a wrong count, since item(0) is dereferenced next.
    ASSERT_EQ(w->SelectList->count(), 1);
    EXPECT_EQ(w->SelectList->item(0)->data(Qt::UserRole).toString(), QStringLiteral("2001"));
    EXPECT_EQ(w->List1->item(0)->text(), QStringLiteral("2001"));
}

// A walk goes through the selected rows in list order, one save per student. Rows 2, 5 and 9 give
// records 3003, 3006 and 3010.
TEST_F(RegisterEntry, WalksOverTheSelectedStudents) {
    open();
    struct Case {
        QList<int> rows;
        QStringList records;
    };
    const Case cases[] = {{{4}, {"3005"}}, {{2, 5, 9}, {"3003", "3006", "3010"}}};
    // The table is not emptied between the cases, so the expected records add up: one after the
    // first walk, four after the second.
    QStringList all;
    for (const Case& c : cases) {
        shown.clear();
        select(c.rows);
        w->AddAbcent_Click(0);
        ASSERT_FALSE(w->Picture2->isHidden());
        // The list and the section selector are locked during a walk, so the chosen rows cannot
        // change under it.
        EXPECT_FALSE(w->SelectList->isEnabled());
        EXPECT_FALSE(w->Sho3bah_1->isEnabled());
        for (int i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(w->Label3->text(), w->SelectList->item(c.rows[i])->text());
            // The closing message may come only after the last student's save, so none is expected
            // before any of the clicks.
            EXPECT_TRUE(texts().isEmpty());
            w->Command6->click();
        }
        EXPECT_EQ(texts(), QStringList({QStringLiteral(" انتهت الأسماء ")}));
        EXPECT_TRUE(w->Picture2->isHidden());
        EXPECT_TRUE(w->SelectList->selectedItems().isEmpty());
        EXPECT_TRUE(w->SelectList->isEnabled());
        all += c.records;
        EXPECT_EQ(saved("S1"), all);
    }
    // Nobody selected now.
    shown.clear();
    w->AddAbcent_Click(1);
    EXPECT_EQ(texts(), QStringList({QStringLiteral("اختر طالب أو أكثر")}));
    EXPECT_TRUE(w->Picture2->isHidden());
}

TEST_F(RegisterEntry, CancelKeepsWhatWasSavedAndTheWalkKeepsItsDate) {
    open();
    select({1, 3});
    w->AddAbcent_Click(1);
    w->Text1->setText("10");
    w->Command1->click();
    // A date picked meanwhile does not move the rest of the walk.
    w->Today->setText(QStringLiteral("1446/05/09"));
    w->Text1->setText("5");
    w->Command1->click();
    // The second save came after the date field had changed, yet both rows carry the date the walk
    // began with. D2 holds it without slashes.
    EXPECT_EQ(saved("S2", "D0, D2"), QStringList({"3002|14460504", "3004|14460504"}));

    select({6, 7});
    w->AddAbcent_Click(0);
    // A new walk takes its date afresh, so the changed field counts from here on.
    EXPECT_EQ(w->Label10->text(), QStringLiteral("1446/05/09"));
    w->Command6->click();
    w->Image2_Click();
    EXPECT_TRUE(w->Picture2->isHidden());
    EXPECT_TRUE(w->SelectList->isEnabled());
    EXPECT_TRUE(w->Sho3bah_2->isEnabled());
    // Rows 6 and 7 were selected, but only 3007 was saved before the cancel. Cancelling neither
    // removes that row nor saves one for 3008.
    EXPECT_EQ(saved("S1", "D0, D2"), QStringList({"3007|14460509"}));
}

// Minutes and hours must both be filled with numbers that are not negative, and at least one must
// be above zero: 0 minutes with 1 hour passes, 0 with 0 does not. A blank field is refused and not
// read as zero.
TEST_F(RegisterEntry, LatenessTimeIsChecked) {
    open();
    struct Case {
        QString minutes, hours;
        bool accepted;
    };
    const Case cases[] = {{"15", "0", true}, {"0", "1", true}, {"0", "0", false}, {"", "0", false},
                          {"0", "", false},  {"ab", "0", false}, {"-5", "0", false}};
    // Counts the accepted cases so far. A refused one must leave the number of saved rows as it
    // was.
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.minutes + "/" + c.hours).toStdString());
        shown.clear();
        select({0});
        w->AddAbcent_Click(1);
        w->Text1->setText(c.minutes);
        w->Text2->setText(c.hours);
        w->Command1->click();
        if (c.accepted) ++rows;
        EXPECT_EQ(saved("S2").size(), rows);
        // value(0) gives an empty text when no message was shown, so the check fails cleanly
        // instead of reading past the end of the list.
        EXPECT_EQ(texts().value(0), c.accepted ? QStringLiteral(" انتهت الأسماء ")
                                               : QStringLiteral("فضلا حدد الساعة والدقيقة"));
        // After a refusal the walk is still open on the same student and has to be closed before
        // the next case.
        w->Image2_Click();
    }
}

TEST_F(RegisterEntry, ColumnsComeFromTheirSources) {
    open({QStringLiteral("7:مرض"), QStringLiteral("12:نوم")});
    const QString cols = QStringLiteral("D0, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11, D12");
    // Unexcused absence, then excused absence (the excuse takes the first file code).
    select({0, 1});
    w->AddAbcent_Click(0);
    w->Command6->click();
    // Choosing "with excuse" also ticks Check1 and takes the first code, 7:مرض. In the saved row
    // D9 is then the text مرض, D10 is 1 and D11 is 7, where the unexcused row has NULL, 0 and
    // NULL.
    w->Option2[1]->setChecked(true);
    EXPECT_TRUE(w->Check1->isChecked());
    w->Command6->click();
    EXPECT_EQ(saved("S1", cols),
              QStringList({QStringLiteral("3001|طالب 1|14460504|1446|05|04|الخميس|NULL|0|NULL|0|NULL|0"),
                           QStringLiteral("3002|طالب 2|14460504|1446|05|04|الخميس|NULL|0|مرض|1|7|0")}));
    // Morning lateness excused by the first file code, then a behaviour code.
    select({2, 3});
    w->AddAbcent_Click(1);
    w->Option2[1]->setChecked(true);   // selects the first file code
    w->Combo6->setListIndex(0);        // back to morning lateness, excuse text kept
    w->Text1->setText("20");
    w->Command1->click();
    // Entry 0 is morning lateness and the file's codes follow, so 2 is 12:نوم. The second row has
    // D11 = 12 and D13 = 12:نوم, and nothing of the first student's excuse or minutes carries over
    // to it.
    w->Combo6->setListIndex(2);
    w->Command1->click();
    EXPECT_EQ(saved("S2", cols + ", D13"),
              QStringList({QStringLiteral("3003|طالب 3|14460504|1446|05|04|الخميس|20|0|مرض|1|7|0|ت:التأخر الصباحي"),
                           QStringLiteral("3004|طالب 4|14460504|1446|05|04|الخميس|0|0|NULL|0|12|0|12:نوم")}));
}

TEST_F(RegisterEntry, RefusalsAndFailedSaves) {
    open();
    // A student without a record number.
    student("11", QStringLiteral("بلا رقم"), "", Physics, Sec1);
    // The class is chosen again so that the list includes the student just added, who comes last,
    // at row 10.
    chooseClass(Sec1, Physics);
    select({0, 10});
    w->AddAbcent_Click(0);
    // One student without a record number stops the whole walk, including row 0, whose number is
    // fine. The message names the student concerned.
    EXPECT_TRUE(w->Picture2->isHidden());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("بلا رقم")));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("إعادة ضبط الأرقام")));

    // An excused absence without an excuse text; then a store that cannot
    // be written: the walk stays on the same student and says so.
    shown.clear();
    // Row 10 must not stay selected, or its missing number would refuse this walk too.
    w->SelectList->clearSelection();
    select({0, 1});
    w->AddAbcent_Click(0);
    w->Check1->setChecked(true);
    w->Command6->click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("لم تحدد نوع العذر")}));
    // Takes the excuse away so that the next click gets past that check and reaches the database.
    w->Check1->setChecked(false);
    {
        db::Connection c;
        c.Open(data::connectionText(reg::RegisterStore::FileName));
        // The trigger makes inserts into S1 fail while the file itself still opens and reads
        // normally.
        c.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON S1 BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
    }
    shown.clear();
    w->Command6->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("لم يحفظ السجل")));
    // The failed save must not move on to the next student, or 3001 would be lost without notice.
    EXPECT_EQ(w->Label2->text(), QStringLiteral("3001"));
    EXPECT_FALSE(w->Picture2->isHidden());

    // With no entry date the add command asks for one.
    w->Image2_Click();
    w->Today->setText(QStringLiteral("-"));
    shown.clear();
    w->AddAbcent_Click(0);
    EXPECT_EQ(texts(), QStringList({QStringLiteral("  فضلا حدد التاريخ  ")}));
    // Besides the message, the window now waits for a calendar pick meant for the entry date.
    EXPECT_EQ(w->pendingPick(), calendar::RegisterField::Today);
}

TEST_F(RegisterEntry, BehaviourCodesPanel) {
    // The extra line end leaves a blank last line, which must not become a third code.
    writeFile(reg::codesFilePath(), Cp1256Codes + "\r\n");
    open();
    EXPECT_EQ(w->Combo6->entries(), QStringList({reg::MorningLateness}) + Codes);
    EXPECT_EQ(w->Clasfi->count(), 2);
    w->Combo6->setListIndex(2);
    // The time fields belong to lateness only, so a behaviour code hides them and shows its
    // description and number instead.
    EXPECT_TRUE(w->PicTime->isHidden());
    EXPECT_EQ(w->Text3->text(), QStringLiteral("نوم"));
    EXPECT_EQ(w->Text5->text(), QStringLiteral("5"));

    w->MainSelect_Click(3);
    w->Text4->setText("9");
    // A colon separates number from description in the file, so a description containing one is
    // refused: splitCode would cut it short when reading it back. The number 9 stays in its field
    // and is used by the next attempt.
    w->ClAdd->setText(QStringLiteral("تأخر: حصة"));
    w->ItemsAdd_Click();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(w->Clasfi->count(), 2);
    w->ClAdd->setText(QStringLiteral("هروب"));
    w->ItemsAdd_Click();
    EXPECT_TRUE(w->Text4->text().isEmpty());
    w->Clasfi->setCurrentRow(0);
    w->RemoveIt_Click();
    w->ImClass_Click();
    EXPECT_TRUE(w->PicConfig->isHidden());
    EXPECT_EQ(reg::readLineList(reg::codesFilePath()), QStringList({QStringLiteral("5:نوم"), QStringLiteral("9:هروب")}));
    // Morning lateness plus the two codes left: the entry list is refreshed by the save, without
    // reopening the window.
    EXPECT_EQ(w->Combo6->entryCount(), 3);

    // A file that cannot be written: the panel stays open with its list.
    QFile::remove(reg::codesFilePath());
    // A folder at the file's path makes opening it for writing fail.
    QDir().mkpath(reg::codesFilePath());
    w->MainSelect_Click(3);
    shown.clear();
    w->ImClass_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("تعذر حفظ الرموز")));
    EXPECT_FALSE(w->PicConfig->isHidden());
    EXPECT_EQ(w->Clasfi->count(), 2);
}

TEST_F(RegisterEntry, NamedDates) {
    // The middle line has no date, so the period list leaves it out, while the title containing a
    // colon stays whole. The entry for adding a date comes after the saved ones, here at index 2.
    reg::writeLineList(reg::datesFilePath(), {QStringLiteral("بداية الفصل:1446/01/01"), QStringLiteral("بلا تاريخ"),
                                              QStringLiteral("الاختبار: الدور الأول:1446/05/20")});
    open();
    w->MainSelect_Click(2);
    EXPECT_EQ(w->Combo2->entries(), QStringList({QStringLiteral("بداية الفصل:1446/01/01"),
                                                 QStringLiteral("الاختبار: الدور الأول:1446/05/20"),
                                                 QStringLiteral("أضف تاريخ")}));
    EXPECT_TRUE(w->Picture7->isHidden());
    w->Combo3->setListIndex(1);
    EXPECT_EQ(w->Label6->text(), QStringLiteral("1446/05/20"));
    w->Combo2->setListIndex(2);
    EXPECT_FALSE(w->Picture7->isHidden());
    EXPECT_EQ(w->Label5->text(), QStringLiteral("اضغط لتحديد التاريخ"));

    // Add one through the calendar, remove the first, save.
    w->Text8->setText(QStringLiteral("نهاية"));
    w->Command14_Click();   // no date yet: nothing
    EXPECT_EQ(w->List2->count(), 2);
    // Asks the calendar for a date. The pick that follows fills the editor's date, and only then
    // does the add command work.
    w->Label13_Click();
    pickSunday();
    w->Command14_Click();
    EXPECT_EQ(w->List2->count(), 3);
    w->List2->setCurrentRow(0);
    w->Image5_Click();
    w->Image3_Click();
    EXPECT_TRUE(w->Picture7->isHidden());
    // The new date goes at the end. The line without a date is gone from the file too, since the
    // save writes the editor's list and that line was never in it.
    EXPECT_EQ(reg::readLineList(reg::datesFilePath()),
              QStringList({QStringLiteral("الاختبار: الدور الأول:1446/05/20"), QStringLiteral("نهاية:1445/03/30")}));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1446/05/04"));   // today after a load

    // A save that fails keeps the editor open.
    QFile::remove(reg::datesFilePath());
    QDir().mkpath(reg::datesFilePath());
    w->Picture7->show();
    shown.clear();
    w->Image3_Click();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(w->Picture7->isHidden());
    EXPECT_EQ(w->List2->count(), 2);
}

} // namespace
