// The marks menu (ToSave), the marks-sheet buttons and their track option,
// pressed through the main window with the batch runner's question, roster
// loads and output recorded.
#include "MainFormSupport.h"
#include "support/BatchWatch.h"

#include "platform/db/DbError.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportError.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/SelectorCombo.h"
#include "printing/BatchRunner.h"
#include "printing/ClassRoster.h"
#include "printing/MarksReports.h"

#include <QCheckBox>
#include <QPushButton>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

// The message of a marks button over an entry that is no "track-class-grade".
QString notAClass(const QString& entry) {
    return "التحديد خطأ\nالفصل \"" + entry + "\" ليس على الصورة مسار-فصل-صف";
}

const QString S1 = QStringLiteral("الشعبة 1/1 الأول الثانوي");
const QString S2 = QStringLiteral("الشعبة 2/1 الأول الثانوي");
const QString K1 = QStringLiteral("الأول الثانوي - 1");
// Three "track-class-grade" entries, two of them of one grade key, and a
// subject that is no such entry.
const QString A1 = QStringLiteral("عام-أول-1");
const QString A2 = QStringLiteral("عام-أول-2");
const QString B1 = QStringLiteral("عام-ثاني-1");
const QString Bad = QStringLiteral("مقرر");

class MarksMenu : public MainFormTest {
protected:
    MainForm* start() {
        completeSchoolData();
        for (const QString& s : {A1, A2, B1, Bad}) addCourseRow(S1, s);
        addCourseRow(S2, A1);
        addTrackRow(K1);
        printing::BatchRunner::setHookOverride([this](printing::BatchRunner::Hooks& h) {
            h.ask = [this](const QString&, const QString& text) {
                asked << text;
                return askAnswer;
            };
            h.preview = [this](report::ReportLayout& l) { previews << l.name() + "|" + caption(l); };
            h.print = [this](report::ReportLayout& l) {
                if (caption(l).contains(failPrintOf))
                    throw report::ReportError(report::ReportErrorKind::Output, "الطابعة لا تستجيب");
                printed << l.name() + "|" + caption(l);
            };
            h.loadRoster = [this](const printing::BatchClass& cls) {
                loads << cls.subject;
                if (!failRosterOf.isEmpty() && cls.subject == failRosterOf)
                    throw db::DbError(db::ErrorKind::Other, "تعذر تحميل الفصل");
                MainForm::existing()->Header_Click();
            };
        });
        MainForm* f = MainForm::instance();
        f->show();
        f->Sho3bah_1->setListIndex(f->Sho3bah_1->entries().indexOf(S1));
        order = f->Sho3bah_2->entries();
        EXPECT_EQ(order.size(), 4);
        messages.clear();
        return f;
    }
    static QString caption(report::ReportLayout& l) { return l.control("Section4", "Class").Caption(); }
    void clear() {
        asked.clear();
        previews.clear();
        printed.clear();
        loads.clear();
        messages.clear();
    }

    QStringList asked, previews, printed, loads, order;
    bool askAnswer = true;
    QString failPrintOf = QStringLiteral("\x01"), failRosterOf;
};

} // namespace

TEST_F(MarksMenu, HiddenControls) {
    MainForm* f = start();
    ASSERT_EQ(f->ToSave.size(), 13);
    for (int i = 0; i <= 12; ++i) EXPECT_TRUE(f->ToSave[i]->isHidden());
    EXPECT_EQ(f->ToSave[7]->text(), "التربية [ الفنية - البدنية ]  - فترتين");
    const QStringList captions = {"Command5", "Cpu", "lang4"};
    for (int i = 0; i < 3; ++i) {
        const printing::MarksButtonPlan& p = printing::marksButtonPlans()[i];
        auto* b = f->findChild<QPushButton*>(p.button);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isHidden());
        EXPECT_EQ(b->text(), captions[i]);
    }
    auto* check1 = f->findChild<QCheckBox*>("Check1");
    ASSERT_NE(check1, nullptr);
    EXPECT_TRUE(check1->isHidden());
    EXPECT_EQ(check1->text(), "اظهر القسم");
    EXPECT_FALSE(check1->isChecked());
}

// A preview of the chosen class; the notice items; the whole school after one
// question, with no pause between the prints; Cancel.
TEST_F(MarksMenu, MenuPreviewAndWholeSchool) {
    MainForm* f = start();
    const int a2 = order.indexOf(A2);
    f->Sho3bah_2->setListIndex(a2);
    f->ToSave_Click(0);
    EXPECT_EQ(previews, QStringList{"Marks|" + S1 + " [ " + A2 + "  ]"});
    EXPECT_EQ(data::BatchGradeText, S1 + "-" + A2);
    EXPECT_EQ(loads, QStringList{A2});
    EXPECT_TRUE(asked.isEmpty() && printed.isEmpty() && messages.isEmpty());
    EXPECT_EQ(report::layout("Marks").control("Section4", "Label1").Caption(), data::CurrentTeacherName);

    // The notice items prepare and ask, show and print nothing, boxes or not.
    for (bool all : {false, true}) {
        f->ChAll->setChecked(all);
        clear();
        for (int i : {4, 5, 6}) f->ToSave_Click(i);
        EXPECT_TRUE(previews.isEmpty() && printed.isEmpty() && asked.isEmpty() && messages.isEmpty());
    }

    // The whole school: one question, every entry in list order, no pause
    // (a wait would turn the event loop thousands of times), the last entry
    // left selected.
    clear();
    data::BatchPrintConfirmed = true; // left by another command: not reused
    int turns = 0;
    {
        const test::LoopTurns loop;
        f->ToSave_Click(2);
        turns = loop.turns();
    }
    EXPECT_EQ(asked, QStringList{printing::BatchRunner::WholeSchoolQuestion});
    QStringList expected;
    for (const QString& s : order) expected << "CPU|" + S1 + "   [  " + s + "  ]";
    EXPECT_EQ(printed, expected);
    EXPECT_LE(turns, 3 * 4);
    EXPECT_EQ(f->Sho3bah_2->listIndex(), 3);
    EXPECT_EQ(f->Sho3bah_1->listText(), S1);
    EXPECT_FALSE(data::BatchPrintConfirmed);
    EXPECT_TRUE(messages.isEmpty());

    // Cancel: nothing printed, and the next batch asks again.
    clear();
    askAnswer = false;
    f->ToSave_Click(11);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(printed.isEmpty() && messages.isEmpty());
    EXPECT_FALSE(data::BatchPrintConfirmed);
    askAnswer = true;
    clear();
    f->ToSave_Click(11);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(printed.size(), 4);
}

// A class whose roster fails and a class whose print fails are not printed
// and are named in the one message at the end; a single entry with ChAll
// is previewed; the whole grade starts at the selected entry and skips an
// entry that is not of the grade.
TEST_F(MarksMenu, MenuFailuresSingleEntryAndGrade) {
    MainForm* f = start();
    f->ChAll->click();
    failRosterOf = A2;
    failPrintOf = B1;
    f->ToSave_Click(1);
    EXPECT_EQ(printed.size(), 2);
    for (const QString& p : printed) EXPECT_FALSE(p.contains(A2) || p.contains(B1)) << p.toStdString();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(A2));
    EXPECT_TRUE(messages[0].text.contains(B1));
    failRosterOf.clear();
    failPrintOf = QStringLiteral("\x01");

    // One entry with ChAll: previewed, nothing asked or printed.
    clear();
    f->Sho3bah_1->setListIndex(f->Sho3bah_1->entries().indexOf(S2));
    ASSERT_EQ(f->Sho3bah_2->entryCount(), 1);
    f->ToSave_Click(9);
    EXPECT_EQ(previews, QStringList{"Final|" + S2 + " [ " + A1 + "  ]"});
    EXPECT_TRUE(printed.isEmpty() && asked.isEmpty());

    // The whole grade of "عام-أول" from the selected entry on.
    f->Sho3bah_1->setListIndex(f->Sho3bah_1->entries().indexOf(S1));
    f->ChOneClass->click();
    const int start = order.indexOf(A2);
    f->Sho3bah_2->setListIndex(start);
    clear();
    f->ToSave_Click(10);
    EXPECT_EQ(asked, QStringList{printing::BatchRunner::WholeGradeQuestion + "عام-أول"});
    QStringList expected;
    for (int i = start; i < order.size(); ++i)
        if (order[i] == A1 || order[i] == A2) expected << "MarksPeriod|" + S1 + " [ " + order[i] + "  ]";
    EXPECT_EQ(printed, expected);
    EXPECT_FALSE(printed.join(" ").contains(Bad));
    EXPECT_TRUE(messages.isEmpty());

    // The grade test of an entry that is no "track-class-grade": nothing.
    f->Sho3bah_2->setListIndex(order.indexOf(Bad));
    clear();
    f->ToSave_Click(10);
    EXPECT_TRUE(printed.isEmpty() && asked.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "التحديد خطأ");
}

// The marks-sheet buttons: the caption with and without Check1, a malformed
// entry refused before its roster is loaded, the whole school with no
// question and no pause, stopped at the first malformed entry.
TEST_F(MarksMenu, MarksButtons) {
    MainForm* f = start();
    f->Sho3bah_2->setListIndex(order.indexOf(A1));
    f->MarksButtons["CpuCmd"]->click();
    f->Check1->setChecked(true);
    f->MarksButtons["lang4Comd"]->click();
    f->MarksButtons["Command5"]->click();
    EXPECT_EQ(previews, (QStringList{"CPU|أول   [  1  ]", "Lang4|عام-أول   [  1  ]", "HandExam|عام-أول   [  1  ]"}));
    EXPECT_EQ(report::layout("CPU").Orientation(), report::LandscapeCode);
    EXPECT_EQ(report::layout("CPU").Width(), report::LandscapeWindowWidth);
    EXPECT_TRUE(messages.isEmpty());

    clear();
    f->Sho3bah_2->setListIndex(order.indexOf(Bad));
    f->MarksButtons["CpuCmd"]->click();
    EXPECT_TRUE(previews.isEmpty() && loads.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, notAClass(Bad));

    // ChOneClass alone: one preview of the current selection.
    clear();
    f->Check1->setChecked(false);
    f->Sho3bah_2->setListIndex(order.indexOf(B1));
    f->ChOneClass->click();
    f->MarksButtons["Command5"]->click();
    EXPECT_EQ(previews, QStringList{"HandExam|ثاني   [  1  ]"});

    // The whole school: no question, no pause; the malformed entry stops the
    // run with its message and stays selected.
    clear();
    f->ChAll->click();
    f->MarksButtons["lang4Comd"]->click();
    const int bad = order.indexOf(Bad);
    EXPECT_EQ(printed.size(), bad);
    for (int i = 0; i < bad; ++i) EXPECT_EQ(printed[i], "Lang4|" + order[i].split('-')[1] + "   [  " + order[i].split('-')[2] + "  ]");
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, notAClass(Bad));
    EXPECT_EQ(f->Sho3bah_2->listIndex(), bad);
    EXPECT_EQ(loads.size(), bad);

    // A track class lists no such entry.
    clear();
    f->Sho3bah_1->setListIndex(f->Sho3bah_1->entries().indexOf(K1));
    f->MarksButtons["CpuCmd"]->click();
    EXPECT_TRUE(previews.isEmpty() && printed.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, notAClass(QString()));
}
