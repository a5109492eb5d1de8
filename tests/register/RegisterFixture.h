/*
 * Builds the surroundings the register window needs and takes them down after the test. SetUp
 * creates the data folder, fixes the clock and installs the shell, the main window and the message
 * answerer in program-wide slots. A test then seeds rows, fills the section selector from them,
 * creates the calendar and opens the register, in that order, since the later steps depend on the
 * earlier ones. Messages collect in one list, which a test clears itself before a step it wants to
 * check alone. TearDown works backwards, from the window to the shell.
 */
#pragma once
// A seeded program folder for the register: fresh databases, a fake main
// window whose section selector refills its subject selector as the real one
// does, a calendar window to pick dates with, and an answerer that records
// every message and answers questions as the test chose.
#include "calendar/Clock.h"
#include "calendar/MyCalendar.h"
#include "calendar/PickTargets.h"
#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "data/Rows.h"
#include "data/SectionList.h"
#include "data/Schema.h"
#include "data/SharedState.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "register/RegisterStore.h"
#include "register/StudentsSelect.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <ostream>

// Found by googletest through the argument's namespace, so it has to be in the one QString belongs
// to. Failed comparisons then print readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace velmora::test {

inline const QString Sec1 = QStringLiteral("الشعبة 101");
inline const QString Sec2 = QStringLiteral("الشعبة 102");
inline const QString Math = QStringLiteral("رياضيات 1");
inline const QString Arabic = QStringLiteral("لغة عربية 1");

// Today and the weekday are plain members, so the date the register starts with does not follow
// the day the tests run. There is no main connection to lend: the pointer is null.
class RegisterShell : public data::MainShell {
public:
    RegisterShell() {
        window.resize(1026, 701);
        window.move(10, 20);
        // Both selectors are children of the window, which deletes them, so the raw pointers are
        // valid as long as the shell is.
        sections = new ui::SelectorCombo(&window);
        subjects = new ui::SelectorCombo(&window);
        // As the main window's own routine: the courses of the chosen section.
        QObject::connect(sections, &ui::SelectorCombo::listClick, &window, [this] {
            db::Connection c;
            c.Open(data::connectionText());
            // Grouping gives one row per course however many people are in it: the three students
            // and the teacher of Math in Sec1 make a single entry.
            const db::Recordset rows = c.query(
                QStringLiteral("SELECT D7, D6 FROM T1 WHERE d7 = ? GROUP BY D7, D6 ORDER BY D6"), {sections->listText()});
            subjects->clearEntries();
            for (int r = 0; r < rows.recordCount(); ++r) subjects->addEntry(rows.valueAt(r, 1).toString());
            subjects->setListIndex(0);
        });
    }
    QWidget* mainWidget() override { return &window; }
    ui::SelectorCombo* sectionSelector() override { return sections; }
    ui::SelectorCombo* subjectSelector() override { return subjects; }
    QString todayText() const override { return today; }
    int dayNumber() const override { return 5; }
    QString todayWeekdayName() const override { return weekday; }
    db::Connection* mainConnection() override { return nullptr; }

    QWidget window;
    ui::SelectorCombo* sections;
    ui::SelectorCombo* subjects;
    QString today = QStringLiteral("1446/05/04");
    QString weekday = QStringLiteral("الخميس");
};

class RegisterFixture : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the connection below has let go of its file in
    // this folder.
    ScopedHome home;
    std::unique_ptr<RegisterShell> shell;
    // Becomes null by itself if the calendar is deleted earlier, which keeps the delete in
    // TearDown from running twice on it.
    QPointer<calendar::MyCalendar> calendarWindow;
    QList<ui::ShownMessage> shown;
    ui::Answer answer = ui::Answer::Ok;   // to questions

    void SetUp() override {
        QString error;
        ASSERT_TRUE(data::DataRoot::ensureCreated(&error)) << error.toStdString();
        calendar::setClock([] { return QDateTime(QDate(2024, 11, 7), QTime(8, 15)); });
        shell = std::make_unique<RegisterShell>();
        data::setMainShell(shell.get());
        ui::setMainWindow(&shell->window);
        // The answerer holds a pointer to this fixture, so it must be removed before the fixture
        // ends; resetAll in TearDown does that. A message with a single button gets Ok, and one
        // with a choice gets the test's answer.
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            shown << m;
            return m.buttons == 1 ? ui::Answer::Ok : answer;
        });
    }

    void TearDown() override {
        // The window closes while the shell and the slots are still in place. No event loop runs
        // here, so deletions put off until later have to be carried out by hand on the next line.
        if (reg::StudentsSelect* w = reg::StudentsSelect::existing()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete calendarWindow.data();
        // The slots let go of the shell before it goes.
        seams::resetAll();
        shell.reset();
    }

    db::Connection& conn() {
        // Opened at first use, after SetUp has created the database, and then kept for the rest of
        // the test.
        if (!conn_.isOpen()) conn_.Open(data::connectionText());
        return conn_;
    }
    void student(const QString& d0, const QString& name, const QString& record, const QString& course,
                 const QString& section) {
        conn().Execute(data::InsertCourseRowSql,
                       data::CourseListRow::student(d0, name, record, course, section).values());
    }
    void teacher(const QString& name, const QString& course, const QString& section) {
        // Teachers go into the same table as students, so class lists have to filter them out.
        conn().Execute(data::InsertCourseRowSql, data::CourseListRow::teacher(name, QString("0"), course, section).values());
    }
    // Two sections; Math is taught in both.
    void seedClasses() {
        // The first value starts again at 1 in each class and does not identify a student; the
        // record number does. With Math in both sections and two courses in Sec1, a list filtered
        // by only one of the two would show too many names.
        student("1", QStringLiteral("أحمد علي"), "1001", Math, Sec1);
        student("2", QStringLiteral("بدر سالم"), "1002", Math, Sec1);
        student("3", QStringLiteral("تركي فهد"), "1003", Math, Sec1);
        teacher(QStringLiteral("أ.خالد"), Math, Sec1);
        student("1", QStringLiteral("ثامر ناصر"), "2001", Math, Sec2);
        student("1", QStringLiteral("جابر سعد"), "1101", Arabic, Sec1);
    }
    void fillMainSelector() {
        shell->sections->clearEntries();
        for (const QString& e : data::buildSectionEntries(conn())) shell->sections->addEntry(e);
    }
    // The calendar the register picks with (created before the register).
    calendar::MyCalendar* calendar() {
        // Without a parent the calendar belongs to the fixture. Later calls return the same
        // window.
        if (!calendarWindow) calendarWindow = new calendar::MyCalendar(nullptr);
        calendarWindow->ensureLoaded();
        return calendarWindow;
    }
    // Picks Sunday 30 Rabi' al-Awwal 1445 and presses "تم".
    void pickSunday() {
        calendar::MyCalendar* c = calendar();
        // Year and month are set before the day, as the day cell clicked belongs to the month on
        // show. The last click hands the date to the field the register is waiting to fill; the
        // named-dates test receives it as 1445/03/30.
        c->Combo2->setListIndex(c->Combo2->findText(QStringLiteral("1445")));
        c->Image1_Click(2);
        c->MyDay_Click(35);
        c->Command6->click();
    }
    QStringList texts() const { return messageTexts(shown); }

private:
    db::Connection conn_;
};

} // namespace velmora::test
