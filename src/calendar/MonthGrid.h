#pragma once
// The calendar window's month grid without the window: the two day lists of
// a Hijri year (Hijri and Gregorian, position by position) and the forty day
// cells into which a month of those lists is written, its first day under its
// weekday (column 0 Sunday .. 6 Saturday, seven cells to a row).
#include <QString>
#include <QStringList>
#include <array>

namespace velmora::calendar {

struct DayCell {
    QString caption;     // two-digit Hijri day; "" or "*" when the cell holds none
    QString gregorian;   // the day's Gregorian date as yyyy\mm\dd
    bool visible = true;
};

// What the register reads about the month shown.
struct MonthFacts {
    QString DaySart;       // caption of the month's first cell ("01")
    int DayOfWeek = 0;     // that cell's index, 0 Sunday .. 6 Saturday
    QString DayStartName;  // its Arabic weekday name
    QString DayLast;       // caption of the month's last cell (29 or 30)
};

class MonthGrid {
public:
    static constexpr int CellCount = 40;

    MonthGrid();

    // Command5: rebuilds List2 (every day of the Hijri year as yyyymmdd) and
    // List3 (every Gregorian day from 1 Muharram to 31 December of the next
    // Gregorian year) for a year text. A year outside the table builds the
    // lists from the year loaded before, under the given year's number.
    void Command5(const QString& yearText);

    // First step of a month change: every caption "*", then cells 0..31 "".
    void emptyCells();
    // Moves the lists to the first day of a month (1..12); false, and the
    // lists stay, when the year lists hold no such day.
    bool moveToMonthStart(int month);
    // Writes the month that starts at the lists' position into the cells;
    // does nothing before any year is built.
    void WriteDaysDate();

    // list3_c: moves both lists to a position (and sets the platform's
    // calendar setting to Gregorian, as the window does on every move).
    void setListIndex(int index);
    int listIndex() const { return listIndex_; }

    const QStringList& List2() const { return list2_; }
    const QStringList& List3() const { return list3_; }
    const DayCell& cell(int index) const { return cells_[index]; }
    void setCaption(int index, const QString& caption) { cells_[index].caption = caption; }
    const QString& DateYearH() const { return dateYearH_; }

    // True when the cell shows a day of the month.
    bool holdsDay(int index) const;
    // The first cell showing a day whose caption read as a number equals the
    // day, or -1.
    int cellOfDay(int day) const;
    MonthFacts monthFacts() const;

    static bool IsLeapYear(int year);

private:
    QStringList list2_, list3_;
    int listIndex_ = -1;
    std::array<DayCell, CellCount> cells_;
    QString dateYearH_;
};

} // namespace velmora::calendar
