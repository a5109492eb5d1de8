// The hidden sheet buttons, the scope boxes and the Quran items, pressed
// through the main window with the batch runner's questions and output
// recorded.
#include "MainFormSupport.h"
#include "support/BatchWatch.h"

#include "platform/report/Layout.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/SelectorCombo.h"
#include "printing/BatchRunner.h"
#include "printing/SheetCommands.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");
const QString K1 = QStringLiteral("الأول الثانوي - 1");
const QStringList Subjects = {QStringLiteral("لغتي"), QStringLiteral("علوم"), QStringLiteral("رياضيات")};
QString teacherOf(const QString& subject) { return QStringLiteral("أ. معلم مادة ") + subject; }

class SheetButtons : public MainFormTest {
protected:
    MainForm* start() {
        completeSchoolData();
        db::Connection c;
        c.Open(data::connectionText());
        for (const QString& s : Subjects) {
            addCourseRow(S1, s);
            c.Execute(QStringLiteral("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', ?, '1', '0', '0', '', ?, ?)"),
                      {teacherOf(s), s, S1});
        }
        addTrackRow(K1);
        printing::BatchRunner::setHookOverride([this](printing::BatchRunner::Hooks& h) {
            h.ask = [this](const QString&, const QString& text) {
                asked << text;
                return true;
            };
            h.preview = [this](report::ReportLayout& l) { previews << l.name() + "|" + caption(l); };
            h.print = [this](report::ReportLayout& l) {
                enabledWhilePrinting = enabledWhilePrinting || MainForm::existing()->isEnabled();
                printed << l.name() + "|" + caption(l) + "|" + teacher(l) + "|" + QString::number(l.Orientation());
            };
            h.progress = [this](const printing::BatchClass& cls, int n, int total) {
                if (total) progress << QStringLiteral("%1 %2/%3").arg(cls.subject).arg(n).arg(total);
            };
        });
        MainForm* f = MainForm::instance();
        f->show();
        f->Sho3bah_1->setListIndex(0);
        order = f->Sho3bah_2->entries(); // as the selector lists them
        EXPECT_EQ(order.size(), 3);
        messages.clear();
        return f;
    }
    static QString caption(report::ReportLayout& l) { return l.control("Section4", "Class").Caption(); }
    static QString teacher(report::ReportLayout& l) {
        report::Element* e = l.findElement(l.name() == "AbcentWeek" || l.name() == "FollowUp" ? "Label2" : "Label1");
        return e ? e->Caption() : QString();
    }

    QStringList asked, previews, printed, progress, order;
    bool enabledWhilePrinting = false;
};

} // namespace

// Every hidden control exists hidden; the scope boxes stay exclusive.
TEST_F(SheetButtons, HiddenControlsAndScopeBoxes) {
    MainForm* f = start();
    for (const printing::SheetButtonPlan& p : printing::sheetButtonPlans()) {
        auto* b = f->findChild<QPushButton*>(p.button);
        ASSERT_NE(b, nullptr) << p.button.toStdString();
        EXPECT_TRUE(b->isHidden());
        EXPECT_EQ(b->text(), p.caption);
    }
    EXPECT_EQ(f->SheetButtons.size(), 11);
    QCheckBox* all = f->findChild<QCheckBox*>("ChAll");
    QCheckBox* grade = f->findChild<QCheckBox*>("ChOneClass");
    ASSERT_TRUE(all && grade);
    EXPECT_TRUE(all->isHidden() && grade->isHidden());
    EXPECT_EQ(all->text(), "جميع المدرسة");
    EXPECT_EQ(grade->text(), "جميع الصف");
    EXPECT_FALSE(all->isChecked() || grade->isChecked());
    grade->click();
    all->click();
    EXPECT_TRUE(all->isChecked());
    EXPECT_FALSE(grade->isChecked());
    all->click(); // unticks itself, the other stays unticked
    EXPECT_FALSE(all->isChecked() || grade->isChecked());
    grade->click();
    EXPECT_TRUE(grade->isChecked());
    grade->click();
    EXPECT_FALSE(all->isChecked() || grade->isChecked());
}

// One class previewed; the whole school printed after one question, each
// sheet with its own class and teacher; Command13 asks for every class.
TEST_F(SheetButtons, PreviewAndWholeSchoolBatch) {
    MainForm* f = start();
    f->Sho3bah_2->setListIndex(1);
    f->SheetButtons["Command16"]->click();
    EXPECT_EQ(previews, QStringList{"Weeks|" + S1 + " [ " + order[1] + "  ]"});
    EXPECT_TRUE(printed.isEmpty() && asked.isEmpty());

    f->ChAll->click();
    int turns = 0;
    {
        const test::LoopTurns loop;
        f->SheetButtons["cmdAw"]->click();
        turns = loop.turns();
    }
    EXPECT_EQ(asked, QStringList{printing::BatchRunner::WholeSchoolQuestion});
    QStringList expected;
    for (const QString& s : order)
        expected << "AbcentWeek|" + S1 + " [ " + s + "  ]|" + teacherOf(s) + "|2";
    EXPECT_EQ(printed, expected);
    EXPECT_LE(turns, 3 * 3) << "a pause between the classes";
    EXPECT_EQ(progress, (QStringList{order[0] + " 1/3", order[1] + " 2/3", order[2] + " 3/3"}));
    EXPECT_FALSE(enabledWhilePrinting); // the user was kept out
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->Sho3bah_2->listIndex(), 2);
    EXPECT_FALSE(data::BatchPrintConfirmed);
    EXPECT_TRUE(messages.isEmpty());

    // Command13: a question for every class, its wide bracket.
    asked.clear();
    printed.clear();
    f->SheetButtons["Command13"]->click();
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], printing::BatchRunner::EachClassQuestion + order[0]);
    EXPECT_EQ(printed.size(), 3);
    EXPECT_TRUE(printed[0].startsWith("StudentsNames|" + S1 + "   [  " + order[0] + "  ]|"));

    // Command13 knows no whole-grade scope: one preview.
    f->ChOneClass->click();
    previews.clear();
    printed.clear();
    f->SheetButtons["Command13"]->click();
    EXPECT_EQ(previews.size(), 1);
    EXPECT_TRUE(printed.isEmpty());

    // A track class is one class whatever box is ticked.
    f->ChAll->click();
    f->Sho3bah_1->setListIndex(1);
    previews.clear();
    f->SheetButtons["Command15"]->click();
    EXPECT_EQ(previews, QStringList{"Land30|" + K1 + " [   ]"});
    EXPECT_TRUE(printed.isEmpty());
}

// A roster query naming a column that no import made, and any other error.
TEST_F(SheetButtons, ErrorMessages) {
    MainForm* f = start();
    f->Sho3bah_1->setListIndex(-1); // nothing chosen
    f->SheetButtons["Command14"]->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "التحديد خطأ\nلم يتم اختيار الفصل");
    EXPECT_TRUE(previews.isEmpty());

    f->Sho3bah_1->setListIndex(0);
    db::Connection c;
    c.Open(data::connectionText());
    c.Execute("ALTER TABLE T1 RENAME COLUMN d3 TO e3"); // the roster is ordered by d3
    messages.clear();
    f->SheetButtons["Command14"]->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, " لم يتم استراد البيانات ");
    // In a batch it stops the run at the first class, in one message.
    f->ChAll->click();
    messages.clear();
    f->SheetButtons["Command14"]->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, " لم يتم استراد البيانات ");
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(f->isEnabled());
}

// The Quran tab's items: which sheet each prepares, its title and page.
TEST_F(SheetButtons, QuranItems) {
    MainForm* f = start();
    f->Sho3bah_2->setListIndex(0);
    const QString title = S1 + " [ " + order[0] + "  ] ";
    f->TF_Click(6);
    f->TF_Click(7);
    f->TF_Click(8);
    EXPECT_EQ(previews, (QStringList{"TahMemDayly|" + title + "التقويم اليومي للحفظ",
                                     "TahEva|" + title + "خلاصة التقويم الفتري تجويد وترتيل",
                                     "YearCPU|" + title + "قراءات"}));
    EXPECT_EQ(report::layout("TahMemDayly").Orientation(), report::LandscapeCode);
    EXPECT_EQ(report::layout("TahEva").Width(), report::LandscapeWindowWidth);
    report::ReportLayout& year = report::layout("YearCPU");
    EXPECT_EQ(year.control("Section2", "Label17").Caption(), "شفهي");
    EXPECT_EQ(year.control("Section4", "Label1").Caption(), teacherOf(order[0]));
    EXPECT_EQ(year.DataSource()->recordCount(), 1);
    // The marks preparation prints YearCPU with its stored headings.
    f->ReportsMarks->click();
    EXPECT_EQ(year.control("Section2", "Label17").Caption(), "عملي");
    EXPECT_EQ(year.control("Section2", "Label18").Caption(), "15");

    // Items 1-3 and 5 load and prepare and show nothing, say nothing.
    previews.clear();
    for (int i : {1, 2, 3, 5}) f->TF_Click(i);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(report::layout("Weeks").control("Section4", "Class").Caption(), S1 + "  " + order[0] + "  ");

    // Item 0: the configurable sheet with the Quran scheme, portrait.
    f->TF_Click(0);
    report::ReportLayout& marks = report::layout("aa_custum_report");
    EXPECT_NE(marks.preview(), nullptr);
    EXPECT_EQ(marks.Orientation(), report::PortraitCode);
    EXPECT_TRUE(messages.isEmpty());

    // Item 6 over the whole school: one question, three landscape sheets.
    f->ChAll->click();
    f->TF_Click(6);
    EXPECT_EQ(asked, QStringList{printing::BatchRunner::WholeSchoolQuestion});
    ASSERT_EQ(printed.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(printed[i], "TahMemDayly|" + S1 + " [ " + order[i] + "  ] التقويم اليومي للحفظ|المعلم|2");
}

// Every button previews its own layout for the chosen class and prints it for
// each class of the school after one question (Command13: one per class).
TEST_F(SheetButtons, EveryButtonPreviewsAndPrints) {
    MainForm* f = start();
    f->Sho3bah_2->setListIndex(2);
    for (const printing::SheetButtonPlan& p : printing::sheetButtonPlans()) {
        SCOPED_TRACE(p.button.toStdString());
        previews.clear();
        f->SheetButtons[p.button]->click();
        ASSERT_EQ(previews.size(), 1);
        EXPECT_TRUE(previews[0].startsWith(p.layout + "|" + S1));
        EXPECT_TRUE(previews[0].endsWith(order[2] + "  ]"));
    }
    f->ChAll->click();
    for (const printing::SheetButtonPlan& p : printing::sheetButtonPlans()) {
        SCOPED_TRACE(p.button.toStdString());
        asked.clear();
        printed.clear();
        f->SheetButtons[p.button]->click();
        EXPECT_EQ(asked.size(), p.wholeSchoolOnly ? 3 : 1);
        ASSERT_EQ(printed.size(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(printed[i].contains(order[i] + "  ]|" + teacherOf(order[i])));
    }
    EXPECT_TRUE(messages.isEmpty());
}
