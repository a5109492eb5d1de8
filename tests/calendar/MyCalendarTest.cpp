// The calendar window offscreen: today's date at start-up, the month grid and
// its navigation, picks and their hand-back, closing.
#include "CalendarFakes.h"
#include "support/Pictures.h"

#include "calendar/Clock.h"
#include "calendar/HijriDates.h"
#include "calendar/MyCalendar.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>

using namespace velmora::calendar;
using velmora::calendar::test::FakeHost;
using velmora::calendar::test::FakeRegister;
namespace ui = velmora::ui;

namespace {

class CalendarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        today(QDate(2024, 11, 9));   // Saturday 7 Jumada al-Ula 1446
        recordMessages();            // no test may block on a message box
    }
    void TearDown() override { window.reset(); }
    void today(const QDate& d) {
        setClock([d] { return QDateTime(d, QTime(8, 15)); });
    }
    MyCalendar& open() {
        window = std::make_unique<MyCalendar>(&host);
        window->setRegister(&reg);
        window->ensureLoaded();
        return *window;
    }
    void showMonth(int year, int month) {
        window->Combo2->setListIndex(window->Combo2->findText(QString::number(year)));
        window->Image1_Click(month - 1);
    }
    QString caption(int cell) const { return window->MyDay.value(cell)->text(); }
    bool cellShown(int cell) const { return !window->MyDay.value(cell)->isHidden(); }
    QRect cellGeometry(int cell) const { return window->MyDay.value(cell)->geometry(); }
    void recordMessages() {
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            messages << m.title + QLatin1Char('|') + m.text;
            return ui::Answer::Ok;
        });
    }

    FakeHost host;
    FakeRegister reg;
    std::unique_ptr<MyCalendar> window;
    QStringList messages;
};

} // namespace

TEST_F(CalendarWindow, StartUpGivesTodaysDateAndWeekday) {
    struct Case { QDate date; const char* label5; int cell; const char* label6; int dayNumber; const char16_t* lab; };
    const Case cases[] = {
        {QDate(2024, 11, 9), "1446/05/07", 6, "2024/11/09", 1, u"السبت"},
        {QDate(2023, 10, 15), "1445/03/30", 35, "2023/10/15", 2, u"الأحد"},   // sixth row
        {QDate(2024, 11, 11), "1446/05/09", 8, "2024/11/11", 3, u"الاثنين"},
        {QDate(2024, 11, 15), "1446/05/13", 12, "2024/11/15", 7, u"الجمعة"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label5);
        today(c.date);
        host = FakeHost();
        MyCalendar& w = open();
        const MyCalendar::StartupToday t = w.showForStartup();
        EXPECT_EQ(t.hijriDate, QString::fromLatin1(c.label5));
        EXPECT_EQ(t.dayNumber, c.dayNumber);
        EXPECT_EQ(host.dayNumber, c.dayNumber);
        EXPECT_TRUE(w.isHidden());
        EXPECT_EQ(w.Label6->text(), QString::fromLatin1(c.label6));
        EXPECT_EQ(w.Lab->text(), QString::fromUtf16(c.lab));
        EXPECT_EQ(w.TodayCell, c.cell);
        EXPECT_EQ(caption(c.cell), QString::fromLatin1(c.label5).right(2));
        EXPECT_EQ(w.Label4->text(), QString::number(QString::fromLatin1(c.label5).right(2).toInt()));
        EXPECT_TRUE(w.Shape1[1]->isVisibleTo(&w));
        EXPECT_EQ(w.Shape1[1]->geometry().topLeft(), cellGeometry(c.cell).topLeft());
        EXPECT_EQ(w.Day36->isVisibleTo(&w), c.cell == 35);
    }
}

// Today in a year the selector does not offer still gives today's date; a
// clock past the table gives no date at all, so that start-up keeps its own.
TEST_F(CalendarWindow, TodayOutsideTheYearsOffered) {
    struct Case { QDate date; const char* label5; int dayNumber; };
    const Case cases[] = {
        {QDate(2075, 6, 1), "1498/06/17", 1},    // 1498: in the table, not offered
        {QDate(1883, 3, 1), "1300/04/22", 6},    // 1300: likewise
        {QDate(2090, 1, 1), "", 2},              // after the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        today(c.date);
        host = FakeHost();
        MyCalendar& w = open();
        EXPECT_EQ(w.showForStartup().hijriDate, QString::fromLatin1(c.label5));
        EXPECT_EQ(host.dayNumber, c.dayNumber);
        EXPECT_EQ(w.Combo2->listIndex(), -1);
        for (int i = 0; i < 40; ++i) EXPECT_FALSE(w.grid().holdsDay(i)) << i;
        EXPECT_FALSE(w.Shape1[1]->isVisibleTo(&w));
        // The selectors still lead to any offered month.
        showMonth(1446, 1);
        EXPECT_EQ(caption(0), QStringLiteral("01"));
    }
}

// Saudi Arabic locale data write Arabic-Indic digits and "ص" for AM; the
// dates the window composes and reads keep Latin digits all the same.
TEST_F(CalendarWindow, StartUpInTheArabicLocale) {
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    MyCalendar& w = open();
    const MyCalendar::StartupToday t = w.showForStartup();
    EXPECT_EQ(t.hijriDate, QStringLiteral("1446/05/07"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("2024/11/09"));
    EXPECT_EQ(host.dayNumber, 1);
    EXPECT_EQ(caption(6), QStringLiteral("07"));
    EXPECT_EQ(w.DayOfWeek->text(), QStringLiteral("0"));
}

TEST_F(CalendarWindow, PlacedBelowTheMainWindowsTopAndCentred) {
    MyCalendar& w = open();
    w.show();
    EXPECT_EQ(w.pos(), QPoint(100 + (1026 - w.width()) / 2, 50 + ui::tw(600)));
    EXPECT_EQ(w.size(), QSize(ui::tw(6825), ui::tw(5910)));
    w.hide();
}

TEST_F(CalendarWindow, DraggedByItsFreeArea) {
    MyCalendar& w = open();
    w.show();
    const QPoint start = w.pos();
    const QPointF at(ui::tw(90), ui::tw(5400));   // left of the "تم" button
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    const QPointF to = at + QPointF(30, 20);
    QMouseEvent move(QEvent::MouseMove, to, w.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
    w.hide();
}

TEST_F(CalendarWindow, YearsOffered) {
    MyCalendar& w = open();
    ASSERT_EQ(w.Combo2->count(), 195);
    EXPECT_EQ(w.Combo2->itemText(0), QStringLiteral("1303"));
    EXPECT_EQ(w.Combo2->itemText(194), QStringLiteral("1497"));
    EXPECT_EQ(w.Combo2->itemData(0).toInt(), 1882);
    EXPECT_EQ(w.Combo2->listText(), QStringLiteral("1446"));
    EXPECT_EQ(w.Combo1->listText(), QStringLiteral("05- جمادى الاولى"));
}

TEST_F(CalendarWindow, ClickingACellSetsTheDateLabels) {
    MyCalendar& w = open();
    showMonth(1446, 1);
    EXPECT_EQ(caption(0), QStringLiteral("01"));
    EXPECT_TRUE(cellShown(0));
    EXPECT_EQ(caption(28), QStringLiteral("29"));
    EXPECT_FALSE(cellShown(29));
    w.MyDay.value(0)->clicked();
    EXPECT_EQ(w.Label5->text(), QStringLiteral("1446/01/01"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("2024/07/07"));
    EXPECT_EQ(w.Lab->text(), QStringLiteral("الأحد"));
    EXPECT_EQ(w.SelectedCell, 0);
    EXPECT_EQ(w.Shape1[2]->geometry().topLeft(), cellGeometry(0).topLeft());

    showMonth(1445, 3);
    for (int i = 0; i <= 5; ++i) EXPECT_FALSE(cellShown(i)) << i;
    EXPECT_EQ(caption(6), QStringLiteral("01"));
    EXPECT_EQ(caption(35), QStringLiteral("30"));
    EXPECT_TRUE(w.Day36->isVisibleTo(&w));
    for (int i = 36; i <= 39; ++i) {
        EXPECT_FALSE(cellShown(i));
        EXPECT_EQ(caption(i), QStringLiteral("*"));
    }
    w.MyDay_Click(35);
    EXPECT_EQ(w.Lab->text(), QStringLiteral("الأحد"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("1445/03/30"));

    showMonth(1446, 5);
    w.MyDay_Click(6);
    EXPECT_EQ(w.Lab->text(), QStringLiteral("السبت"));
    EXPECT_EQ(w.Label5->text(), QStringLiteral("1446/05/07"));
}

TEST_F(CalendarWindow, MonthRowClickRefreshesThePickedLabels) {
    MyCalendar& w = open();
    showMonth(1446, 5);
    w.MyDay_Click(6);                  // 07
    w.Image1.value(3)->clicked();      // Rabi' al-Akhir: cell 6 holds 02
    EXPECT_EQ(w.Combo1->listIndex(), 3);
    EXPECT_EQ(w.ShMonth->y(), w.Image1.value(3)->y());
    EXPECT_EQ(w.Label5->text(), QStringLiteral("1446/04/02"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("2024/10/05"));
    showMonth(1446, 1);
    w.MyDay_Click(0);                  // 01 Muharram, a Sunday
    showMonth(1445, 3);                // cell 0 holds no day here: the labels show the first day
    EXPECT_EQ(w.Label5->text(), QStringLiteral("1445/03/01"));
    EXPECT_EQ(w.Lab->text(), QStringLiteral("السبت"));
}

TEST_F(CalendarWindow, TodayMarkOnlyOnTodaysMonthAndYear) {
    MyCalendar& w = open();
    showMonth(1447, 5);
    EXPECT_FALSE(w.Shape1[1]->isVisibleTo(&w));
    showMonth(1446, 4);
    EXPECT_FALSE(w.Shape1[1]->isVisibleTo(&w));
    showMonth(1446, 5);
    EXPECT_TRUE(w.Shape1[1]->isVisibleTo(&w));
    EXPECT_EQ(w.Shape1[1]->geometry().topLeft(), cellGeometry(6).topLeft());
}

TEST_F(CalendarWindow, SelectorsOnlyEmptyTheGridWhileTheMainWindowIsEnabled) {
    MyCalendar& w = open();
    host.mainEnabled = true;
    const QString year = w.DateYearH->text();
    w.Image1_Click(0);
    for (int i = 0; i <= 31; ++i) EXPECT_EQ(caption(i), QString()) << i;
    for (int i = 32; i <= 39; ++i) EXPECT_EQ(caption(i), QStringLiteral("*")) << i;
    EXPECT_FALSE(w.Day36->isVisibleTo(&w));
    w.Combo2->setListIndex(0);
    EXPECT_EQ(w.DateYearH->text(), year);   // no year change
    host.mainEnabled = false;
    w.Combo2->setListIndex(0);
    EXPECT_EQ(w.DateYearH->text(), QStringLiteral("1303"));
}

TEST_F(CalendarWindow, MonthFactsForTheRegister) {
    MyCalendar& w = open();
    EXPECT_EQ(w.DaySart->text(), QStringLiteral("01"));
    EXPECT_EQ(w.DayOfWeek->text(), QStringLiteral("0"));    // Jumada al-Ula 1446 starts on a Sunday
    EXPECT_EQ(w.DayStartName->text(), QStringLiteral("الأحد"));
    EXPECT_EQ(w.DayLast->text(), QStringLiteral("29"));
    showMonth(1445, 11);
    w.MyDay_Click(10);
    w.Command6->click();
    EXPECT_EQ(w.DayOfWeek->text(), QStringLiteral("4"));
    EXPECT_EQ(w.DayStartName->text(), QStringLiteral("الخميس"));
    EXPECT_EQ(w.DayLast->text(), QStringLiteral("29"));
}

TEST_F(CalendarWindow, FridayPickForThePeriodEndWarnsAndHandsBack) {
    MyCalendar& w = open();
    QWidget opener;
    opener.setEnabled(false);
    w.setOpener(&opener);
    CalendarForPeriodEnd = true;
    w.show();
    showMonth(1446, 4);
    w.MyDay_Click(5);                  // Friday 1 Rabi' al-Akhir 1446
    w.Command6->click();
    EXPECT_TRUE(w.isHidden());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral(" تنبيه | لقد اخترت يوم الجمعة"));
    EXPECT_EQ(reg.fields.value(RegisterField::Label13), QStringLiteral("1446/04/01"));
    EXPECT_FALSE(CalendarForPeriodEnd);
    EXPECT_TRUE(reg.enabled);
    EXPECT_TRUE(opener.isEnabled());
    EXPECT_EQ(w.opener(), nullptr);
}

TEST_F(CalendarWindow, SundayPickGivesNoWarning) {
    MyCalendar& w = open();
    CalendarForAttendance = true;
    reg.kind1 = true;
    reg.check2 = true;
    showMonth(1445, 3);
    w.MyDay_Click(35);
    w.Command6->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(reg.fields.value(RegisterField::Label6), QStringLiteral("1445/03/30"));
    EXPECT_EQ(reg.fields.value(RegisterField::DayName), QStringLiteral("الأحد"));
    EXPECT_FALSE(reg.check2);
    EXPECT_FALSE(CalendarForAttendance);
}

TEST_F(CalendarWindow, EditListPickSetsTheWeekAndLists) {
    MyCalendar& w = open();
    CalendarForAttendance = true;
    reg.editPanel = true;
    showMonth(1446, 5);
    w.MyDay_Click(6);
    w.Command6->click();
    EXPECT_EQ(reg.fields.value(RegisterField::Label8), QStringLiteral("1446/05/07"));
    EXPECT_EQ(reg.fields.value(RegisterField::Label11), QStringLiteral("1446/04/30"));
    EXPECT_EQ(reg.calls.last(), QStringLiteral("ComEdit"));
    EXPECT_TRUE(CalendarForAttendance);
}

TEST_F(CalendarWindow, DoneWithoutAPickKeepsThePreviousDateAndItsWeekday) {
    today(QDate(2024, 10, 12));         // Saturday 9 Rabi' al-Akhir 1446; the month starts on a Friday
    MyCalendar& w = open();
    EXPECT_FALSE(w.grid().holdsDay(0));
    CalendarForPeriodEnd = true;
    w.Command6->click();
    EXPECT_EQ(reg.fields.value(RegisterField::Label13), QStringLiteral("1446/04/09"));
    EXPECT_EQ(w.Lab->text(), QStringLiteral("السبت"));
    ASSERT_EQ(messages.size(), 1);      // a Saturday
}

TEST_F(CalendarWindow, CloseMarkChangesNothingAndEnablesTheWindows) {
    MyCalendar& w = open();
    QWidget opener;
    opener.setEnabled(false);
    w.setOpener(&opener);
    CalendarForAttendance = true;
    w.show();
    w.MyDay_Click(10);
    w.Image2->clicked();
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(reg.fields.isEmpty());
    EXPECT_TRUE(reg.enabled);
    EXPECT_EQ(host.enableMainCalls, 1);
    EXPECT_TRUE(opener.isEnabled());
    EXPECT_TRUE(CalendarForAttendance);   // the flag stays for the next pick
}

TEST_F(CalendarWindow, PickWithoutFlagStillEnablesTheOpener) {
    MyCalendar& w = open();
    QWidget opener;
    opener.setEnabled(false);
    w.setOpener(&opener);
    w.MyDay_Click(10);
    w.Command6->click();
    EXPECT_TRUE(reg.fields.isEmpty());
    EXPECT_TRUE(opener.isEnabled());
}

// The register's own openers disable it and leave its enabling to the
// calendar: a close by the window manager gives it back like the close mark.
TEST_F(CalendarWindow, ClosedByTheWindowManagerEnablesTheWindows) {
    MyCalendar& w = open();
    QWidget opener;
    opener.setEnabled(false);
    w.setOpener(&opener);
    CalendarForAttendance = true;
    w.show();
    w.MyDay_Click(10);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(opener.isEnabled());
    EXPECT_EQ(w.opener(), nullptr);
    EXPECT_TRUE(reg.enabled);
    EXPECT_EQ(host.enableMainCalls, 1);
    EXPECT_TRUE(reg.fields.isEmpty());
    EXPECT_TRUE(CalendarForAttendance);
}

// A second window that opens the picker while it is up (the label editor,
// then the register) is remembered beside the first: "تم" enables both.
TEST_F(CalendarWindow, EveryOpenerIsEnabledAgain) {
    MyCalendar& w = open();
    QWidget first, second;
    for (QWidget* o : {&first, &second}) {
        o->setEnabled(false);
        w.setOpener(o);
    }
    w.setOpener(&second);   // the same window twice
    EXPECT_EQ(w.opener(), &second);
    w.show();
    w.MyDay_Click(10);
    w.Command6->click();
    EXPECT_TRUE(first.isEnabled());
    EXPECT_TRUE(second.isEnabled());
    EXPECT_EQ(w.opener(), nullptr);
}

// A register whose window is destroyed while the picker is up receives
// nothing: the pick goes nowhere and its flag stays, instead of a crash.
TEST_F(CalendarWindow, RegisterDestroyedWhileThePickerIsUp) {
    struct RegisterWindow : QWidget, FakeRegister {};
    MyCalendar& w = open();
    QWidget opener;
    opener.setEnabled(false);
    for (int route = 0; route < 3; ++route) {
        SCOPED_TRACE(route);
        auto* gone = new RegisterWindow;
        gone->editPanel = true;
        gone->visible = true;
        w.setRegister(gone);
        EXPECT_EQ(w.registerTarget(), gone);
        w.setOpener(&opener);
        CalendarForPeriodEnd = route == 0;
        CalendarForAttendance = route == 1;
        w.show();
        w.MyDay_Click(10);
        delete gone;
        EXPECT_EQ(w.registerTarget(), nullptr);
        if (route < 2) w.Command6->click();
        else w.Image2->clicked();
        w.Command7->click();
        EXPECT_TRUE(w.isHidden());
        EXPECT_TRUE(opener.isEnabled());
        EXPECT_EQ(CalendarForPeriodEnd, route == 0);
        EXPECT_EQ(CalendarForAttendance, route == 1);
        opener.setEnabled(false);
    }
    // A register that is no QObject is kept as given.
    w.setRegister(&reg);
    EXPECT_EQ(w.registerTarget(), &reg);
}

// The window showing a month, as a person sees it: the year, the column of
// month names, the day names over the grid, each day of the month in its
// cell, the picked date with its weekday, and "تم"; for the month picked
// with the opener's prompt, today's month, and the first and last months
// offered. Kept as PNG with VELMORA_PICTURES.
TEST_F(CalendarWindow, GrabOfAMonth) {
    MyCalendar& w = open();
    w.MyNote->setText(QStringLiteral("حدد اليوم"));
    w.MyNote->setVisible(true);
    w.show();
    struct Month {
        const char* name;
        int year, month;
    };
    const Month months[] = {{"calendar", 1445, 3}, {"calendar-today", 1446, 5}, {"calendar-1303-01", 1303, 1},
                            {"calendar-1497-12", 1497, 12}};
    for (const Month& m : months) {
        SCOPED_TRACE(m.name);
        showMonth(m.year, m.month);
        w.MyDay_Click(19);
        w.MyDay_MouseMove(22);
        velmora::test::Shows shows{{"Combo2", "Image2", "Command6", "Label5", "Label6", "Lab", "TMonth", "TDay"},
                                   {{"Combo2", QString::number(m.year)},
                                    {"Command6", QStringLiteral("تم")},
                                    {"MyNote", QStringLiteral("حدد اليوم")},
                                    {"Label5", w.Label5->text()},
                                    {"Label6", w.Label6->text()},
                                    {"Lab", w.Lab->text()}}};
        EXPECT_TRUE(w.Label5->text().startsWith(QStringLiteral("%1/%2/").arg(m.year).arg(m.month, 2, 10, QLatin1Char('0'))))
            << w.Label5->text().toStdString();
        // The month names, painted under their pointer labels.
        for (int k = 0; k < 12; ++k) shows.drawn << QStringLiteral("Image1_%1").arg(k);
        // Each day of the month in its cell, 29 or 30 of them.
        int days = 0;
        for (auto it = w.MyDay.cbegin(); it != w.MyDay.cend(); ++it)
            if (!it.value()->isHidden() && !it.value()->text().trimmed().isEmpty()) {
                shows.drawn << it.value()->objectName();
                shows.texts << velmora::test::Text{it.value()->objectName(), it.value()->text()};
                ++days;
            }
        EXPECT_TRUE(days == 29 || days == 30) << days;
        // The day names over the grid's columns (the header row, 1035 twips
        // down and 360 high): each one's letters inside its coloured box.
        for (int c = 0; c < 7; ++c) {
            const QRect cell = cellGeometry(c);
            shows.areas << velmora::test::Area{weekdayNameOfColumn(c),
                                               QRect(cell.x(), ui::tw(1035), cell.width(), ui::tw(360)).adjusted(4, 4, -4, -4)};
            shows.captions << velmora::test::Text{"MyCalendar", weekdayNameOfColumn(c)};
        }
        // What the window paints itself: its title, the month names and
        // numbers and the marks of the two dates.
        for (const QString& caption :
             {QStringLiteral("التقويم"), QStringLiteral("محرم"), QStringLiteral("صفر"), QStringLiteral("ربيع الاول"),
              QStringLiteral("ربيع الثاني"), QStringLiteral("جمادى الاولى"), QStringLiteral("جمادى الثانية"),
              QStringLiteral("رجب"), QStringLiteral("شعبان"), QStringLiteral("رمضان"), QStringLiteral("شوال"),
              QStringLiteral("ذو القعدة"), QStringLiteral("ذو الحجة"), QStringLiteral("هـ"), QStringLiteral("م")})
            shows.captions << velmora::test::Text{"MyCalendar", caption};
        for (int k = 1; k <= 12; ++k) shows.captions << velmora::test::Text{"MyCalendar", QString::number(k)};
        velmora::test::checkWindow(&w, QString::fromLatin1(m.name), shows);
    }
    w.hide();
}
