// Conversions between Gregorian and table-Hijri dates, the accessors of the
// calendar kinds, and agreement with ICU's Umm al-Qura calendar.
#include "calendar/CalendarSetting.h"
#include "calendar/Clock.h"
#include "calendar/HijriDates.h"
#include "calendar/HijriTable.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocale>
#include <unicode/ucal.h>

using namespace velmora::calendar;

namespace {

// Serials count days from 30 December 1899, so 19 July 2023 is 45126 and earlier dates such as 11
// November 1882 are negative.
qint32 serialOf(int y, int m, int d) { return static_cast<qint32>(dateToSerial(QDate(y, m, d))); }

// Expected texts such as "02:05:00 PM", "Feb" and "Saturday" depend on the default locale, and
// date reading can depend on the calendar setting, so both are fixed before each test that uses
// this fixture.
class EnglishLocale : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setCalendarSetting(CalendarSetting::Gregorian);
    }
};

} // namespace

TEST(HijriDates, GregorianToHijri) {
    struct Case { int d, m, y; const char* expected; };
    // Worked case: 31 February 2024 carries over to 2 March, serial 45353. That is 227 days after
    // 1445 begins at 45126. Month 8 starts at offset 207, which leaves 20, so the day is 21 and
    // the result 21/08/1445.
    const Case cases[] = {
        {19, 7, 2023, "01/01/1445"},
        {20, 11, 1882, "10/01/1300"},
        {11, 11, 1882, "01/01/1300"},   // the table's first day
        {16, 11, 2077, "30/12/1500"},
        {17, 11, 2077, nullptr},
        {10, 11, 1882, nullptr},
        {31, 2, 2024, "21/08/1445"},    // carries over to 2 March
        {29, 2, 2024, "19/08/1445"},
        {0, 3, 2024, "19/08/1445"},     // day 0: last day of February
        {1, 13, 2023, "19/06/1445"},    // month 13: January 2024
        {7, 7, 2024, "01/01/1446"},
        {9, 11, 2024, "07/05/1446"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> h = GregorianToHijri(c.d, c.m, c.y);
        // A null expectation marks a date just outside the table, where the conversion must return
        // no value rather than the nearest day.
        if (c.expected) {
            ASSERT_TRUE(h.has_value()) << c.d << "/" << c.m << "/" << c.y;
            EXPECT_EQ(*h, QString::fromLatin1(c.expected)) << c.d << "/" << c.m << "/" << c.y;
        } else {
            EXPECT_FALSE(h.has_value()) << c.d << "/" << c.m << "/" << c.y;
        }
    }
}

TEST(HijriDates, HijriToSerialAndValidity) {
    EXPECT_EQ(HijriToSerial(1, 1, 1300), std::optional<qint32>(-6258));
    // Month 13 stands for the first day of the following year: 45126 plus the 354 days of 1445 is
    // 45480, the same serial as 1/1/1446 below.
    EXPECT_EQ(HijriToSerial(1, 13, 1445), std::optional<qint32>(45480));
    EXPECT_EQ(HijriToSerial(1, 1, 1446), std::optional<qint32>(45480));
    EXPECT_EQ(serialToDate(45480), QDate(2024, 7, 7));
    // Month 13 is the upper limit, so 14 is refused, as are month 0 and a year before 1300.
    EXPECT_FALSE(HijriToSerial(1, 14, 1445).has_value());
    EXPECT_FALSE(HijriToSerial(1, 0, 1445).has_value());
    EXPECT_FALSE(HijriToSerial(1, 1, 1299).has_value());
    // The day is not checked against the month's length. Month 1 of 1445 has 29 days, so day 30
    // gives 45126 + 29 = 45155, which is the first of month 2.
    EXPECT_EQ(HijriToSerial(30, 1, 1445), HijriToSerial(1, 2, 1445));
    // Day 0 steps back in the same way, to 45154, the last day of month 1.
    EXPECT_EQ(*HijriToSerial(0, 2, 1445), *HijriToSerial(29, 1, 1445));

    struct Case { int d, m, y; bool valid; };
    // Validity is stricter than conversion: the day must exist in that very month and the month
    // must be 1 to 12. In 1445 day 30 is refused for month 1, which has 29 days, and accepted for
    // month 2, which has 30.
    const Case cases[] = {
        {30, 1, 1445, false}, {30, 2, 1445, true},  {29, 1, 1445, true},
        {15, 13, 1500, false}, {0, 1, 1445, false}, {1, 1, 1300, true},
        {30, 12, 1500, true}, {1, 1, 1299, false},  {1, 1, 1501, false},
        {31, 2, 1445, false}, {1, 0, 1445, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidHijriDate(c.d, c.m, c.y), c.valid) << c.d << "/" << c.m << "/" << c.y;
}

TEST(HijriDates, ThePlatformHijriYearStaysWithinAYearOfTheTable) {
    // Steps of five days still land several times in each month while keeping the loop short. The
    // range must stay inside the table, because the result is dereferenced below without a check.
    for (qint32 s = serialOf(1882, 11, 11); s <= serialOf(2077, 11, 16); s += 5) {
        const QDate g = serialToDate(s);
        const int table = GregorianToHijri(g.day(), g.month(), g.year())->right(4).toInt();
        const int builtin = BuiltinHijriYear(g.day(), g.month(), g.year());
        // The two calendars can begin a year some days apart, and near the new year that shows as
        // a whole year's difference, hence the tolerance of 1.
        ASSERT_LE(std::abs(builtin - table), 1) << g.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(EnglishLocale, ValueConversionsKeepTheTimeOfDay) {
    const QDate g(2023, 7, 19);
    const Value midnight = Value::date(QDateTime(g, QTime(0, 0)));
    const Value afternoon = Value::date(QDateTime(g, QTime(14, 5)));

    // ToHijriText writes the time even at midnight, whereas ConvertTableHijri below drops a
    // midnight time and keeps a real one such as 02:05:00 PM.
    EXPECT_EQ(ToHijriText(midnight), QStringLiteral("01/01/1445 12:00:00 AM"));
    EXPECT_EQ(ToHijriText(afternoon), QStringLiteral("01/01/1445 02:05:00 PM"));
    EXPECT_EQ(ConvertTableHijri(midnight, true), Value::text(QStringLiteral("01/01/1445")));
    EXPECT_EQ(ConvertTableHijri(afternoon, true), Value::text(QStringLiteral("01/01/1445 02:05:00 PM")));
    // A number is the date with that serial.
    EXPECT_EQ(ConvertTableHijri(Value::number(45126), true), Value::text(QStringLiteral("01/01/1445")));
    // Outside the table: a blank and the time only.
    const Value outside = Value::date(QDate(2090, 1, 1));
    EXPECT_EQ(ToHijriText(outside), QStringLiteral(" 12:00:00 AM"));
    // The conversion yields an empty text here, not a null, because the midnight time is dropped
    // and no date is left.
    EXPECT_EQ(ConvertTableHijri(outside, true), Value::text(QString()));
    EXPECT_EQ(ToHijriText(Value::null()), QString());

    EXPECT_EQ(DatePartOnly(QStringLiteral("01/01/1445 12:00:00 AM")), QStringLiteral("01/01/1445"));
    EXPECT_EQ(DatePartOnly(QStringLiteral(" 12:00:00 AM")), QString());
    // Just the midnight ending is cut off; 10:00:00 AM is a real time and has to survive.
    EXPECT_EQ(DatePartOnly(QStringLiteral("01/01/1445 10:00:00 AM")), QStringLiteral("01/01/1445 10:00:00 AM"));

    // Towards Gregorian: a text gives the serial of its Hijri date.
    EXPECT_EQ(ConvertTableHijri(Value::text(QStringLiteral("1445/01/01")), false), Value::number(45126));
    // Unreadable text also ends as an empty text, so callers get neither a number nor a null to
    // interpret.
    EXPECT_EQ(ConvertTableHijri(Value::text(QStringLiteral("no date")), false), Value::text(QString()));
    // A value that already is a date needs no conversion and comes back unchanged, time included.
    EXPECT_EQ(ConvertTableHijri(midnight, false), midnight);

    EXPECT_EQ(FirstNonNull(Value::null(), Value::number(3)), Value::number(3));
    EXPECT_EQ(FirstNonNull(Value::number(2), Value::number(3)), Value::number(2));
    EXPECT_TRUE(FirstNonNull(Value::null(), Value::null()).isUnset());
}

TEST_F(EnglishLocale, AccessorsByCalendarKind) {
    const Value d = Value::date(QDate(2024, 11, 9));   // 07/05/1446
    EXPECT_EQ(DayOfDate(d, KindTableHijri), 7);
    EXPECT_EQ(MonthOfDate(d, KindTableHijri), 5);
    EXPECT_EQ(YearOfDate(d, KindTableHijri), 1446);
    EXPECT_EQ(DayOfDate(d, KindGregorian), 9);
    EXPECT_EQ(MonthOfDate(d, KindGregorianToo), 11);
    EXPECT_EQ(YearOfDate(d, KindGregorian), 2024);
    // The platform's calendar may place this day differently from the table, so the expected parts
    // are asked of it rather than written out.
    const QCalendar::YearMonthDay p = platformHijriCalendar().partsFromDate(QDate(2024, 11, 9));
    EXPECT_EQ(DayOfDate(d, KindPlatformHijri), p.day);
    EXPECT_EQ(YearOfDate(d, KindPlatformHijri), p.year);
    // A kind outside the known ones gives 0 instead of falling back to some calendar; 4, 7 and 200
    // probe this for the three accessors.
    EXPECT_EQ(DayOfDate(d, 4), 0);
    EXPECT_EQ(MonthOfDate(d, 7), 0);
    EXPECT_EQ(YearOfDate(d, 200), 0);
    // Texts are read in the kind's calendar.
    EXPECT_EQ(DayOfDate(Value::text(QStringLiteral("09/11/2024")), KindGregorian), 9);
    EXPECT_EQ(MonthOfDate(Value::text(QStringLiteral("1446/05/07")), KindTableHijri), 5);

    const Value outside = Value::date(QDate(1850, 1, 1));
    EXPECT_EQ(DayOfDate(outside, KindTableHijri), 0);
    EXPECT_EQ(MonthOfDate(outside, KindTableHijri), 0);
    EXPECT_EQ(YearOfDate(outside, KindTableHijri), 0);
    // The afternoon time matters: when the table has no date, the digits of the time must not be
    // taken for a day number.
    const Value outsideAfternoon = Value::date(QDateTime(QDate(2090, 1, 1), QTime(14, 5)));
    EXPECT_EQ(DayOfDate(outsideAfternoon, KindTableHijri), 0);

    EXPECT_EQ(MonthText(5, 4, 0, QStringLiteral("mm")), QString());
    // The month comes out as a bare 7, without a leading zero, although the format is "mm".
    EXPECT_EQ(MonthText(7, KindTableHijri, 1, QStringLiteral("mm")), QStringLiteral("7"));
    EXPECT_EQ(HijriMonthText(7, 1, QStringLiteral("mm")), QStringLiteral("7"));
    // Of the formats tried here, "mmm" shortens the name, while "mm" and an empty format both give
    // the full one.
    EXPECT_EQ(GregorianMonthName(2, 0, QStringLiteral("mmm")), QStringLiteral("Feb"));
    EXPECT_EQ(GregorianMonthName(2, 0, QStringLiteral("mm")), QStringLiteral("February"));
    EXPECT_EQ(GregorianMonthName(2, 1, QString()), QStringLiteral("February"));
    EXPECT_EQ(MonthText(2, KindGregorian, 0, QStringLiteral("mmm")), QStringLiteral("Feb"));

    EXPECT_EQ(FormatDate(d, KindPlatformHijri, QStringLiteral("dddd")), QStringLiteral("Saturday"));
    EXPECT_EQ(FormatDate(d, KindGregorian, QStringLiteral("dd/mm/yyyy")), QStringLiteral("09/11/2024"));
    // After "hh", "mm" means minutes: the result ends in 05, not in the month number 11.
    EXPECT_EQ(FormatDate(Value::date(QDateTime(QDate(2024, 11, 9), QTime(14, 5))), 0,
                         QStringLiteral("hh:mm")), QStringLiteral("14:05"));
}

TEST(HijriDates, EveryRoutineRestoresTheCalendarSetting) {
    const Value d = Value::date(QDate(2024, 11, 9));
    const std::function<void()> calls[] = {
        [] { GregorianToHijri(9, 11, 2024); },
        [] { BuiltinHijriYear(9, 11, 2024); },
        [] { IsValidHijriDate(7, 5, 1446); },
        [&] { ToHijriText(d); },
        [&] { ConvertTableHijri(d, true); },
        [&] { ConvertTableHijri(Value::text(QStringLiteral("1446/05/07")), false); },
        [&] { DayOfDate(d, KindGregorian); },
        [&] { MonthOfDate(d, KindPlatformHijri); },
        [&] { YearOfDate(d, KindTableHijri); },
        [] { GregorianMonthName(3, 1, QString()); },
        [] { HijriMonthText(3, 1, QString()); },
        [&] { FormatDate(d, KindPlatformHijri, QStringLiteral("dddd")); },
    };
    // Both settings are tried, since a routine that simply left Gregorian behind would pass if
    // that were the one tested.
    for (CalendarSetting s : {CalendarSetting::Gregorian, CalendarSetting::Hijri}) {
        int i = 0;
        for (const auto& call : calls) {
            // Set again before each call, so that one routine failing to restore it does not make
            // the following ones fail too.
            setCalendarSetting(s);
            call();
            EXPECT_EQ(calendarSetting(), s) << "call " << i;
            ++i;
        }
    }
    setCalendarSetting(CalendarSetting::Gregorian);
}

TEST(HijriDates, FormatDateUsesTheSettingFoundOnEntry) {
    setCalendarSetting(CalendarSetting::Hijri);
    const QCalendar::YearMonthDay p = platformHijriCalendar().partsFromDate(QDate(2024, 11, 9));
    // The expected year is taken from the platform calendar, which goes with the Hijri setting,
    // although the kind passed is the table's.
    EXPECT_EQ(FormatDate(Value::date(QDate(2024, 11, 9)), KindTableHijri, QStringLiteral("yyyy")),
              QString::number(p.year));
    // EXPECT lets the test run on after a mismatch, so the setting is put back for later tests
    // either way.
    setCalendarSetting(CalendarSetting::Gregorian);
}

// Two numberings are in use. Weekday numbers run from 1 for Saturday to 7 for Friday, while grid
// columns run from 0 for Sunday to 6 for Saturday. Column c therefore has number (c + 1) % 7 + 1:
// column 6 gives 1, column 0 gives 2.
TEST(HijriDates, WeekdayNumbersAndNames) {
    struct Case { QDate date; int number; const char16_t* name; };
    const Case cases[] = {
        {QDate(2024, 11, 9), 1, u"السبت"},    {QDate(2024, 11, 10), 2, u"الأحد"},
        {QDate(2024, 11, 11), 3, u"الاثنين"}, {QDate(2024, 11, 12), 4, u"الثلاثاء"},
        {QDate(2024, 11, 13), 5, u"الأربعاء"}, {QDate(2024, 11, 14), 6, u"الخميس"},
        {QDate(2024, 11, 15), 7, u"الجمعة"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekdayNumber(c.date), c.number);
        EXPECT_EQ(weekdayNameOfNumber(c.number), QString::fromUtf16(c.name));
    }
    EXPECT_EQ(weekdayNameOfColumn(0), QStringLiteral("الأحد"));
    EXPECT_EQ(weekdayNameOfColumn(5), QStringLiteral("الجمعة"));
    EXPECT_EQ(weekdayNameOfColumn(6), QStringLiteral("السبت"));
    // Columns wrap at seven, so a cell index can be passed directly: 35 % 7 is 0, a Sunday.
    EXPECT_EQ(weekdayNameOfColumn(35), QStringLiteral("الأحد"));
}

// ICU's Umm al-Qura calendar and the table agree on every day from
// 1 Muharram 1420 to the end of 1450 (outside that span they differ by design).
TEST(HijriDates, AgreesWithUmmAlQuraFrom1420To1450) {
    QElapsedTimer timer;
    timer.start();
    UErrorCode status = U_ZERO_ERROR;
    // The calendar keyword in the locale selects Umm al-Qura, and UTC keeps daylight saving
    // changes out of the day count.
    UCalendar* cal = ucal_open(u"UTC", -1, "ar_SA@calendar=islamic-umalqura", UCAL_DEFAULT, &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    const qint32 first = serialOf(1999, 4, 17), last = serialOf(2029, 5, 13);
    const qint32 unixEpoch = serialOf(1970, 1, 1);
    for (qint32 s = first; s <= last; ++s) {
        // ICU wants milliseconds since 1970, and the added 43200000 moves the moment to noon, well
        // away from a day boundary. Serial 45126 is 19557 days after the epoch, which gives
        // 1689768000000, noon on 19 July 2023.
        ucal_setMillis(cal, (static_cast<double>(s) - unixEpoch) * 86400000.0 + 43200000.0, &status);
        const int y = ucal_get(cal, UCAL_EXTENDED_YEAR, &status);
        // ICU numbers months from 0, the table from 1.
        const int m = ucal_get(cal, UCAL_MONTH, &status) + 1;
        const int d = ucal_get(cal, UCAL_DATE, &status);
        // One check covers the calls above, because ICU functions leave an earlier failure in the
        // status and do nothing more.
        ASSERT_TRUE(U_SUCCESS(status));
        const QDate g = serialToDate(s);
        const QString expected = QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0'))
                                     .arg(m, 2, 10, QLatin1Char('0')).arg(y, 4, 10, QLatin1Char('0'));
        // A missing date becomes an empty text, so it is reported as a mismatch with its Gregorian
        // date instead of being dereferenced.
        ASSERT_EQ(GregorianToHijri(g.day(), g.month(), g.year()).value_or(QString()), expected)
            << g.toString(Qt::ISODate).toStdString();
    }
    ucal_close(cal);
    EXPECT_EQ(GregorianToHijri(17, 4, 1999).value_or(QString()), QStringLiteral("01/01/1420"));
    // Leaving out the day lets this hold whether the last month of 1450 has 29 or 30 days.
    EXPECT_EQ(GregorianToHijri(13, 5, 2029).value_or(QString()).mid(3), QStringLiteral("12/1450"));
    std::printf("[ timing ] ICU comparison of %d days: %lld ms\n", last - first + 1,
                static_cast<long long>(timer.elapsed()));
}
