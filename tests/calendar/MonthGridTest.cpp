// The month grid model: the year day lists and the writing of a month into
// the forty cells, checked against the date engine for every month offered.
#include "calendar/HijriDates.h"
#include "calendar/HijriTable.h"
#include "calendar/MonthGrid.h"

#include <gtest/gtest.h>

#include <set>

using namespace velmora::calendar;

namespace {

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

MonthGrid gridFor(int year, int month) {
    MonthGrid g;
    g.Command5(QString::number(year));
    g.emptyCells();
    EXPECT_TRUE(g.moveToMonthStart(month));
    g.WriteDaysDate();
    return g;
}

} // namespace

// Every month of 1303..1497: the first day under its weekday, the month's
// length, the Gregorian date of each cell, the hidden cells and the facts.
// Together the months cover every first weekday with both month lengths.
TEST(MonthGrid, EveryMonthOfferedMatchesTheEngine) {
    std::set<std::pair<int, int>> seen;   // (first column, length)
    for (int year = 1303; year <= 1497; ++year) {
        MonthGrid g;
        g.Command5(QString::number(year));
        for (int month = 1; month <= 12; ++month) {
            g.emptyCells();
            ASSERT_TRUE(g.moveToMonthStart(month));
            g.WriteDaysDate();
            const qint32 start = *HijriToSerial(1, month, year);
            const int length = *HijriToSerial(1, month + 1, year) - start;
            const int column = serialToDate(start).dayOfWeek() % 7;   // Sunday 0
            seen.insert({column, length});
            const QString where = QStringLiteral("%1/%2").arg(year).arg(month);
            for (int i = 0; i < MonthGrid::CellCount; ++i) {
                const DayCell& c = g.cell(i);
                const int day = i - column + 1;
                if (day >= 1 && day <= length) {
                    ASSERT_TRUE(c.visible) << where.toStdString() << " cell " << i;
                    ASSERT_EQ(c.caption, two(day)) << where.toStdString() << " cell " << i;
                    ASSERT_EQ(c.gregorian, serialToDate(start + day - 1).toString(QStringLiteral("yyyy\\MM\\dd")))
                        << where.toStdString() << " cell " << i;
                } else {
                    ASSERT_FALSE(c.visible) << where.toStdString() << " cell " << i;
                    ASSERT_EQ(c.caption, i <= 31 ? QString() : QStringLiteral("*"))
                        << where.toStdString() << " cell " << i;
                }
            }
            EXPECT_EQ(g.DateYearH(), QString::number(year));
            const MonthFacts f = g.monthFacts();
            EXPECT_EQ(f.DaySart, QStringLiteral("01"));
            EXPECT_EQ(f.DayOfWeek, column);
            EXPECT_EQ(f.DayStartName, weekdayNameOfColumn(column));
            EXPECT_EQ(f.DayLast, two(length));
            // Cell 35 holds a day only for a 30-day month starting on a Saturday.
            EXPECT_EQ(g.holdsDay(35), column == 6 && length == 30) << where.toStdString();
        }
    }
    EXPECT_EQ(seen.size(), 14u);
}

TEST(MonthGrid, ExamplesOfTheFirstWeekdayAndLength) {
    struct Case { int year, month, firstCell; const char* lastCaption; int lastCell; const char16_t* startName; };
    const Case cases[] = {
        {1446, 1, 0, "29", 28, u"الأحد"},     // starts on Sunday 7 July 2024
        {1445, 3, 6, "30", 35, u"السبت"},     // 30 days from Saturday 16 September 2023
        {1445, 11, 4, "29", 32, u"الخميس"},   // 29 days from a Thursday
        {1446, 4, 5, "30", 34, u"الجمعة"},    // Friday 4 October 2024
    };
    for (const Case& c : cases) {
        const MonthGrid g = gridFor(c.year, c.month);
        EXPECT_EQ(g.cell(c.firstCell).caption, QStringLiteral("01")) << c.year << "/" << c.month;
        EXPECT_EQ(g.cell(c.lastCell).caption, QString::fromLatin1(c.lastCaption));
        EXPECT_FALSE(g.holdsDay(c.lastCell + 1));
        const MonthFacts f = g.monthFacts();
        EXPECT_EQ(f.DayOfWeek, c.firstCell);
        EXPECT_EQ(f.DayStartName, QString::fromUtf16(c.startName));
        EXPECT_EQ(f.DayLast, QString::fromLatin1(c.lastCaption));
    }
    const MonthGrid first = gridFor(1446, 1);
    EXPECT_EQ(first.cell(0).gregorian, QStringLiteral("2024\\07\\07"));
    const MonthGrid rabi = gridFor(1445, 3);
    for (int i = 0; i <= 5; ++i) EXPECT_FALSE(rabi.cell(i).visible);
    for (int i = 36; i <= 39; ++i) {
        EXPECT_FALSE(rabi.cell(i).visible);
        EXPECT_EQ(rabi.cell(i).caption, QStringLiteral("*"));
    }
}

TEST(MonthGrid, YearListsOf1303) {
    MonthGrid g;
    g.Command5(QStringLiteral("1303"));
    ASSERT_EQ(g.List2().size(), *HijriToSerial(1, 1, 1304) - *HijriToSerial(1, 1, 1303));
    EXPECT_EQ(g.List2().first(), QStringLiteral("13030101"));
    EXPECT_EQ(g.List3().first(), QStringLiteral("18851009"));
    EXPECT_EQ(g.List3().last(), QStringLiteral("18861231"));
    EXPECT_EQ(g.List3().at(1), QStringLiteral("18851010"));
    EXPECT_EQ(g.List2().at(1), QStringLiteral("13030102"));
    // The builder leaves the length of the year's last month as its working value.
    EXPECT_TRUE(HijriMonthDays == QLatin1String("29") || HijriMonthDays == QLatin1String("30"));
}

TEST(MonthGrid, LastMonthStopsAtTheEndOfTheYear) {
    const MonthGrid g = gridFor(1445, 12);
    EXPECT_EQ(g.listIndex(), g.List2().size() - 1);
    EXPECT_EQ(g.DateYearH(), QStringLiteral("1445"));
    EXPECT_EQ(g.monthFacts().DayLast, two(*HijriToSerial(1, 1, 1446) - *HijriToSerial(1, 12, 1445)));
}

TEST(MonthGrid, NothingIsWrittenBeforeAYearIsBuilt) {
    MonthGrid g;
    g.emptyCells();
    EXPECT_FALSE(g.moveToMonthStart(5));
    g.WriteDaysDate();
    for (int i = 0; i < MonthGrid::CellCount; ++i) EXPECT_FALSE(g.holdsDay(i));
}

TEST(MonthGrid, LeapYears) {
    EXPECT_TRUE(MonthGrid::IsLeapYear(2000));
    EXPECT_TRUE(MonthGrid::IsLeapYear(2024));
    EXPECT_FALSE(MonthGrid::IsLeapYear(1900));
    EXPECT_FALSE(MonthGrid::IsLeapYear(2100));
    EXPECT_FALSE(MonthGrid::IsLeapYear(2023));
}
