// The date-text normaliser: every form of Hijri date text it reads.
#include "calendar/CalendarSetting.h"
#include "calendar/Clock.h"
#include "calendar/DateTextNormalizer.h"
#include "calendar/HijriDates.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace velmora::calendar;

namespace {

// Today in the Hijri year 1447, English locale (AM/PM).
class Normalizer : public ::testing::Test {
protected:
    // Locale and clock are shared by the whole process, so both are set again before each test.
    // That lets the later tests switch to an Arabic locale or a 2090 clock without changing what
    // the next test in this suite sees.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setClock([] { return QDateTime(QDate(2025, 9, 1), QTime(9, 0)); });
        // Guards the clock and table together: the missing-year cases expect 1447, and a fatal
        // failure here keeps the test body from running on a wrong base year.
        ASSERT_EQ(GregorianToHijri(1, 9, 2025)->right(4), QStringLiteral("1447"));
    }
    static QString norm(const QString& s) { return NormalizeHijriText(Value::text(s)); }
};

} // namespace

TEST_F(Normalizer, DateTexts) {
    struct Case { const char16_t* in; const char* out; };
    // Size and position decide which part is which. In 3/25 the 25 cannot be a month, so it is the
    // day; in 5/3 both could be, and the first is the day; in 06/45 the 45 is too big for a day
    // and becomes the year 1445. In 20/25 neither part can be a month, so the text is refused.
    // Fractions round half to even: 15.5 gives 16 and 14.5 gives 14.
    const Case cases[] = {
        {u"1445/01/15", "15/01/1445"},   {u"15/01/1445", "15/01/1445"},
        {u"1445-01-15", "15/01/1445"},   {u"15 01 1445", "15/01/1445"},
        {u"1445/1/5", "05/01/1445"},     {u"5-1-45", "05/01/1445"},
        {u"  15/01/1445  ", "15/01/1445"},
        // A separator with blanks around it is one separator.
        {u"15 - 01 - 1445", "15/01/1445"}, {u"1445 / 01 / 15", "15/01/1445"},
        {u"15//01/1445", "15/01/1445"},
        // A missing day: the first of the month.
        {u"12/1445", "01/12/1445"},      {u"1445/12", "01/12/1445"},
        {u"06/45", "01/06/1445"},        {u"45/06", "01/06/1445"},
        // A missing year: the current one.
        {u"3/25", "25/03/1447"},         {u"25/3", "25/03/1447"},
        {u"5/3", "05/03/1447"},          {u"20/25", ""},
        // Two-digit years.
        {u"15/06/45", "15/06/1445"},     {u"45/06/15", "15/06/1445"},
        {u"15/06/20", "15/06/1420"},     {u"15/06/145", ""},
        // Validity against the table.
        {u"30/01/1445", ""},             {u"30/02/1445", "30/02/1445"},
        {u"1/1/1300", "01/01/1300"},     {u"01/01/1299", ""},
        {u"15/13/1500", ""},             {u"30/12/1500", "30/12/1500"},
        {u"0/01/1445", ""},              {u"15/01/1445/2", ""},
        {u"45/06/1445", ""},             {u"1445", ""},
        {u"15.5/01/1445", "16/01/1445"}, {u"14.5/01/1445", "14/01/1445"},
        {u"15/01/40000", ""},            {u"300/01/1445", ""},
        {u"", ""},                       {u"10:30", ""},
    };
    // The input is added to the failure message because all rows share one assertion and would
    // otherwise look alike.
    for (const Case& c : cases)
        EXPECT_EQ(norm(QString::fromUtf16(c.in)), QString::fromLatin1(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // Null needs its own check because norm wraps its argument as text. QString() compares equal
    // to an empty string, so this does not tell a null result from an empty one.
    EXPECT_EQ(NormalizeHijriText(Value::null()), QString());
}

TEST_F(Normalizer, TextsWithATime) {
    // The input is UTF-16 because some rows hold Arabic letters, while the expected text is read
    // as Latin-1 and must stay within it.
    struct Case { const char16_t* in; const char* out; };
    // A time without seconds gets 00, and 22:30 becomes 10:30 PM. The Arabic marks are understood
    // under the English locale too, but the output mark follows the locale. A bad time after a
    // blank costs only the time, not the date.
    const Case cases[] = {
        {u"1445/01/15 10:30", "15/01/1445 10:30:00 AM"},
        {u"1445/01/15 10:30:15", "15/01/1445 10:30:15 AM"},
        {u"15/01/1445 10:30 م", "15/01/1445 10:30:00 PM"},
        {u"15/01/1445 10:30 ص", "15/01/1445 10:30:00 AM"},
        {u"15/01/1445 10:30 pm", "15/01/1445 10:30:00 PM"},
        {u"15/01/1445 22:30", "15/01/1445 10:30:00 PM"},
        {u"10:30 15/01/1445", "15/01/1445 10:30:00 AM"},
        {u"15/01/1445 25:30", "15/01/1445"},   // not a time: dropped
        {u"15/01/1445 (10:30)", "15/01/1445"},
        // A colon glued to the date takes no date digits into a time: the
        // date is refused, not read as another day or year.
        {u"15/01/1445:10:30", ""},             {u"1445/01/15:", ""},
        {u"15/01/1445 :", ""},                 {u"15-01-1445:", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(norm(QString::fromUtf16(c.in)), QString::fromLatin1(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST_F(Normalizer, DateValues) {
    const QDate g(2023, 7, 19);   // 01/01/1445
    // Midnight counts as having no time, so only the date is written; 14:05 on the same day adds
    // the time part.
    EXPECT_EQ(NormalizeHijriText(Value::date(QDateTime(g, QTime(0, 0)))), QStringLiteral("01/01/1445"));
    EXPECT_EQ(NormalizeHijriText(Value::date(QDateTime(g, QTime(14, 5)))),
              QStringLiteral("01/01/1445 02:05:00 PM"));
    // A number is read as days counted from 30 December 1899, which puts 45126 on 19 July 2023,
    // the same day as g.
    EXPECT_EQ(NormalizeHijriText(Value::number(45126)), QStringLiteral("01/01/1445"));
    EXPECT_EQ(NormalizeHijriText(Value::date(QDate(1800, 1, 1))), QString());
    // Unset is not handled like null: it yields a real date, where null yields empty text.
    EXPECT_EQ(NormalizeHijriText(Value::unset()), QStringLiteral("27/08/1317"));
}

TEST_F(Normalizer, ArabicLocaleStillComposesLatinDigits) {
    // This locale has its own digits, so formatting straight through it could bring Arabic-Indic
    // numerals into the result. Only the morning and evening marks may change with the locale.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    EXPECT_EQ(longTimeText(QTime(0, 0)), QStringLiteral("12:00:00 ص"));
    EXPECT_EQ(norm(QStringLiteral("1445/01/15 10:30")), QStringLiteral("15/01/1445 10:30:00 ص"));
    EXPECT_EQ(NormalizeHijriText(Value::date(QDateTime(QDate(2023, 7, 19), QTime(0, 0)))),
              QStringLiteral("01/01/1445"));
    EXPECT_EQ(NormalizeHijriText(Value::date(QDateTime(QDate(2023, 7, 19), QTime(14, 5)))),
              QStringLiteral("01/01/1445 02:05:00 م"));
    EXPECT_EQ(ConvertTableHijri(Value::date(QDate(2023, 7, 19)), true),
              Value::text(QStringLiteral("01/01/1445")));
    EXPECT_EQ(norm(QStringLiteral("3/25")), QStringLiteral("25/03/1447"));
}

// With a clock past the table there is no current year: a missing year is
// then read as 0, which like every year below 100 gets 1400 added.
TEST_F(Normalizer, TodayOutsideTheTable) {
    setClock([] { return QDateTime(QDate(2090, 1, 1), QTime(9, 0)); });
    EXPECT_EQ(norm(QStringLiteral("3/25")), QStringLiteral("25/03/1400"));
    // A text that carries its own year does not depend on the clock, so it still normalises when
    // today has no Hijri year.
    EXPECT_EQ(norm(QStringLiteral("15/01/1445")), QStringLiteral("15/01/1445"));
}

TEST_F(Normalizer, LeavesTheCalendarSettingAsFound) {
    // Set to Hijri first so that a normaliser that switched the setting and did not switch it back
    // would show up.
    setCalendarSetting(CalendarSetting::Hijri);
    norm(QStringLiteral("1445/01/15 10:30"));
    // A refused text must leave the setting alone as well, not only one that is read to the end.
    norm(QStringLiteral("nonsense"));
    EXPECT_EQ(calendarSetting(), CalendarSetting::Hijri);
    setCalendarSetting(CalendarSetting::Gregorian);
}
