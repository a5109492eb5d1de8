// The register window: its load, its openers, the menu and the date pickers.
#include "RegisterFixture.h"

#include "platform/ui/Colors.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

using namespace velmora;
using namespace velmora::test;
using calendar::RegisterField;
using reg::StudentsSelect;

namespace {

// Drives the real register window through its own click handlers and checks what the user would
// see: texts, panels, and which window is enabled. Each test seeds data through the fixture, opens
// the window through one of the static openers and fetches it with StudentsSelect::existing(),
// which is null once the window is gone. Date picks go out from the register to the calendar and
// come back when pickSunday() chooses a day. Messages gather in the fixture's list shown, so its
// size is a running count within a test. Seeding has to come before the opener, because the load
// reads the classes.
class RegisterWindow : public RegisterFixture {
protected:
    StudentsSelect* open() {
        seedClasses();
        fillMainSelector();
        calendar();
        StudentsSelect::openFromMainMenu();
        StudentsSelect* w = StudentsSelect::existing();
        // ASSERT_NE compiles only in functions returning void, so this helper records a failure
        // and still returns the pointer.
        EXPECT_NE(w, nullptr);
        return w;
    }
};

TEST_F(RegisterWindow, LoadOnAThursdayAndOnAFriday) {
    struct Case {
        QString weekday, today, dayName;
    };
    // Only the weekday differs between the cases. Thursday shows the date and the day's name,
    // while Friday and Saturday show "-" in both fields.
    const Case cases[] = {{QStringLiteral("الخميس"), QStringLiteral("1446/05/04"), QStringLiteral("الخميس")},
                          {QStringLiteral("الجمعة"), QStringLiteral("-"), QStringLiteral("-")},
                          {QStringLiteral("السبت"), QStringLiteral("-"), QStringLiteral("-")}};
    seedClasses();
    fillMainSelector();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weekday.toStdString());
        // Set before the opener, since the load decides from it what Today and DayName show.
        shell->weekday = c.weekday;
        StudentsSelect::openFromMainMenu();
        StudentsSelect* w = StudentsSelect::existing();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Today->text(), c.today);
        EXPECT_EQ(w->DayName->text(), c.dayName);
        // Beside the main window, as high as it.
        const QRect main = shell->window.geometry();
        EXPECT_EQ(w->geometry(), QRect(main.left() + ui::tw(1800), main.top(), ui::tw(6810), main.height()));
        EXPECT_FALSE(w->isHidden());
        EXPECT_FALSE(w->Picture6->isHidden());
        // Sections copied and sorted, the first one's first class and its
        // students loaded; the main window stays on its last section.
        EXPECT_EQ(w->Sho3bah_1->entries(), QStringList({Sec1, Sec2}));
        EXPECT_EQ(w->Sho3bah_2->entries(), QStringList({Math, Arabic}));
        EXPECT_EQ(w->SelectList->count(), 3);
        // Indexes start at 0, so the last section is entryCount() - 1.
        EXPECT_EQ(shell->sections->listIndex(), shell->sections->entryCount() - 1);
        EXPECT_EQ(w->Command18->text(), QStringLiteral("مسح جميع بيانات الغياب"));
        EXPECT_TRUE(w->Kind[0]->isChecked());
        EXPECT_TRUE(w->Period[0]->isChecked());
        EXPECT_TRUE(w->Excuse[0]->isChecked());
        // The register works while the main window is held disabled.
        EXPECT_FALSE(shell->window.isEnabled());
        EXPECT_TRUE(w->isEnabled());
        w->close();
        // No event loop runs between these lines, so the deferred deletion is delivered by hand.
        // Without it the old window would still exist and the next case would not start from a
        // fresh load.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(StudentsSelect::existing(), nullptr);
        EXPECT_TRUE(shell->window.isEnabled());
    }
    // Covers all three loads together: a day without a date is no reason for a message either.
    EXPECT_TRUE(shown.isEmpty());
}

// Nothing is seeded here, so the opener finds no classes: it shows one message, drops the window
// and leaves the main window enabled.
TEST_F(RegisterWindow, MainMenuOpenerWithoutClassesSaysSoAndUnloads) {
    StudentsSelect::openFromMainMenu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(texts(), QStringList({QStringLiteral("لا يوجد بيانات للصفوف")}));
    // value(0) gives an empty entry when the list is empty, so a missing message fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(shown.value(0).title, QStringLiteral("تنبيه"));
    EXPECT_EQ(StudentsSelect::existing(), nullptr);
    EXPECT_TRUE(shell->window.isEnabled());
    // A later opener loads it afresh.
    StudentsSelect::openFromPrintMenu();
    // Still without classes: unlike the main menu's opener, this one keeps the window and goes
    // straight to the PicFind panel.
    ASSERT_NE(StudentsSelect::existing(), nullptr);
    EXPECT_FALSE(StudentsSelect::existing()->PicFind->isHidden());
    EXPECT_FALSE(shell->window.isEnabled());
}

TEST_F(RegisterWindow, MenuOpensPanelsAndKeepsTheLastHoverColour) {
    StudentsSelect* w = open();
    const QList<QPair<int, QFrame*>> panels = {
        {0, w->PicNew}, {1, w->PicEdit}, {2, w->PicFind}, {3, w->PicConfig}, {4, w->Picture1}};
    // The items are clicked in order on one window, so the texts and choices checked after the
    // loop are what all five clicks together leave behind.
    for (const auto& p : panels) {
        w->MainSelect_Click(p.first);
        EXPECT_FALSE(p.second->isHidden()) << p.first;
    }
    EXPECT_EQ(w->Labedit[0]->text(), QStringLiteral("* لم يتم تحديد تاريخ"));
    EXPECT_EQ(w->Label8->text(), QStringLiteral(" اضغط لاختيار التاريخ "));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("اضغط لتحديد التاريخ"));
    EXPECT_EQ(w->Label6->text(), QStringLiteral("اضغط للتحديد التاريخ"));
    EXPECT_TRUE(w->Kind[1]->isChecked());   // item 2 on a school day
    EXPECT_TRUE(w->Period[3]->isChecked());
    // The wording follows Kind: absence while Kind[0] is checked, as after the load, and lateness
    // now that Kind[1] is.
    EXPECT_EQ(w->Command18->text(), QStringLiteral("مسح جميع بيانات التأخر"));

    w->MainSelect_MouseMove(3);
    EXPECT_EQ(w->menuColor(3), ui::vbColor(0x00ECC7A7));
    EXPECT_EQ(w->menuColor(0), ui::vbColor(0x00DEDEDE));
}

// Each request writes its own field only, whatever panel is open.
TEST_F(RegisterWindow, APickGoesOnlyToTheFieldThatAskedForIt) {
    // ask makes the request and written lists the fields the pick may change; every other field
    // has to keep the text it had before.
    struct Case {
        const char* name;
        std::function<void(StudentsSelect*)> ask;
        bool editPanelOpen;
        QList<RegisterField> written;
    };
    // Some requests write a second field derived from the day: DayName goes with Today, Label7
    // with Label5 or Label6, and Label11 with Label8. Label13 is written alone. The entry date and
    // the period start are asked for twice, with the edit panel closed and open, to show that the
    // panel does not decide the target.
    const Case cases[] = {
        {"entry date", [](StudentsSelect* w) { w->Command9->click(); }, false, {RegisterField::Today, RegisterField::DayName}},
        {"entry date, edit panel open", [](StudentsSelect* w) { w->Today->clicked(); }, true,
         {RegisterField::Today, RegisterField::DayName}},
        {"period start", [](StudentsSelect* w) { w->Label5_Click(); }, false, {RegisterField::Label5, RegisterField::Label7}},
        {"period start, edit panel open", [](StudentsSelect* w) { w->Label5_Click(); }, true,
         {RegisterField::Label5, RegisterField::Label7}},
        {"period end", [](StudentsSelect* w) { w->Label6_Click(); }, false, {RegisterField::Label6, RegisterField::Label7}},
        {"edit list", [](StudentsSelect* w) { w->Label8_Click(); }, true, {RegisterField::Label8, RegisterField::Label11}},
        {"named date", [](StudentsSelect* w) { w->Label13_Click(); }, true, {RegisterField::Label13}},
    };
    const QList<RegisterField> all = {RegisterField::Label13, RegisterField::Label8, RegisterField::Label11,
                                      RegisterField::Today,   RegisterField::DayName, RegisterField::Label7,
                                      RegisterField::Label5,  RegisterField::Label6};
    StudentsSelect* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly rather than through MainSelect_Click, so that no other effect of a menu
        // click enters the case.
        w->PicEdit->setVisible(c.editPanelOpen);
        QMap<RegisterField, QString> before;
        // Taken before the request, so a field changed by merely asking is caught as well.
        for (RegisterField f : all) before[f] = w->fieldText(f);
        c.ask(w);
        EXPECT_FALSE(w->isEnabled());
        EXPECT_FALSE(calendar()->isHidden());
        EXPECT_EQ(calendar()->MyNote->text(), QStringLiteral("حدد اليوم"));
        pickSunday();
        // The picked day is Sunday 1445/03/30. Name fields get the weekday, date fields get the
        // date, and Label11 gets the day a week earlier: 30 - 7 = 23, hence 1445/03/23.
        for (RegisterField f : all) {
            QString expected = before[f];
            if (c.written.contains(f))
                expected = f == RegisterField::DayName || f == RegisterField::Label7 ? QStringLiteral("الأحد")
                         : f == RegisterField::Label11 ? QStringLiteral("1445/03/23")
                                                       : QStringLiteral("1445/03/30");
            EXPECT_EQ(w->fieldText(f), expected) << int(f);
        }
        // Both flags and the pending request outlive a single pick, so each must be cleared or the
        // next case's day could follow the earlier request.
        EXPECT_FALSE(calendar::CalendarForAttendance);
        EXPECT_FALSE(calendar::CalendarForPeriodEnd);
        EXPECT_FALSE(w->Check2->isChecked());
        EXPECT_FALSE(w->pendingPick().has_value());
        EXPECT_TRUE(w->isEnabled());
        // Put the fields back to something else for the next case.
        for (RegisterField f : all) {
            // None of these texts equals 1445/03/30, so a write to one of these fields in the next
            // case shows up as a change.
            w->Label5->setText(QStringLiteral("x5"));
            w->Label6->setText(QStringLiteral("x6"));
            w->Label8->setText(QStringLiteral("1446/05/10"));
            w->Label13->setText(QStringLiteral("x13"));
            w->Today->setText(QStringLiteral("1446/05/04"));
            (void)f;
        }
    }
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(RegisterWindow, AClosedPickerDropsItsRequest) {
    StudentsSelect* w = open();
    w->Label13_Click();
    EXPECT_TRUE(calendar::CalendarForPeriodEnd);
    // Closes the picker without choosing a day.
    calendar()->Image2_Click();
    EXPECT_FALSE(calendar::CalendarForPeriodEnd);
    EXPECT_FALSE(calendar::CalendarForAttendance);
    EXPECT_TRUE(w->isEnabled());
    // A second request proves the first is gone: the day lands in Label5, and Label13 keeps its
    // prompt.
    w->Label5_Click();
    pickSunday();
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1445/03/30"));
    EXPECT_EQ(w->Label13->text(), QStringLiteral("اضغط لتحديد التاريخ"));

    // The entry date does not change while a walk's panel is open.
    w->Picture2->show();
    w->Command9->click();
    // No pending request and an enabled register together show that the click never started a
    // pick.
    EXPECT_FALSE(w->pendingPick().has_value());
    EXPECT_TRUE(w->isEnabled());

    // Closing the register while the picker is up drops the request too.
    w->Picture2->hide();
    w->Label6_Click();
    w->close();
    EXPECT_FALSE(calendar::CalendarForAttendance);
    EXPECT_TRUE(calendar()->isHidden());
}

TEST_F(RegisterWindow, MonthlyFormOpenerShowsTheRegisterWithThePickedDay) {
    seedClasses();
    fillMainSelector();
    calendar();
    StudentsSelect::openForMonthlyForm();
    StudentsSelect* w = StudentsSelect::existing();
    ASSERT_NE(w, nullptr);
    // The register is loaded but stays hidden until a day is picked; meanwhile the main window is
    // already disabled.
    EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(shell->window.isEnabled());
    EXPECT_EQ(calendar()->MyNote->text(), QStringLiteral("حدد الشهر وأي يوم ثم اضغط تم"));
    EXPECT_TRUE(w->Picture6->isHidden());
    EXPECT_TRUE(w->Combo2->isHidden());
    EXPECT_TRUE(w->Command3->isHidden());
    EXPECT_TRUE(w->Check3->isHidden());
    EXPECT_EQ(w->Command10->text(), QStringLiteral("نموذج متابعة الغياب لشهر"));
    pickSunday();
    EXPECT_FALSE(w->isHidden());
    EXPECT_FALSE(w->PicFind->isHidden());
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1445/03/30"));
    // The picked day goes to the period start only; the entry date stays on the current day.
    EXPECT_EQ(w->Today->text(), QStringLiteral("1446/05/04"));
    EXPECT_FALSE(calendar::CalendarForAttendance);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Closing the picker instead unloads the register it never showed.
    StudentsSelect::openForMonthlyForm();
    // Confirms that a second window was really loaded; otherwise the null check at the end would
    // prove nothing.
    ASSERT_NE(StudentsSelect::existing(), nullptr);
    calendar()->Image2_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StudentsSelect::existing(), nullptr);
    EXPECT_TRUE(shell->window.isEnabled());
}

TEST_F(RegisterWindow, ADamagedStoreIsReportedAndKept) {
    // Written before the window opens, so that the load itself meets the unreadable file.
    writeFile(reg::RegisterStore::filePath(), "not a database");
    StudentsSelect* w = open();
    EXPECT_TRUE(shown.isEmpty());   // the load passes over it
    w->MainSelect_Click(0);
    w->SelectList->item(0)->setSelected(true);
    w->AddAbcent_Click(0);
    w->Command6->click();
    // Stops the test here if no message came, because the next line reads the first entry.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("لم يحفظ السجل")));
    EXPECT_FALSE(w->Picture2->isHidden());   // still on the same student
    // Leaves the student's panel before turning to the edit list.
    w->Image2_Click();
    w->MainSelect_Click(1);
    w->Label8->setText(QStringLiteral("1446/05/10"));
    w->Label11->setText(QStringLiteral("1446/05/03"));
    // Starts the count again, so the sizes below cover only the edit list: one message from
    // ComEdit, then three more from Command13, 1 + 3 = 4.
    shown.clear();
    w->ComEdit->click();
    EXPECT_EQ(shown.size(), 1);
    w->Command13->click();
    EXPECT_EQ(shown.size(), 4);   // then the question, the failure and the list's failure
    // After a failed save, a failed listing and a failed clearing the file still holds its first
    // bytes: no failure replaces it with a new store.
    EXPECT_EQ(readFile(reg::RegisterStore::filePath()), "not a database");
    EXPECT_NE(StudentsSelect::existing(), nullptr);
}

} // namespace
