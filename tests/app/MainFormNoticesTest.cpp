// The hidden notices command pressed through the main window: it writes the
// notices' and YearCPU's captions for the chosen class and neither shows nor
// prints anything; an error ends it with one message.
#include "support/FakePrintSystem.h"
#include "MainFormSupport.h"

#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/SelectorCombo.h"
#include "printing/Notices.h"
#include "printing/ReportHeader.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

// Presses the hidden Command21 button through the main window and checks the captions it leaves on
// the notice layouts and on YearCPU. The fixture seeds one course class and its teacher, puts a
// fake print system, a scratch folder and a message recorder in place, then opens the window and
// chooses the class. One test reads the captions after a good run. The other breaks the roster
// query and checks that one message appears and the layouts keep their earlier state. Both finish
// with the same check that nothing was previewed, printed or written.
const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");
const QString Subject = QStringLiteral("لغتي");
const QString Teacher = QStringLiteral("أ. معلم لغتي");

class NoticesCommand : public MainFormTest {
protected:
    MainForm* start() {
        completeSchoolData();
        addCourseRow(S1, Subject);
        db::Connection c;
        c.Open(data::connectionText());
        // d6 and d7 repeat the subject and section of the course row above, and d1 holds the
        // teacher that YearCPU's Label1 must show for that pair.
        c.Execute(QStringLiteral("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', ?, '1', '0', '0', '', ?, ?)"),
                  {Teacher, Subject, S1});
        report::setPrintSystem(printers);
        report::PrintSession::setFallbackFolder(outDir.path());
        report::PrintSession::setMessageSink([this](const QString&, const QString& text) { printMessages << text; });
        MainForm* f = MainForm::instance();
        f->show();
        // Choosing the section also fills the subject selector and selects its first entry, so
        // this one call chooses the whole class.
        f->Sho3bah_1->setListIndex(0);
        data::schoolData().setField("kl2", "1446 - 1447"); // as typed, not yet saved
        // Drops whatever start-up reported, so the tests count the command's own messages from
        // zero.
        messages.clear();
        return f;
    }
    static QStringList allLayouts() { return printing::noticeLayouts() + QStringList{"YearCPU"}; }
    // Nothing previewed, printed or written, and no window besides the main one.
    void expectNothingShownOrPrinted() {
        for (const QString& n : allLayouts()) EXPECT_EQ(report::layout(n).preview(), nullptr) << n.toStdString();
        EXPECT_EQ(printers->lookups, 0);
        EXPECT_TRUE(printMessages.isEmpty());
        EXPECT_TRUE(QDir(outDir.path()).entryList(QDir::Files).isEmpty());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) { EXPECT_EQ(w, MainForm::existing()) << w->objectName().toStdString(); }
    }

    QTemporaryDir outDir;
    std::shared_ptr<test::FakePrintSystem> printers = std::make_shared<test::FakePrintSystem>();
    QStringList printMessages;
};

} // namespace

TEST_F(NoticesCommand, WritesTheCaptionsAndShowsNothing) {
    MainForm* f = start();
    auto* b = f->findChild<QPushButton*>("Command21");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(b->text(), "Command21");
    EXPECT_EQ(b->parentWidget()->objectName(), "StuNames(2)");
    ASSERT_EQ(f->Sho3bah_2->listText(), Subject);

    // The expected YearCPU caption below is built from section and subject alone, so this leftover
    // must not reach it.
    printing::ClassEntryParts()[0] = QStringLiteral("مسار سابق"); // left by a track command
    b->click();
    EXPECT_TRUE(messages.isEmpty());
    for (const QString& n : printing::noticeLayouts()) {
        SCOPED_TRACE(n.toStdString());
        const report::ReportLayout& l = report::layout(n);
        EXPECT_EQ(l.control("Section4", "kl2").Caption(), "وزارة التعليم");
        EXPECT_EQ(l.control("Section4", "kl5").Caption(), "1446 - 1447");
        EXPECT_EQ(l.control("Section4", "kl4").Caption(), "المدرسة المتوسطة");
        // The failing run below still finds the stored caption here, so the blank shows that the
        // preparation took place.
        EXPECT_EQ(l.control("Section2", "Name").Caption(), QString());
        EXPECT_EQ(l.control("Section5", "kl8").Caption(), "7:00");
        EXPECT_EQ(l.control("Section5", "kl9").Caption(), "اسم المعد الأول");
    }
    const report::ReportLayout& yearCpu = report::layout("YearCPU");
    EXPECT_EQ(yearCpu.control("Section4", "class").Caption(), " " + S1 + " [ " + Subject + "  ]");
    EXPECT_EQ(yearCpu.control("Section4", "Label1").Caption(), Teacher);
    EXPECT_NE(yearCpu.DataSource(), nullptr);
    expectNothingShownOrPrinted();
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(NoticesCommand, AnErrorEndsTheCommandWithOneMessage) {
    MainForm* f = start();
    db::Connection c;
    c.Open(data::connectionText());
    // Done after start(), so the window opens and the class is chosen with the table intact; the
    // command is the first to meet the renamed column.
    c.Execute("ALTER TABLE T1 RENAME COLUMN d3 TO e3"); // the roster is ordered by d3
    f->findChild<QPushButton*>("Command21")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, " لم يتم استراد البيانات ");
    // The roster never loaded: nothing was prepared.
    EXPECT_EQ(report::layout("langNotice").control("Section2", "Name").Caption(), "اسم الطالب");
    EXPECT_EQ(report::layout("YearCPU").DataSource(), nullptr);
    expectNothingShownOrPrinted();
    EXPECT_TRUE(f->isEnabled());
}
