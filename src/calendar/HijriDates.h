#pragma once
// The public date routines: conversions between Gregorian dates and Hijri
// dates of the year table, the validity test, Hijri date texts and the
// accessors that answer in the calendar a CalendarKind selects.
//
// Hijri date text: "dd/mm/yyyy", optionally followed by one blank and a time.
// Every routine leaves the process-wide calendar setting as it found it.
#include "CalendarSetting.h"
#include "DateValue.h"

#include <QString>
#include <optional>

namespace velmora::calendar {

// Serial of a Hijri date, or no value outside the table's years or for a
// month outside 1..13. The day is not checked against the month's length: it
// counts on into the next months; day 0 is the last day of the month before,
// month 13 the first month of the next year.
std::optional<qint32> HijriToSerial(int day, int month, int year);

// Hijri date text of a Gregorian date (parts carry over as for dateSerial),
// or no value outside the table (11 November 1882 to 16 November 2077).
std::optional<QString> GregorianToHijri(int day, int month, int year);

// The table year that holds a serial: the last year whose start is not after
// it; 1299 before the table's first day.
int tableHijriYearGuess(qint32 serial);

// The year of a Gregorian date in the platform's Hijri calendar.
qint16 BuiltinHijriYear(int day, int month, int year);

// True exactly when the day exists in that month of a table year.
bool IsValidHijriDate(int day, int month, int year);

// a if it is not null, else b if it is not null, else unset.
Value FirstNonNull(const Value& a, const Value& b);

// Hijri date text of a value: a text is normalised; a date gives its Hijri
// date text, a blank and its time in the long time format (also at midnight);
// a number is first taken as a date; null gives "".
QString ToHijriText(const Value& value);

// The text without a trailing midnight time ("12:00:00 AM"): its first ten
// characters trimmed, or "" when shorter; any other text unchanged.
QString DatePartOnly(const QString& text);

// Towards Hijri: DatePartOnly(ToHijriText(value)) as a text. Towards
// Gregorian: a date unchanged; a text the platform reads as a date gives the
// serial of its Hijri date (a number), null when outside the table, unset when
// its characters are not numbers; anything else "".
Value ConvertTableHijri(const Value& value, bool towardsHijri);

// Day, month or year of the value's Hijri date text; 0 when there is none.
qint16 HijriTextDay(const Value& value);
qint16 HijriTextMonth(const Value& value);
qint16 HijriTextYear(const Value& value);

// Flag 1: the month's full name in the user's language; otherwise the English
// name, cut to three letters for the format "mmm". "" for a month outside 1..12.
QString GregorianMonthName(int month, int flag, const QString& format);
// The month number as text without a leading zero.
QString HijriMonthText(int month, int flag, const QString& format);

// The date formatted with a format text ("dddd", "dd/mm/yyyy", ...) in the
// calendar of the current setting; the kind is not used. Names are the user's
// language, digits Latin.
QString FormatDate(const Value& date, CalendarKind kind, const QString& format);

// Day, month or year of a value in the calendar of the kind (0 and 3
// Gregorian, 1 the platform's Hijri, 2 the table's Hijri); 0 for any other
// kind and for a value that cannot be taken as a date.
quint8 DayOfDate(const Value& value, CalendarKind kind);
quint8 MonthOfDate(const Value& value, CalendarKind kind);
qint16 YearOfDate(const Value& value, CalendarKind kind);

// Month as text for a kind: Gregorian names for 0 and 3, the number for 1 and
// 2, "" otherwise.
QString MonthText(int month, CalendarKind kind, int flag, const QString& format);

// Weekday number of a date, Saturday 1 to Friday 7.
int weekdayNumber(const QDate& date);
// Arabic weekday names: by weekday number (Saturday 1), and of a grid column
// (0 Sunday to 6 Saturday).
QString weekdayNameOfNumber(int number);
QString weekdayNameOfColumn(int column);

// The calendar window's date form: "yyyy/mm/dd" (HijriDateText).
QString hijriDateText(int year, int month, int day);

} // namespace velmora::calendar
