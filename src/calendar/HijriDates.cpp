/*
 * Converts dates between the Gregorian calendar and the Hijri year table, and answers questions
 * about day, month, year and weekday in either. Serial day numbers are the common ground: a date
 * becomes a serial, the serial picks a table row, and the row's month offsets split it into day
 * and month. The Hijri accessors work on the resulting text and cut their part out at fixed
 * positions. Routines that switch the process-wide calendar setting hold a CalendarSettingSaver
 * first, so that the caller's setting comes back on each return path.
 */
#include "HijriDates.h"

#include "DateTextNormalizer.h"
#include "HijriTable.h"

#include <QLocale>

namespace velmora::calendar {

namespace {

// The width is a minimum: 7 gives "07", while a number with more digits is not cut.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString four(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// A value taken as a date under a calendar setting: a date as it is, a number
// (or unset) as the date with that serial, a text as the platform reads it.
std::optional<double> asDate(const Value& value, CalendarSetting setting) {
    const Value v = value.numberAsDate();
    if (v.isDate()) return v.serial();
    if (v.isText()) return readDateText(v.textValue(), setting);
    return std::nullopt;
}

struct Parts {
    int day = 0, month = 0, year = 0;
};

// Splits a value into day, month and year for the three accessors DayOfDate, MonthOfDate and
// YearOfDate. The setting is switched before a text is read, because the same digits mean
// different days in the two calendars. No value means that the kind is unknown or the value cannot
// be taken as a date.
std::optional<Parts> partsOf(const Value& value, CalendarKind kind) {
    CalendarSettingSaver saved;
    switch (kind) {
    case KindGregorian:
    case KindGregorianToo: {
        setCalendarSetting(CalendarSetting::Gregorian);
        const std::optional<double> d = asDate(value, CalendarSetting::Gregorian);
        if (!d) return std::nullopt;
        const QDate date = Value::date(*d).datePart();
        if (!date.isValid()) return std::nullopt;
        return Parts{date.day(), date.month(), date.year()};
    }
    case KindPlatformHijri: {
        setCalendarSetting(CalendarSetting::Hijri);
        const std::optional<double> d = asDate(value, CalendarSetting::Hijri);
        if (!d) return std::nullopt;
        const QCalendar::YearMonthDay p =
            platformHijriCalendar().partsFromDate(Value::date(*d).datePart());
        if (!p.isValid()) return std::nullopt;
        return Parts{p.day, p.month, p.year};
    }
    case KindTableHijri: {
        setCalendarSetting(CalendarSetting::Hijri);
        // The value becomes Hijri date text once, and the three accessors then read their parts
        // from it. Text without a usable part yields 0 here instead of no value, which the callers
        // return as the same 0.
        const Value hijri = ConvertTableHijri(value, true);
        return Parts{HijriTextDay(hijri), HijriTextMonth(hijri), HijriTextYear(hijri)};
    }
    default:
        return std::nullopt;
    }
}

// The number at the start of a text (leading digits); 0 when there is none.
int leadingNumber(const QString& text) {
    int n = 0, i = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        n = n * 10 + (text.at(i).unicode() - '0');
        ++i;
    }
    return n;
}

} // namespace

std::optional<qint32> HijriToSerial(int day, int month, int year) {
    BuildHijriTable();
    const HijriYearRow* row = HijriYearTable(year);
    if (!row) return std::nullopt;
    if (month < 1 || month > 13) return std::nullopt;
    // Both the offset and the day start from the first of the year, hence the - 1. For 1/3/1300
    // the two months before have 30 days each, so the result is the year's start + 60 + 1 - 1.
    return row->StartSerial + row->MonthOffset[month] + day - 1;
}

// Binary search over the year starts, which must rise from row to row. A serial after the table's
// end still gives the last year, so the caller has to check the year's length itself.
int tableHijriYearGuess(qint32 serial) {
    BuildHijriTable();
    if (serial < HijriYearTable(FirstHijriYear)->StartSerial) return FirstHijriYear - 1;
    int lo = FirstHijriYear, hi = LastHijriYear;
    while (lo < hi) {
        // Rounding up matters: with lo and hi next to each other, mid must be hi, or lo = mid
        // would change nothing and the loop would not end.
        const int mid = (lo + hi + 1) / 2;
        if (HijriYearTable(mid)->StartSerial <= serial) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

std::optional<QString> GregorianToHijri(int day, int month, int year) {
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Gregorian);
    BuildHijriTable();
    const std::optional<qint32> g = dateSerial(year, month, day);
    if (!g) return std::nullopt;
    // The first guess comes from the table's own starts (the platform's
    // arithmetic calendars put the first days of 1300 into 1299).
    int h = tableHijriYearGuess(*g);
    if (h > LastHijriYear && *g <= lastTableSerial()) --h;
    const HijriYearRow* row = HijriYearTable(h);
    if (!row) return std::nullopt;
    if (*g < row->StartSerial) --h;
    else if (*g > row->StartSerial + row->MonthOffset[13] - 1) ++h;
    // The row is fetched again because h may have moved. A serial after the last table day has
    // moved h past LastHijriYear, so there is no row and no value.
    row = HijriYearTable(h);
    if (!row) return std::nullopt;
    // One-based day of the year: 11 November 1882 is the start of 1300, so t = 1 and the text is
    // "01/01/1300".
    const int t = *g - row->StartSerial + 1;
    // Finds the last month whose offset is still below t. The comparison is strict so that a
    // month's last day stays in it: in 1300, where month 2 has offset 30, t = 30 is day 30 of
    // month 1 and t = 31 is day 1 of month 2.
    int m = 1;
    while (m < 12 && row->MonthOffset[m + 1] < t) ++m;
    const int d = t - row->MonthOffset[m];
    return two(d) + QLatin1Char('/') + two(m) + QLatin1Char('/') + four(h);
}

// The year comes from the platform's calendar and not from the table, so the two can differ around
// the turn of a year. Parts that form no date give 0.
qint16 BuiltinHijriYear(int day, int month, int year) {
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Gregorian);
    std::optional<qint32> s = dateSerial(year, month, day);
    if (!s) return 0;
    // Serial 0 is looked up as serial 1, so 30 December 1899 answers with the year of the day
    // after it.
    if (*s == 0) s = 1;
    setCalendarSetting(CalendarSetting::Hijri);
    return static_cast<qint16>(platformHijriCalendar().partsFromDate(serialToDate(*s)).year);
}

// Tests by a round trip: the parts become a serial, the serial becomes Hijri text again, and the
// date is valid only if the same parts come back. Day 31 of month 1 in 1300 returns as 01/02/1300
// and fails; month 13 returns as month 1 of the next year and fails too.
bool IsValidHijriDate(int day, int month, int year) {
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Gregorian);
    BuildHijriTable();
    // Without a serial the date is taken as serial 0 (27/08/1317), which never
    // equals a date whose year or month lies outside the table.
    const qint32 s = HijriToSerial(day, month, year).value_or(0);
    const QDate g = serialToDate(s);
    const std::optional<QString> text = GregorianToHijri(g.day(), g.month(), g.year());
    if (!text) return false;
    return text->left(2).toInt() == day && text->mid(3, 2).toInt() == month
           && text->right(4).toInt() == year;
}

// Only Kind::Null is passed over; an unset a counts as present and is returned.
Value FirstNonNull(const Value& a, const Value& b) {
    if (!a.isNull()) return a;
    if (!b.isNull()) return b;
    return Value::unset();
}

QString ToHijriText(const Value& value) {
    const Value v = value.numberAsDate();
    // A text already is a Hijri date, so it is only normalised and does not pass through the
    // Gregorian conversion.
    if (v.isText()) return NormalizeHijriText(v);
    if (!v.isDate()) return QString();
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Gregorian);
    const QDate d = v.datePart();
    const std::optional<QString> hijri =
        d.isValid() ? GregorianToHijri(d.day(), d.month(), d.year()) : std::nullopt;
    // A date outside the table gives an empty date part, but the blank and the time are still
    // appended. DatePartOnly relies on the length of its head to notice this.
    const QString text = NormalizeHijriText(hijri ? Value::text(*hijri) : Value::null());
    return text + QLatin1Char(' ') + longTimeText(v.timePart());
}

QString DatePartOnly(const QString& text) {
    if (!text.endsWith(longTimeText(QTime(0, 0)))) return text;
    // With a date in front, the first ten characters are "dd/mm/yyyy". With only " 12:00:00 AM"
    // they trim to "12:00:00", which is eight characters, so the result is empty and the time is
    // not mistaken for a date.
    const QString head = text.left(10).trimmed();
    return head.size() < 10 ? QString() : head;
}

Value ConvertTableHijri(const Value& value, bool towardsHijri) {
    const Value v = value.numberAsDate();
    if (towardsHijri) return Value::text(DatePartOnly(ToHijriText(v)));
    if (v.isDate()) return v;
    // The platform's reading under the current setting only decides whether the text is accepted;
    // the day itself comes from the normalised digits below.
    if (!v.isText() || !readDateText(v.textValue(), calendarSetting())) return Value::text(QString());
    const QString t = ToHijriText(v);
    bool okD = false, okM = false, okY = false;
    const int d = t.mid(0, 2).toInt(&okD);
    const int m = t.mid(3, 2).toInt(&okM);
    const int y = t.mid(6, 4).toInt(&okY);
    // A text that the normaliser turned into "" has no digits at these positions and ends here as
    // unset.
    if (!okD || !okM || !okY) return Value::unset();
    const std::optional<qint32> s = HijriToSerial(d, m, y);
    // The serial is returned as a number, not as a date: "01/01/1300" gives -6258. A caller that
    // wants a date can use numberAsDate.
    return s ? Value::number(*s) : Value::null();
}

// Day, month and year sit at positions 0, 3 and 6 of "dd/mm/yyyy", so "27/08/1317" gives 27, 8 and
// 1317. A time after the date does not shift them.
qint16 HijriTextDay(const Value& value) {
    const QString t = ToHijriText(value);
    return t.isEmpty() ? 0 : static_cast<qint16>(leadingNumber(t.mid(0, 2)));
}

qint16 HijriTextMonth(const Value& value) {
    const QString t = ToHijriText(value);
    return t.isEmpty() ? 0 : static_cast<qint16>(leadingNumber(t.mid(3, 2)));
}

qint16 HijriTextYear(const Value& value) {
    const QString t = ToHijriText(value);
    return t.isEmpty() ? 0 : static_cast<qint16>(leadingNumber(t.mid(6, 4)));
}

QString GregorianMonthName(int month, int flag, const QString& format) {
    static const char* const names[] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
    if (month < 1 || month > 12) return QString();
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Gregorian);
    if (flag == 1) return QLocale().monthName(month, QLocale::LongFormat);
    const QString name = QString::fromLatin1(names[month - 1]);
    return format == QLatin1String("mmm") ? name.left(3) : name;
}

QString HijriMonthText(int month, int /*flag*/, const QString& /*format*/) {
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Hijri);
    return QString::number(month);
}

// Walks the format from left to right, taking a run of one repeated letter as one item. Quotes,
// escapes and the AM/PM mark are handled first, since their letters must not be read as date
// items. The calendar is the one set on entry and governs both the reading of a text and the day,
// month and year written.
QString FormatDate(const Value& date, CalendarKind /*kind*/, const QString& format) {
    CalendarSettingSaver saved;
    const std::optional<double> serial = asDate(date, calendarSetting());
    if (!serial) return QString();
    const Value v = Value::date(*serial);
    const QDate d = v.datePart();
    const QTime t = v.timePart();
    const QCalendar cal = settingCalendar();
    const QCalendar::YearMonthDay p = cal.partsFromDate(d);
    const QLocale locale;
    // Looked up in the whole format beforehand, because the hour usually stands before the mark
    // that makes it a twelve-hour one.
    const bool twelveHour = format.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);

    QString out;
    bool afterHour = false;   // "m" right after an hour means minutes
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        int run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c.toLower()) ++run;
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const int end = format.indexOf(QLatin1Char('"'), i + 1);
            // Quoted text is copied as it is; without a closing quote the rest of the format
            // counts as quoted.
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < format.size()) {
            out += format.at(i + 1);
            i += 2;
            continue;
        }
        // Must come before the letter tests: the "M" of the mark would otherwise be written as a
        // month.
        if (twelveHour && format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? GetLocaleString(LOCALE_S1159) : GetLocaleString(LOCALE_S2359);
            i += 5;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            if (run == 1) out += QString::number(p.day);
            else if (run == 2) out += two(p.day);
            else out += locale.dayName(d.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (lc == QLatin1Char('m') && afterHour) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lc == QLatin1Char('m')) {
            if (run == 1) out += QString::number(p.month);
            else if (run == 2) out += two(p.month);
            else out += cal.monthName(locale, p.month, p.year,
                                      run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (lc == QLatin1Char('y')) {
            // A single "y" is the day of the year, 1 on the first day of the year in the calendar
            // in use.
            if (run == 1) out += QString::number(cal.dateFromParts(p.year, 1, 1).daysTo(d) + 1);
            else if (run < 4) out += two(p.year % 100);
            else out += four(p.year);
        } else if (lc == QLatin1Char('h')) {
            int h = t.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? QString::number(h) : two(h);
        } else if (lc == QLatin1Char('n')) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lc == QLatin1Char('s')) {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
        } else {
            out += format.mid(i, run);
        }
        // Colons and blanks keep the state, so "hh:mm" and "hh mm" give minutes. The minutes
        // themselves clear it, so in "hh:mm mm" the second "mm" is the month. Quoted text, escapes
        // and the AM/PM mark skip this step and leave the state alone.
        if (lc == QLatin1Char('h')) afterHour = true;
        else if (lc != QLatin1Char(':') && lc != QLatin1Char(' ')) afterHour = false;
        i += run;
    }
    return out;
}

quint8 DayOfDate(const Value& value, CalendarKind kind) {
    const std::optional<Parts> p = partsOf(value, kind);
    return p ? static_cast<quint8>(p->day) : 0;
}

quint8 MonthOfDate(const Value& value, CalendarKind kind) {
    const std::optional<Parts> p = partsOf(value, kind);
    return p ? static_cast<quint8>(p->month) : 0;
}

qint16 YearOfDate(const Value& value, CalendarKind kind) {
    const std::optional<Parts> p = partsOf(value, kind);
    return p ? static_cast<qint16>(p->year) : 0;
}

QString MonthText(int month, CalendarKind kind, int flag, const QString& format) {
    switch (kind) {
    case KindGregorian:
    case KindGregorianToo:
        return GregorianMonthName(month, flag, format);
    case KindPlatformHijri:
    case KindTableHijri:
        return HijriMonthText(month, flag, format);
    default:
        return QString();
    }
}

// Needs a valid date. Saturday is 6 in Qt: (6 + 1) % 7 + 1 = 1; Friday is 5 and gives 7.
int weekdayNumber(const QDate& date) {
    // Qt counts Monday 1 to Sunday 7; the program counts Saturday 1 to Friday 7.
    return (date.dayOfWeek() + 1) % 7 + 1;
}

QString weekdayNameOfNumber(int number) {
    static const char16_t* const names[] = {u"السبت", u"الأحد", u"الاثنين", u"الثلاثاء",
                                            u"الأربعاء", u"الخميس", u"الجمعة"};
    if (number < 1 || number > 7) return QString();
    return QString::fromUtf16(names[number - 1]);
}

// The column is first brought into 0 to 6, for negative values too: -1 becomes 6, which is
// Saturday, and 7 becomes 0, Sunday.
QString weekdayNameOfColumn(int column) {
    // Column 0 is Sunday (weekday number 2), column 6 Saturday (number 1).
    return weekdayNameOfNumber(((column % 7 + 7) % 7 + 1) % 7 + 1);
}

QString hijriDateText(int year, int month, int day) {
    return four(year) + QLatin1Char('/') + two(month) + QLatin1Char('/') + two(day);
}

} // namespace velmora::calendar
