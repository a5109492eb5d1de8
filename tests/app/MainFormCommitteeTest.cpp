// The committee panel of the main window: its hidden controls and bars, the
// seat-number stickers on LabelP and the answer-sheet receipts on ExSign,
// previewed for one class or printed for every class in one print session
// (no printer: one PDF, read back with pdftotext).
#include "MainFormSupport.h"
#include "support/BatchWatch.h"
#include "support/FakePrintSystem.h"
#include "support/Pictures.h"

#include "exams/Committee.h"
#include "exams/DataBaseSave.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"
#include "printing/BatchRunner.h"
#include "printing/ReportHeader.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");
// Class entries of the older form: track, class, grade.
const QStringList Classes = {QStringLiteral("عام-الأول-1"), QStringLiteral("عام-الأول-2"),
                             QStringLiteral("خاص-الثاني-3")};
// Names without digits or lam-alef, which pdftotext gives back as written.
QString teacherOf(int k) {
    const char* names[] = {"خالد سعيد العمري", "فهد ناصر الدوسري", "ماجد حسن الزهراني"};
    return QString::fromUtf8(names[k]);
}
QString studentOf(int k, int i) {
    const char* first[] = {"سعد", "تركي", "بدر"};
    const char* family[] = {"القحطاني", "الشمري", "الحربي"};
    return QString::fromUtf8(first[i]) + " " + QString::fromUtf8(family[k]);
}

class CommitteePanel : public MainFormTest {
protected:
    // S1 lists the three classes, with 2, 3 and 1 students and a teacher each.
    void SetUp() override {
        MainFormTest::SetUp();
        completeSchoolData();
        db::Connection c;
        c.Open(data::connectionText());
        const int counts[] = {2, 3, 1};
        for (int k = 0; k < 3; ++k) {
            c.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', ?, '1', '0', '0', '', ?, ?)",
                      {teacherOf(k), Classes[k], S1});
            for (int i = 0; i < counts[k]; ++i)
                c.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, '0', ?, '0', '', ?, ?)",
                          {QString::number(i + 1), studentOf(k, i), QStringLiteral("%1%2").arg(k + 1).arg(i + 1),
                           Classes[k], S1});
        }
        printing::BatchRunner::setHookOverride([this](printing::BatchRunner::Hooks& h) {
            h.preview = [this](report::ReportLayout& l) {
                previews << sheet(l);
                keep(l, QStringLiteral("ExSign-%1.png").arg(previews.size()));
            };
        });
        report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
        report::PrintSession::setFallbackFolder(pdfDir.path());
        report::PrintSession::setMessageSink([this](const QString&, const QString& text) { printMessages << text; });
    }
    MainForm* start() {
        MainForm* f = MainForm::instance();
        f->Sho3bah_1->setListIndex(0);
        order = f->Sho3bah_2->entries();
        EXPECT_EQ(order.size(), 3);
        messages.clear();
        return f;
    }
    void exams(const QString& gradeClass, int count) {
        db::Connection c;
        c.Open(data::connectionText("Schedual.mdb"));
        for (int i = 0; i < count; ++i)
            c.Execute("INSERT INTO T1 (d1, d2, d3, d4, d8) VALUES ('الأحد', ?, ?, ?, '1')",
                      {QStringLiteral("1446/06/%1").arg(10 + i), gradeClass, QStringLiteral("مادة %1").arg(i + 1)});
    }
    // Caption, committee, teacher, the eight heads and the students of a sheet.
    static QString sheet(report::ReportLayout& l) {
        QStringList heads;
        for (int k = 5; k <= 12; ++k) heads << l.control("Section2", QStringLiteral("Label%1").arg(k)).Caption();
        QStringList names;
        const db::RowData* rows = l.DataSource();
        for (int r = 0; rows && r < rows->recordCount(); ++r) names << rows->valueAt(r, 1).toString();
        return l.control("Section4", "Class").Caption() + "|" + l.control("Section4", "kl5").Caption() + "|" +
               l.control("Section4", "Label1").Caption() + "|" + heads.join(",") + "|" + names.join(",");
    }
    void choose(MainForm* f, const QString& entry, bool series = false) {
        exams::CommitteeSettings s;
        s.classIndex = int(f->Sho3bah_2->entries().indexOf(entry));
        s.classText = entry;
        s.classSeries = series;
        f->setCommitteeSettings(s);
    }
    // The pages of the one PDF the session wrote, as pdftotext reads them.
    QStringList pdfPages() {
        const QStringList pdfs = QDir(pdfDir.path()).entryList({"*.pdf"}, QDir::Files);
        if (pdfs.size() != 1) return {QStringLiteral("PDFs: %1").arg(pdfs.size())};
        return test::pdfPages(QDir(pdfDir.path()).filePath(pdfs[0]));
    }

    // Keeps the first page of a sheet for a look when VELMORA_PICTURES is set.
    static void keep(report::ReportLayout& l, const QString& file) {
        const QString dir = velmora::test::picturesFolder();
        if (!dir.isEmpty()) report::renderPageImage(l.snapshot(), 0, 110).save(QDir(dir).filePath(file));
    }

    QTemporaryDir pdfDir;
    QStringList previews, printMessages, order;
};

TEST_F(CommitteePanel, PanelControlsAndBars) {
    MainForm* f = start();
    QFrame* panel = f->CommeteePic;
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->geometry(), QRect(ui::tw(1935), ui::tw(2955), ui::tw(5010), ui::tw(4485)));
    EXPECT_EQ(f->Text1->text(), "اسم اللجنة");
    EXPECT_EQ(f->Text2->text(), "اسم اللجنة");
    for (const char* name : {"Command6", "Command9", "Check2"}) {
        QWidget* w = panel->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isHidden()) << name;
    }
    EXPECT_TRUE(f->Check1->isHidden());
    EXPECT_EQ(f->Check1->text(), "اظهر القسم");
    for (int i = 0; i <= 4; ++i) EXPECT_NE(panel->findChild<ui::HoverLabel*>(QStringLiteral("Image5(%1)").arg(i)), nullptr);

    // The closing bar hides the panel.
    // Shown, it holds both committee lines and its five bars.
    panel->show();
    velmora::test::checkWindow(f, QStringLiteral("CommeteePic"),
                               {{"CommeteePic", "Text1", "Text2", "Image5(0)", "Image5(1)", "Image5(2)", "Image5(3)",
                                 "Image5(4)"},
                                {{"Text1", QStringLiteral("اسم اللجنة")}, {"Text2", QStringLiteral("اسم اللجنة")}},
                                {},
                                {},
                                {},
                                {{"Image5(0)", QStringLiteral("ملصقات")},
                                 {"Image5(4)", QStringLiteral("ملصقات مخصصة")},
                                 {"Image5(1)", QStringLiteral("أسماء الطلاب")},
                                 {"Image5(3)", QStringLiteral("كشف التوقيع")},
                                 {"Image5(2)", QStringLiteral("إغلاق")}}});
    f->Image5_Click(2);
    EXPECT_TRUE(panel->isHidden());

    // The label editor bar opens the editor, which holds the main window
    // disabled until it unloads.
    f->Image5_Click(4);
    exams::DataBaseSave* editor = exams::DataBaseSave::existing();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(f->isEnabled());
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exams::DataBaseSave::existing(), nullptr);
    EXPECT_TRUE(f->isEnabled());
}

// The class after an earlier one of its group continues its numbers with the
// grade digit in front; both sticker bars give the same stickers.
TEST_F(CommitteePanel, SeatStickersContinueAfterTheEarlierClass) {
    MainForm* f = start();
    f->Image5_Click(0); // no committee class yet
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(report::layout("LabelP").preview(), nullptr);

    // The stickers query a class by its parts: the grade is the section
    // (d7), the class part is found in d6 and the track part in d5.
    db::Connection c;
    c.Open(data::connectionText());
    c.Execute("UPDATE T1 SET d5 = 'عام', d7 = '1' WHERE d6 = ?", {Classes[0]});
    c.Execute("UPDATE T1 SET d5 = 'عام', d7 = '2' WHERE d6 = ?", {Classes[1]});
    // The main window still lists the entries it read at its start.
    f->Text1->setText("لجنة 4");
    f->Text2->setText("قاعة النور");
    choose(f, Classes[1], true);
    for (int bar : {0, 1}) {
        f->Image5_Click(bar);
        EXPECT_EQ(f->Check2->isChecked(), bar == 1);
        report::ReportLayout& l = report::layout("LabelP");
        ASSERT_NE(l.preview(), nullptr);
        const db::RowData* rows = l.DataSource();
        ASSERT_EQ(rows, &exams::seatRows());
        ASSERT_EQ(rows->recordCount(), 2); // three students, no teacher
        EXPECT_EQ(rows->valueAt(0, 3).toString(), "103");
        EXPECT_EQ(rows->valueAt(0, 5).toString(), "104");
        EXPECT_EQ(rows->valueAt(1, 3).toString(), "105");
        EXPECT_EQ(rows->valueAt(1, 2).toString(), "");
        EXPECT_EQ(rows->valueAt(1, 5).toString(), "");
        EXPECT_EQ(rows->valueAt(0, 6).toString(), "لجنة 4");
        EXPECT_EQ(rows->valueAt(0, 4).toString(), "قاعة النور");
        EXPECT_EQ(f->Sho3bah_2->listText(), Classes[1]);
        EXPECT_EQ(printing::ClassEntryParts(), (std::array<QString, 3>{"عام", "الأول", "2"}));
        keep(l, "LabelP.png");
    }
    EXPECT_EQ(messages.size(), 1);
}

// One class previewed with its own heads; a later committee class with fewer
// exams keeps none of the earlier heads; no committee class: "-".
TEST_F(CommitteePanel, ReceiptPreviewAndSubjectHeads) {
    exams(exams::gradeClassText("عام", "الأول"), 5);
    exams(exams::gradeClassText("خاص", "الثاني"), 2);
    exams(exams::gradeClassText("عام", "الأول1"), 1); // another class's token
    MainForm* f = start();
    f->Text1->setText("لجنة 2");
    f->Sho3bah_2->setListIndex(int(order.indexOf(Classes[1])));

    f->Command9->click(); // no committee class: the heads stay "-"
    const QString students = studentOf(1, 0) + "," + studentOf(1, 1) + "," + studentOf(1, 2);
    const QString caption = "عام-عام الأول   [  2  ]";
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0], caption + "|لجنة 2|" + teacherOf(1) + "|-,-,-,-,-,-,-,-|" + students);

    choose(f, Classes[0]);
    f->Image5_Click(3);
    choose(f, Classes[2]);
    f->Command9->click();
    ASSERT_EQ(previews.size(), 3);
    EXPECT_EQ(previews[1], caption + "|لجنة 2|" + teacherOf(1) + "|مادة 1,مادة 2,مادة 3,مادة 4,مادة 5,-,-,-|" + students);
    EXPECT_EQ(previews[2], caption + "|لجنة 2|" + teacherOf(1) + "|مادة 1,مادة 2,-,-,-,-,-,-|" + students);
    EXPECT_EQ(f->BatchLastIndex, 0);
    EXPECT_TRUE(messages.isEmpty());

    // Check1 puts the track once more before the class.
    f->Check1->setChecked(true);
    f->Command9->click();
    EXPECT_TRUE(previews.last().startsWith("عام-عام-عام الأول   [  2  ]|"));

    // Nine exams: eight heads and a message.
    exams(exams::gradeClassText("خاص", "الثاني"), 7);
    f->Command9->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("9"));
    EXPECT_TRUE(previews.last().contains("|مادة 1,مادة 1,مادة 2,مادة 2,مادة 3,مادة 4,مادة 5,مادة 6|"));
}

// ChAll: no class, no sheet; one class, a preview; three classes, three
// sheets in one print session; a class whose roster fails is skipped and
// named at the end, and the next class keeps its own students and teacher.
TEST_F(CommitteePanel, ReceiptBatches) {
    MainForm* f = start();
    // The classes in list order; the teacher row of the middle one cannot
    // be read.
    const int a = int(Classes.indexOf(order[0])), b = int(Classes.indexOf(order[1])), c = int(Classes.indexOf(order[2]));
    {
        db::Connection conn;
        conn.Open(data::connectionText());
        conn.Execute("ALTER TABLE T1 RENAME TO T1data");
        conn.Execute("CREATE VIEW T1 AS SELECT d0, d1, d2, CASE WHEN d6 = '" + order[1] +
                     "' AND d2 = '1' THEN json_extract('x', '$') ELSE d3 END AS d3, d4, d5, d6, d7 FROM T1data");
    }
    f->Text1->setText("لجنة 7");
    f->ChAll->setChecked(true);
    f->Command9->click();
    EXPECT_EQ(previews.size(), 0);
    EXPECT_EQ(f->BatchLastIndex, 2);
    EXPECT_EQ(f->Sho3bah_2->listIndex(), 2);
    // One message at the end names the skipped class alone.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(order[1]));
    EXPECT_FALSE(messages[0].text.contains(order[0]) || messages[0].text.contains(order[2]));
    ASSERT_EQ(printMessages.size(), 1); // one PDF, one message
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 2) << pages.join("\n").toStdString();
    EXPECT_TRUE(pages[0].contains(teacherOf(a)) && pages[0].contains(studentOf(a, 0))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(teacherOf(c)) && pages[1].contains(studentOf(c, 0))) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains(studentOf(b, 0)) || pages[1].contains(teacherOf(b)));
    EXPECT_TRUE(pages[1].contains("لجنة 7"));

    // One entry: previewed, not printed.
    messages.clear();
    printMessages.clear();
    f->Sho3bah_2->clearEntries();
    f->Sho3bah_2->addEntry(order[2]);
    f->Command9->click();
    EXPECT_EQ(f->BatchLastIndex, 0);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].contains("|لجنة 7|" + teacherOf(c) + "|")) << previews[0].toStdString();
    EXPECT_TRUE(printMessages.isEmpty());

    // No entry: nothing at all.
    f->Sho3bah_2->clearEntries();
    f->Command9->click();
    EXPECT_EQ(f->BatchLastIndex, -1);
    EXPECT_EQ(previews.size(), 1);
    EXPECT_TRUE(messages.isEmpty() && printMessages.isEmpty());
}

TEST_F(CommitteePanel, ThreeClassesPrintThreeSheets) {
    MainForm* f = start();
    f->ChAll->setChecked(true);
    f->Image5_Click(3);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 3) << pages.join("\n").toStdString();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(pages[k].contains(teacherOf(int(Classes.indexOf(order[k]))))) << k;
}

} // namespace
