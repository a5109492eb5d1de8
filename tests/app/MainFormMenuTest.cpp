// The main-menu commands and the print menu.
#include "MainFormSupport.h"
#include "support/Pictures.h"
#include "support/PreviewShows.h"

#include "app/MyHelp.h"
#include "app/OpenFile.h"
#include "platform/BidiText.h"
#include "platform/desktop/Shell.h"
#include "platform/report/Layout.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/Colors.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/SelectorCombo.h"
#include "register/StudentsSelect.h"
#include "students/Imp_Masarat.h"
#include "students/Imp_SSL.h"
#include "students/Reset_ids.h"
#include "students/SchoolInfoIni.h"
#include "students/StudentsReorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

// The course class of these tests. Its rows go to T1, one row for each subject, yet the class
// selector lists it once.
const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");
// The track class, kept in masarat instead of T1. Having one class of each kind lets a test tell
// which of the two tables a command emptied, by row counts and by the entries left in the
// selector.
const QString K1 = QStringLiteral("الأول الثانوي - 1");

// Fixture for commands run on a small filled school. A test calls start() first, then presses
// items through the form's handlers or real clicks, and reads the outcome from the recorded
// messages, the table row counts and the selectors. Windows opened by a command outlive the test
// body, so TearDown has to remove them.
class MainMenu : public MainFormTest {
protected:
    // Adds the rows before the main window is created, so its class selector comes up filled. Two
    // T1 rows of S1 and one masarat row give two selector entries, S1 at 0 and K1 at 1, and
    // selecting S1 gives two subjects. The counts expected throughout the tests rest on these
    // numbers.
    MainForm* start() {
        completeSchoolData();
        addCourseRow(S1, QStringLiteral("لغتي"));
        addCourseRow(S1, QStringLiteral("علوم"));
        addTrackRow(K1);
        MainForm* f = MainForm::instance();
        f->show();
        f->Sho3bah_1->setListIndex(0); // fills the subjects
        // Drops whatever was reported while starting, so that a later messages.size() counts just
        // what the tested command showed.
        messages.clear();
        return f;
    }
    // Removes the windows a test may have left open before the base class tears down its own
    // state. Deleting is harmless for a window that was not opened, since existing() is then null.
    // The register is closed instead, and its deletion is only posted, so the DeferredDelete
    // events are delivered here by hand; otherwise it would survive into the next test.
    void TearDown() override {
        delete students::Imp_SSL::existing();
        delete students::Imp_Masarat::existing();
        delete OpenFile::existing();
        delete students::Reset_ids::existing();
        delete students::StudentsReorder::existing();
        delete MyHelp::existing();
        if (reg::StudentsSelect* r = reg::StudentsSelect::existing()) r->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainFormTest::TearDown();
    }
    // Makes a delete on the given table fail inside the database, so the form's real error path
    // runs. The trigger fires per row, so the table must hold at least one row for the delete to
    // be refused. Call it after start(), which adds the rows.
    void failDeletesOf(const QString& table) {
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'disk refused'); END")
                      .arg(table));
    }
};

TEST_F(MainMenu, DeleteAllNamesAnsweredOkAndCancel) {
    MainForm* f = start();
    // Cancel comes first because it must leave everything in place for the Ok pass: two T1 rows,
    // one masarat row and both selector entries.
    answer = ui::Answer::Cancel;
    f->MainSelect_Click(14);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("هل تريد مسح جميع البيانات؟\r\n"));
    EXPECT_EQ(messages[0].buttons, 2);
    EXPECT_EQ(messages[0].style, 1);
    EXPECT_EQ(messages[0].focus, ui::Focus::Safe); // Space does not delete
    EXPECT_EQ(rows(QStringLiteral("T1")), 2);
    EXPECT_EQ(rows(QStringLiteral("masarat")), 1);
    EXPECT_EQ(f->Sho3bah_1->entryCount(), 2);

    answer = ui::Answer::Ok;
    f->MainSelect_Click(14);
    // The list was not cleared after Cancel, so two means one question from each press and nothing
    // more.
    EXPECT_EQ(messages.size(), 2); // no message after the deletion
    EXPECT_EQ(rows(QStringLiteral("T1")), 0);
    EXPECT_EQ(rows(QStringLiteral("masarat")), 0);
    EXPECT_EQ(f->Sho3bah_1->entryCount(), 0);
    EXPECT_EQ(f->Sho3bah_2->entryCount(), 2); // the subjects stay
}

// A chosen item closes the main menu before its command runs. Clicked with
// the mouse, "مسح جميع الأسماء" asks once with the menu closed; Space on the
// question (its focus on "إلغاء") closes it, changes nothing, and neither
// the question nor the menu comes back.
TEST_F(MainMenu, ChosenItemClosesTheMenuAndSpaceOnItsQuestionDoesNotReopenIt) {
    MainForm* f = start();
    f->BarTop_Click(1);
    ASSERT_FALSE(f->PicMenu[1]->isHidden());
    f->hoverArray(QStringLiteral("MainSelect"), 14);

    ui::clearMessageAnswerer(); // the real modal box, played by a timer
    // Counts distinct boxes, so a question that came back after being answered would make it 2.
    int questions = 0;
    bool menuShownWithQuestion = false;
    QTimer player;
    player.setInterval(10);
    QObject::connect(&player, &QTimer::timeout, [&] {
        ui::MGForm* box = ui::currentMessageForm();
        // The timer can tick again while an answered box is still closing. The property marks that
        // box as handled, so it is neither counted twice nor sent a second Space.
        if (!box || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        ++questions;
        // Sampled before the key is sent, while the question is still up; afterwards it could no
        // longer be told whether the menu was open behind it.
        menuShownWithQuestion = !f->PicMenu[1]->isHidden();
        QWidget* focused = box->initialFocusButton();
        QTest::keyPress(focused, Qt::Key_Space);
        // A push button acts on the release of Space, so the press alone would leave the box open.
        QTest::keyRelease(focused, Qt::Key_Space);
    });
    QTimer::singleShot(5000, [] { // never leave the test hanging
        if (ui::MGForm* box = ui::currentMessageForm()) box->pressAnswer(ui::Answer::None);
    });
    // Has to run before the click: the question is modal, so mouseClick does not return until the
    // timer has answered it.
    player.start();
    QTest::mouseMove(f->MainSelect[14]);
    QTest::mouseClick(f->MainSelect[14], Qt::LeftButton);
    // Leaves about twenty ticks of the player for a reopened question or menu to show itself
    // before the checks.
    QTest::qWait(200);
    player.stop();

    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(menuShownWithQuestion);
    EXPECT_TRUE(f->PicMenu[1]->isHidden());
    EXPECT_EQ(f->itemColor(QStringLiteral("MainSelect"), 14), ui::vbColor(0x00DEDEDE));
    EXPECT_EQ(rows(QStringLiteral("T1")), 2);

    // Any item, and the print menu's too.
    f->BarTop_Click(1);
    f->MainSelect_Click(1);
    EXPECT_TRUE(f->PicMenu[1]->isHidden());
    // Shown directly, without its title in the bar, because only the closing by the chosen item is
    // tested here.
    f->PicMenu[2]->show();
    f->Label1_Click(0);
    EXPECT_TRUE(f->PicMenu[2]->isHidden());
}

// Deleting all names empties masarat first and T1 second. Refusing the second delete shows that
// both belong to one transaction: the masarat row, already deleted by then, has to be back. The
// two messages are the question, confirmed by the fixture's preset answer, and the error.
TEST_F(MainMenu, DeleteAllNamesFailingSecondDeleteChangesNothing) {
    MainForm* f = start();
    failDeletesOf(QStringLiteral("T1"));
    f->MainSelect_Click(14);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].style, 1);
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("تعذر مسح الأسماء")));
    EXPECT_EQ(rows(QStringLiteral("masarat")), 1); // the first delete was rolled back
    EXPECT_EQ(rows(QStringLiteral("T1")), 2);
    EXPECT_EQ(f->Sho3bah_1->entries(), QStringList({S1, K1}));
}

TEST_F(MainMenu, DeleteAllClassesRebuildsSelectorAndWritesSchoolLine) {
    MainForm* f = start();
    // Gives the school line a recognisable start, which the decoded file is checked for at the
    // end.
    data::schoolData().setField(QStringLiteral("kl4"), QStringLiteral("متوسطة الأمل"));
    answer = ui::Answer::Cancel;
    f->MainSelect_Click(9);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(rows(QStringLiteral("T1")), 2);
    EXPECT_EQ(f->Sho3bah_1->entries(), QStringList({S1, K1}));
    // The school file is written only once the deletion is confirmed, so its absence here also
    // proves that the later one comes from the Ok pass.
    EXPECT_FALSE(QFile::exists(students::SchoolInfoIni::filePath()));

    messages.clear();
    answer = ui::Answer::Ok;
    f->MainSelect_Click(9);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, QStringLiteral("هل تريد مسح جميع بيانات الفصول"));
    EXPECT_EQ(messages[0].focus, ui::Focus::Safe);
    EXPECT_EQ(messages[1].text, QStringLiteral("لقد تم مسح جمبع البيانات بنجاح"));
    EXPECT_EQ(rows(QStringLiteral("T1")), 0);
    // Unlike the command for all names, this one empties T1 alone, so the track class stays and
    // the rebuilt selector goes from S1 and K1 to K1.
    EXPECT_EQ(rows(QStringLiteral("masarat")), 1);
    EXPECT_EQ(f->Sho3bah_1->entries(), QStringList({K1}));
    QFile ini(students::SchoolInfoIni::filePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(students::SchoolInfoIni::decode(ini.readAll()).startsWith(QStringLiteral("متوسطة الأمل")));
}

TEST_F(MainMenu, DeleteAllClassesFailingKeepsRowsAndSelector) {
    MainForm* f = start();
    failDeletesOf(QStringLiteral("T1"));
    f->MainSelect_Click(9);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].style, 1);
    EXPECT_EQ(rows(QStringLiteral("T1")), 2);
    EXPECT_EQ(f->Sho3bah_1->entries(), QStringList({S1, K1}));
    // A failed deletion must stop the command before its later steps: no school file is written,
    // and the selector still matches the kept rows.
    EXPECT_FALSE(QFile::exists(students::SchoolInfoIni::filePath()));
}

TEST_F(MainMenu, ImportItemsOpenTheChooserInTheirMode) {
    MainForm* f = start();
    const QList<QPair<int, QString>> cases = {{7, QStringLiteral("استيراد مقررات")}, {13, QStringLiteral("استيراد مسارات")}};
    for (const auto& c : cases) {
        f->MainSelect_Click(c.first);
        ASSERT_NE(OpenFile::existing(), nullptr);
        EXPECT_EQ(OpenFile::existing()->okCaption(), c.second) << c.first;
        EXPECT_FALSE(OpenFile::existing()->isHidden()) << c.first;
        EXPECT_FALSE(f->isEnabled()) << c.first;
        // Needed in each round, since the main window stays disabled while the chooser is open and
        // the next item is to be chosen from an enabled one.
        OpenFile::existing()->Command4_Click(); // closing the chooser hands the window back
        EXPECT_TRUE(f->isEnabled()) << c.first;
    }
}

// Items differ in how they treat the main window. Item 1 shows a panel within it, items 2 and 8
// disable it until their window closes, and item 6 minimizes it. Help therefore comes last, after
// the steps that need the main window in its normal state.
TEST_F(MainMenu, WindowsOfTheMenu) {
    MainForm* f = start();
    f->MainSelect_Click(1);
    EXPECT_FALSE(f->pic_subject_list->isHidden());
    f->close_subject_list_Click();
    EXPECT_TRUE(f->pic_subject_list->isHidden());

    f->MainSelect_Click(2);
    ASSERT_NE(students::Reset_ids::existing(), nullptr);
    EXPECT_FALSE(f->isEnabled());
    students::Reset_ids::existing()->close();
    EXPECT_TRUE(f->isEnabled());

    f->MainSelect_Click(8);
    ASSERT_NE(students::StudentsReorder::existing(), nullptr);
    EXPECT_FALSE(students::StudentsReorder::existing()->isHidden());
    EXPECT_FALSE(f->isEnabled());
    students::StudentsReorder::existing()->close();
    EXPECT_TRUE(f->isEnabled());

    f->MainSelect_Click(6);
    ASSERT_NE(MyHelp::existing(), nullptr);
    EXPECT_FALSE(MyHelp::existing()->isHidden());
    EXPECT_TRUE(f->isMinimized());
}

TEST_F(MainMenu, ItemsWithoutWindowLeaveMainWindowEnabled) {
    MainForm* f = start();
    for (int item : {4, 5, 10, 11, 12}) {
        f->MainSelect_Click(item);
        EXPECT_TRUE(f->isEnabled()) << item;
    }
    for (int item : {3}) {
        f->Label1_Click(item);
        EXPECT_TRUE(f->isEnabled()) << item;
    }
    // Checked while subjects are still listed, which is why item 5 has been silent so far.
    // LoadFile_Click then empties the list, and the same item reports an error.
    EXPECT_TRUE(messages.isEmpty());
    // Item 5 with no subjects reports it in red.
    f->LoadFile_Click();
    f->MainSelect_Click(5);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral(" حصل خطأ في التعرف على أسماء الصفوف"));
    EXPECT_EQ(messages[0].style, 1);
}

TEST_F(MainMenu, HiddenRegisterCommandsOpenTheRegister) {
    MainForm* f = start();
    EXPECT_TRUE(f->MainSelect[3]->isHidden());
    EXPECT_TRUE(f->Label1[2]->isHidden());
    for (int way : {0, 1}) {
        // The signal is raised directly because a hidden label receives no mouse click.
        if (way == 0) f->MainSelect[3]->clicked();
        else f->Label1[2]->clicked();
        reg::StudentsSelect* r = reg::StudentsSelect::existing();
        ASSERT_NE(r, nullptr) << way;
        EXPECT_FALSE(r->isHidden()) << way;
        // The two ways open the same window in different states: the main-menu item leaves the
        // search panel hidden, the print-menu item shows it.
        EXPECT_EQ(r->PicFind->isHidden(), way == 0) << way;
        EXPECT_FALSE(f->isEnabled()) << way;
        EXPECT_TRUE(r->isEnabled()) << way;
        r->close();
        // Closing only schedules the deletion. Delivering it now makes existing() null, so the
        // second round gets a new register and not the state of the first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(reg::StudentsSelect::existing(), nullptr) << way;
        EXPECT_TRUE(f->isEnabled()) << way;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainMenu, WebPageGoesToTheOpener) {
    MainForm* f = start();
    QStringList opened;
    // Records the address in place of starting a browser, so the test can compare exactly what
    // would be opened.
    desktop::setUrlOpener([&](const QString& url) { opened << url; });
    f->MainSelect_Click(0);
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://velmora.app")}));
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(MainMenu, PrintMenuOpensListsPanelOrReportsNoSubjects) {
    MainForm* f = start();
    f->Label1_Click(0);
    EXPECT_FALSE(f->PicPrint->isHidden());
    EXPECT_FALSE(f->StuNames[0]->isHidden());
    EXPECT_EQ(f->Sho3bah_2->listIndex(), 0);
    f->Label1_Click(4);
    EXPECT_FALSE(f->StuNames[2]->isHidden());
    // The lists share one panel, so choosing another has to hide the previous one.
    EXPECT_TRUE(f->StuNames[0]->isHidden());

    // Closes the panel opened above; left open, it would make the final PicPrint check fail
    // whatever item 1 did.
    f->Image4_Click();
    f->LoadFile_Click();
    f->Label1_Click(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("لا يوجد بيانات للصفوف"));
    EXPECT_TRUE(f->PicPrint->isHidden());
}

} // namespace

// The lists panel's export items set their requests and press Header: the
// main window's roster load runs the workbook or document export.
TEST_F(MainMenu, HeaderRunsTheRequestedNameExports) {
    QTemporaryDir home;
    // The one reset puts HOME back, even when an assertion ends the test.
    qputenv("HOME", home.path().toUtf8());
    // The desktop folder can be redirected by a user configuration file. Pointing this at an empty
    // place makes it fall back to Desktop under the temporary home, so no real desktop is written
    // to.
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    QStringList opened;
    desktop::setFileOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    MainForm* f = start();
    ASSERT_EQ(f->Sho3bah_1->listText(), S1);
    const QString subject = f->Sho3bah_2->listText();

    // The request is plain shared state that the next Header press reads, so both values must be
    // set before the click.
    data::ExportToExcel = true;
    data::PrintMenuChoice = 16;
    f->Header->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("تم تصدير الأسماء إلى سطح المكتب اسم الملف :\r") + isolatedName(subject + ".xlsx"));

    f->Sho3bah_1->setListIndex(1); // the track class
    data::ExportToWord = true;
    data::PrintMenuChoice = 18;
    f->Header->click();
    // Still the one message of the workbook: the document export reports nothing and opens its
    // file instead. The single opened path shows in turn that the workbook was not opened.
    EXPECT_EQ(messages.size(), 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QDir(home.filePath("Desktop")).filePath(K1 + ".docx"));
    EXPECT_TRUE(f->isEnabled());
    // The exact listing shows that the second press did not also write a workbook for the track
    // class. A course class names its file after the subject, a track class after the class
    // itself.
    EXPECT_EQ(QDir(home.filePath("Desktop")).entryList(QDir::Files, QDir::Name),
              QStringList({K1 + ".docx", subject + ".xlsx"}));
}

// The marks-distribution panel previews the table of the chosen kind and
// stays open; prepare_header takes the selectors and the two boxes.
TEST_F(MainMenu, MarksPanelAndMarksSheet) {
    MainForm* f = start();
    f->MainSelect_Click(1);
    f->Comb_subject_list->setCurrentIndex(2);
    f->Command2->click();
    report::ReportLayout& table = report::layout(QStringLiteral("aa_custum_report_h"));
    ASSERT_NE(table.preview(), nullptr);
    EXPECT_EQ(table.DataSource()->valueAt(0, QStringLiteral("subject")).toString(), QStringLiteral("الرياضيات"));
    EXPECT_FALSE(f->pic_subject_list->isHidden());
    EXPECT_TRUE(messages.isEmpty());
    test::checkWindow(f, QStringLiteral("panel-subject-list"),
                      {{"pic_subject_list", "lblSubjectList", "Comb_subject_list", "Command2"},
                       {{"Comb_subject_list", f->Comb_subject_list->currentText()}, {"Command2", QStringLiteral("عرض الجدول")}},
                       {},
                       {},
                       {},
                       {{"lblSubjectList", QStringLiteral("كشف بتوزيع الدرجات")}},
                       // The close mark on the title strip.
                       {{"lblSubjectList", "close_subject_list"}}});
    // Gives the preview a fixed size, so what it shows does not depend on the size it opened with.
    table.preview()->resize(1200, 800);
    test::checkWindow(table.preview(), QStringLiteral("preview-distribution"), test::previewShows(table.preview()));

    f->Sho3bah_2->setListIndex(f->Sho3bah_2->findText(QStringLiteral("علوم")));
    // Loads the roster of the newly selected subject; the sheet is prepared from that, so this
    // comes between the selection and prepare_header.
    f->Header_Click();
    f->Final_Exam->setChecked(true);
    EXPECT_TRUE(f->prepare_header(QStringLiteral("aa_custum_report"), 0, QString(), 2, QStringLiteral("show"), QString()));
    report::ReportLayout& sheet = report::layout(QStringLiteral("aa_custum_report"));
    ASSERT_NE(sheet.preview(), nullptr);
    EXPECT_EQ(sheet.Orientation(), report::LandscapeCode);
    EXPECT_EQ(sheet.control(QStringLiteral("Section4"), QStringLiteral("class")).Caption(), S1);
    EXPECT_EQ(sheet.control(QStringLiteral("Section4"), QStringLiteral("subject")).Caption(), QStringLiteral("علوم"));
    EXPECT_EQ(sheet.control(QStringLiteral("Section2"), QStringLiteral("La_up_8")).Caption(),
              QStringLiteral("التحريري النهائي"));
    EXPECT_FALSE(sheet.control(QStringLiteral("Section5"), QStringLiteral("percent")).Visible());

    // Second pass on the same layout object. Everything the first pass changed has to be set
    // again, not left over: landscape goes back to portrait, and the percent control hidden before
    // is visible.
    f->Sho3bah_2->setListIndex(f->Sho3bah_2->findText(QStringLiteral("لغتي")));
    f->Header_Click();
    f->Final_Exam->setChecked(false);
    EXPECT_TRUE(f->prepare_header(QStringLiteral("aa_custum_report"), 0, QString(), 1, QStringLiteral("show"), QString()));
    EXPECT_EQ(sheet.Orientation(), report::PortraitCode);
    EXPECT_EQ(sheet.control(QStringLiteral("Section2"), QStringLiteral("sh_num")).Left(), 10656);
    EXPECT_TRUE(sheet.control(QStringLiteral("Section5"), QStringLiteral("percent")).Visible());
    EXPECT_TRUE(messages.isEmpty());
}
