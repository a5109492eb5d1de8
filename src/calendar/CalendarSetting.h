#pragma once
// The platform's calendar setting and the other platform services the date
// routines lean on: the platform's own (arithmetic) Hijri calendar, the
// locale's AM and PM designators, the long time format, and reading texts as
// times or dates. Everything composed here uses Latin digits, whatever the
// locale, so that the program can read back what it wrote.
#include <QCalendar>
#include <QString>
#include <QTime>
#include <optional>

namespace velmora::calendar {

// The calendar of a date routine: 0 and 3 Gregorian, 1 the platform's Hijri
// calendar, 2 the table's Hijri calendar. Any other value selects nothing.
using CalendarKind = quint8;
constexpr CalendarKind KindGregorian = 0;
constexpr CalendarKind KindPlatformHijri = 1;
constexpr CalendarKind KindTableHijri = 2;
constexpr CalendarKind KindGregorianToo = 3;

// The process-wide calendar setting: the calendar in which the platform reads
// a text as a date, splits a date into its parts and names months.
enum class CalendarSetting { Gregorian, Hijri };
CalendarSetting calendarSetting();
void setCalendarSetting(CalendarSetting setting);

// Saves the setting when made and puts it back when destroyed, so that each
// routine leaves the setting as its caller had it.
class CalendarSettingSaver {
public:
    CalendarSettingSaver() : saved_(calendarSetting()) {}
    ~CalendarSettingSaver() { setCalendarSetting(saved_); }
    CalendarSettingSaver(const CalendarSettingSaver&) = delete;
    CalendarSettingSaver& operator=(const CalendarSettingSaver&) = delete;
private:
    CalendarSetting saved_;
};

// The platform's Hijri calendar (an arithmetic one).
QCalendar platformHijriCalendar();
// The calendar that the current setting selects.
QCalendar settingCalendar();

// Locale items: LOCALE_S1159 (40) is the AM designator, LOCALE_S2359 (41)
// the PM designator of the user's locale; any other item gives "".
constexpr qint32 LOCALE_S1159 = 40;
constexpr qint32 LOCALE_S2359 = 41;
QString GetLocaleString(qint32 item);

// The long time format: "hh:mm:ss" on a 12-hour clock, a blank and the AM or
// PM designator, in Latin digits (midnight is "12:00:00 AM").
QString longTimeText(const QTime& time);

// Reads a time text: "h:mm" or "h:mm:ss", optionally followed by an AM or PM
// designator ("AM"/"PM" in any case, the locale's own, "ص" or "م").
std::optional<QTime> readTimeText(const QString& text);

// Reads a date text the way the platform does under the given setting:
// "dd/mm/yyyy", "dd-mm-yyyy", "yyyy/mm/dd" or "yyyy-mm-dd", the parts taken in
// that calendar, optionally followed by a time. Gives the serial with the
// time as a fraction, or no value.
std::optional<double> readDateText(const QString& text, CalendarSetting setting);

} // namespace velmora::calendar
