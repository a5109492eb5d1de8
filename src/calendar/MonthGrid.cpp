/*
 * Turns a Hijri year into two parallel day lists and lays one month of them out over forty cells
 * in weekday order. Command5 fills the lists, in which one position stands for the same day in
 * both calendars. moveToMonthStart sets that shared position, and WriteDaysDate copies days from
 * there into the cells. A month change runs emptyCells first, since writing leaves the captions of
 * unused cells as they were. The lookups holdsDay, cellOfDay and monthFacts go by the captions,
 * not by the visible flags.
 */
#include "MonthGrid.h"

#include "CalendarSetting.h"
#include "HijriDates.h"
#include "HijriTable.h"

#include <QDate>

namespace velmora::calendar {

namespace {

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Leading digits of a text as a number ("07" -> 7, "*" -> 0).
int leadingNumber(const QString& s) {
    int n = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

MonthGrid::MonthGrid() {
    // Before the first month is written each cell carries its index.
    for (int i = 0; i < CellCount; ++i) {
        cells_[i].caption = QString::number(i);
        cells_[i].gregorian = QString::number(i);
    }
}

bool MonthGrid::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void MonthGrid::Command5(const QString& yearText) {
    list2_.clear();
    list3_.clear();
    listIndex_ = -1;
    LoadHijriYear(static_cast<qint16>(leadingNumber(yearText.trimmed())));
    const QStringList items = HijriMonthLengths->split(QLatin1Char('*'));
    // Returning here leaves both lists empty and the position at -1, so the range check in
    // WriteDaysDate stops it too.
    if (items.size() < 13 || items.at(0).size() < 8) return;   // no year loaded yet

    for (int m = 1; m <= 12; ++m) {
        const int days = items.at(m).toInt() == 0 ? 29 : 30;
        HijriMonthDays = QString::number(days);   // working value, as the window keeps it
        for (int d = 1; d <= days; ++d) list2_ << yearText + two(m) + two(d);
    }

    const QString start = items.at(0);   // ddmmyyyy
    const int g0 = start.mid(4, 4).toInt();
    // Put in the order yyyymmdd, numbers compare as dates do: "11111882" gives 18821111, and the
    // days before it are skipped below.
    const int s = (start.mid(4, 4) + start.mid(2, 2) + start.mid(0, 2)).toInt();
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Two Gregorian years are enough: even a start on 31 December leaves at least 366 days, while
    // twelve months of at most 30 days make 360.
    for (int g = g0; g <= g0 + 1; ++g) {
        for (int m = 1; m <= 12; ++m) {
            const int days = m == 2 && IsLeapYear(g) ? 29 : lengths[m - 1];
            for (int d = 1; d <= days; ++d) {
                const int ymd = g * 10000 + m * 100 + d;
                if (ymd >= s) list3_ << QString::number(ymd);
            }
        }
    }
}

void MonthGrid::setListIndex(int index) {
    listIndex_ = index;
    setCalendarSetting(CalendarSetting::Gregorian);
}

void MonthGrid::emptyCells() {
    for (int i = 0; i < CellCount; ++i) cells_[i].caption = i <= 31 ? QString() : QStringLiteral("*");
}

bool MonthGrid::moveToMonthStart(int month) {
    const QString key = two(month) + QStringLiteral("01");
    for (int i = 0; i < list2_.size(); ++i) {
        if (list2_.at(i).mid(4, 4) == key) {
            setListIndex(i);
            return true;
        }
    }
    return false;
}

// The position must be a month's first day, because the loop recognises the end of the month by
// the second "01" it meets.
void MonthGrid::WriteDaysDate() {
    if (listIndex_ < 0 || listIndex_ >= list3_.size() || list3_.at(listIndex_).isEmpty()) return;
    const QString g = list3_.at(listIndex_);
    const QDate first(g.left(4).toInt(), g.mid(4, 2).toInt(), g.mid(6, 2).toInt());
    // Qt counts Monday 1 to Sunday 7. A month starting on Saturday gives 6 % 7 + 1 = 7, so cells
    // 0..5 are hidden and 30 days fill cells 6..35.
    const int w = first.dayOfWeek() % 7 + 1;   // Sunday 1 .. Saturday 7

    for (DayCell& c : cells_) c.visible = true;
    for (int i = 0; i <= w - 2; ++i) cells_[i].visible = false;

    int cellIndex = w - 1;
    int lastWritten = cellIndex - 1;
    int firsts = 0;
    for (int n = 0, pos = listIndex_; n < 31 && cellIndex < CellCount; ++n, ++pos) {
        if (pos >= list2_.size()) break;   // the year's last day has been written
        // Moves the shared position along, so it ends on the next month's first day, or on the
        // year's last day after month 12.
        setListIndex(pos);
        const QString day = list2_.at(pos).right(2);
        if (day == QLatin1String("01") && ++firsts == 2) break;   // next month's first day
        const QString greg = list3_.value(pos);
        cells_[cellIndex].caption = day;
        cells_[cellIndex].gregorian = greg.left(4) + QLatin1Char('\\') + greg.mid(4, 2)
                                      + QLatin1Char('\\') + greg.mid(6, 2);
        lastWritten = cellIndex++;
    }
    for (int i = lastWritten + 1; i < CellCount; ++i) cells_[i].visible = false;
    dateYearH_ = list2_.value(listIndex_).left(4);
}

bool MonthGrid::holdsDay(int index) const {
    if (index < 0 || index >= CellCount) return false;
    const QString& c = cells_[index].caption;
    return !c.isEmpty() && c != QLatin1String("*");
}

int MonthGrid::cellOfDay(int day) const {
    // Only cells that show a day: an empty caption reads as 0 and would
    // otherwise match a day 0 (today outside the table).
    for (int i = 0; i < CellCount; ++i)
        if (holdsDay(i) && leadingNumber(cells_[i].caption) == day) return i;
    return -1;
}

MonthFacts MonthGrid::monthFacts() const {
    MonthFacts f;
    int first = -1;
    for (int i = 0; i < CellCount; ++i) {
        if (!cells_[i].caption.isEmpty()) {
            first = i;
            break;
        }
    }
    if (first < 0) return f;
    f.DaySart = cells_[first].caption;
    f.DayOfWeek = first;
    f.DayStartName = weekdayNameOfColumn(first);
    // For 30 days in cells 6..35 the "*" in cell 36 ends the scan, and DayLast becomes "30".
    for (int i = first; i < CellCount; ++i) {
        const QString& c = cells_[i].caption;
        if (c.isEmpty() || c == QLatin1String("*")) {
            if (i > 0) f.DayLast = cells_[i - 1].caption;
            break;
        }
    }
    return f;
}

} // namespace velmora::calendar
