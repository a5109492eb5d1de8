// The year table: its stated properties, anchors and the current-year loader.
#include "calendar/HijriDates.h"
#include "calendar/HijriTable.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace velmora::calendar;

namespace {

// A flag of 1 means a 30-day month and 0 a 29-day one. The twelve flags of 1300, 110100101010,
// hold six ones: 12 * 29 + 6 = 354.
int yearLength(const HijriYearRecord& r) {
    int n = 0;
    for (quint8 f : r.flags) n += 29 + f;
    return n;
}

qint32 serialOf(int y, int m, int d) { return static_cast<qint32>(dateToSerial(QDate(y, m, d))); }

} // namespace

TEST(HijriTable, DataHasTheStatedYearLengthsAndRuns) {
    const auto& recs = hijriYearRecords();
    // Years 1300 to 1500, both included. The size is asserted first because other tests index the
    // records by year minus 1300.
    ASSERT_EQ(recs.size(), 201u);
    int short354 = 0, long355 = 0;
    // The run counters are not reset between years, so a run of equal months that crosses a new
    // year is counted in full.
    int run30 = 0, run29 = 0, max30 = 0, max29 = 0;
    for (const HijriYearRecord& r : recs) {
        const int len = yearLength(r);
        if (len == 354) ++short354;
        else if (len == 355) ++long355;
        else ADD_FAILURE() << r.year << " has " << len << " days";
        for (quint8 f : r.flags) {
            if (f) { ++run30; run29 = 0; } else { ++run29; run30 = 0; }
            max30 = std::max(max30, run30);
            max29 = std::max(max29, run29);
        }
    }
    // The two counts add up to the 201 years, and 126 * 354 + 75 * 355 = 71229 days matches the
    // span from serial -6258 to 64970.
    EXPECT_EQ(short354, 126);
    EXPECT_EQ(long355, 75);
    EXPECT_LE(max30, 4);
    EXPECT_LE(max29, 3);
}

TEST(HijriTable, YearsFollowEachOtherWithoutGap) {
    BuildHijriTable();
    // Stops one short of the last year, which has no successor to compare with.
    for (int y = FirstHijriYear; y < LastHijriYear; ++y) {
        const HijriYearRow* row = HijriYearTable(y);
        const HijriYearRow* next = HijriYearTable(y + 1);
        ASSERT_TRUE(row && next);
        // Entry 13 is the year's length, so 1445 must end where 1446 begins: 45126 + 354 = 45480.
        EXPECT_EQ(row->StartSerial + row->MonthOffset[13], next->StartSerial) << y;
    }
    // The start stated for each data row is where the row before it ends.
    for (const HijriDataRowStart& s : hijriDataRowStarts())
        EXPECT_EQ(hijriYearRecords()[s.firstYear - FirstHijriYear].startText,
                  QString::fromLatin1(s.startText));
}

TEST(HijriTable, Anchors) {
    BuildHijriTable();
    const HijriYearRow* y1300 = HijriYearTable(1300);
    ASSERT_TRUE(y1300);
    EXPECT_EQ(y1300->Year, 1300);
    EXPECT_EQ(y1300->StartSerial, -6258);
    EXPECT_EQ(y1300->StartSerial, serialOf(1882, 11, 11));
    // Entry 0 is padding that lets month numbers serve as indexes. Entry m holds the days before
    // month m, and neighbouring entries differ by a month's length: 60 - 30 = 30 days for month 2,
    // 89 - 60 = 29 for month 3.
    const std::array<qint16, 14> off1300{0, 0, 30, 60, 89, 119, 148, 177, 207, 236, 266, 295, 325, 354};
    EXPECT_EQ(y1300->MonthOffset, off1300);

    const HijriYearRow* y1445 = HijriYearTable(1445);
    ASSERT_TRUE(y1445);
    EXPECT_EQ(y1445->StartSerial, 45126);
    EXPECT_EQ(y1445->StartSerial, serialOf(2023, 7, 19));
    const std::array<qint16, 14> off1445{0, 0, 29, 59, 89, 119, 148, 178, 207, 236, 266, 295, 324, 354};
    EXPECT_EQ(y1445->MonthOffset, off1445);

    const HijriYearRow* y1500 = HijriYearTable(1500);
    ASSERT_TRUE(y1500);
    EXPECT_EQ(y1500->StartSerial, 64616);
    EXPECT_EQ(y1500->MonthOffset[13], 355);
    // The last day is the start plus the length less one: 64616 + 355 - 1.
    EXPECT_EQ(lastTableSerial(), 64970);
    EXPECT_EQ(serialToDate(64970), QDate(2077, 11, 16));

    // Years just outside give a null pointer rather than the nearest row, so callers have to check
    // before use.
    EXPECT_EQ(HijriYearTable(1299), nullptr);
    EXPECT_EQ(HijriYearTable(1501), nullptr);
}

TEST(HijriTable, LoadHijriYearSetsTheCurrentYearTexts) {
    LoadHijriYear(1300);
    EXPECT_EQ(HijriYearStart, -6258);
    EXPECT_EQ(HijriMonthDays, QStringLiteral("110100101010"));
    // The text starts with the Gregorian first day as ddmmyyyy, here 11 November 1882, followed by
    // the twelve month flags, separated by asterisks.
    EXPECT_EQ(HijriMonthLengths, QStringLiteral("11111882*1*1*0*1*0*0*1*0*1*0*1*0"));
    // The bytes are indexed by month number from 1; months 1 and 3 of 1300 have flags 1 and 0.
    EXPECT_EQ(HijriMonthLengthBytes[1], 1);
    EXPECT_EQ(HijriMonthLengthBytes[3], 0);

    // Years outside the table change nothing.
    LoadHijriYear(1299);
    LoadHijriYear(1501);
    EXPECT_EQ(HijriYearStart, -6258);
    EXPECT_EQ(HijriMonthDays, QStringLiteral("110100101010"));

    LoadHijriYear(1500);
    EXPECT_EQ(HijriYearStart, 64616);
    EXPECT_EQ(HijriMonthDays, QStringLiteral("110010010111"));
    EXPECT_EQ(HijriMonthLengths, QStringLiteral("27112076*1*1*0*0*1*0*0*1*0*1*1*1"));
}

TEST(HijriTable, SecondBuildReturnsAtOnce) {
    BuildHijriTable();
    const HijriYearRow before = *HijriYearTable(1400);
    // Loading 1300 plants a marker in the current-year values: a second build that went through
    // the years again would leave a different start behind.
    LoadHijriYear(1300);
    BuildHijriTable();   // must not load the years again
    EXPECT_EQ(HijriYearStart, -6258);
    EXPECT_EQ(HijriYearTable(1400)->StartSerial, before.StartSerial);
    EXPECT_EQ(HijriYearTable(1400)->MonthOffset, before.MonthOffset);
}

TEST(HijriTable, EveryDayOfTheTableRoundTrips) {
    QElapsedTimer timer;
    timer.start();
    const qint32 first = serialOf(1882, 11, 11), last = serialOf(2077, 11, 16);
    // Seeded with the day before the table begins, so that 01/01/1300 passes the same succession
    // checks as later days.
    int prevDay = 30, prevMonth = 12, prevYear = 1299;
    for (qint32 s = first; s <= last; ++s) {
        const QDate g = serialToDate(s);
        const std::optional<QString> h = GregorianToHijri(g.day(), g.month(), g.year());
        ASSERT_TRUE(h.has_value()) << g.toString(Qt::ISODate).toStdString();
        // Relies on the fixed dd/mm/yyyy layout, with zero padding, of the converted text.
        const int d = h->left(2).toInt(), m = h->mid(3, 2).toInt(), y = h->right(4).toInt();
        ASSERT_EQ(HijriToSerial(d, m, y), std::optional<qint32>(s)) << h->toStdString();
        ASSERT_TRUE(IsValidHijriDate(d, m, y)) << h->toStdString();
        // Days run on one by one: the next day of the month, or day 1 of the
        // next month after day 29 or 30.
        if (d == 1) {
            ASSERT_TRUE(prevDay == 29 || prevDay == 30) << h->toStdString();
            // The remainder turns month 12 into 1, while month 5 becomes 6.
            ASSERT_EQ(m, prevMonth % 12 + 1);
            ASSERT_EQ(y, prevMonth == 12 ? prevYear + 1 : prevYear);
        } else {
            ASSERT_EQ(d, prevDay + 1);
            ASSERT_EQ(m, prevMonth);
            ASSERT_EQ(y, prevYear);
        }
        prevDay = d; prevMonth = m; prevYear = y;
    }
    // The days directly before and after the loop's range must have no Hijri date.
    EXPECT_FALSE(GregorianToHijri(10, 11, 1882).has_value());
    EXPECT_FALSE(GregorianToHijri(17, 11, 2077).has_value());
    std::printf("[ timing ] round trip of %d days: %lld ms\n", last - first + 1,
                static_cast<long long>(timer.elapsed()));
}
