#pragma once
// The Hijri year table: for each Hijri year from 1300 to 1500 the Gregorian
// date of 1 Muharram and which months have 30 days. Every conversion between
// Hijri and Gregorian dates rests on it.
#include "platform/Seams.h"

#include <QString>
#include <array>
#include <vector>

namespace velmora::calendar {

constexpr int FirstHijriYear = 1300;
constexpr int LastHijriYear = 1500;
constexpr int HijriYearCount = LastHijriYear - FirstHijriYear + 1;   // 201

// One year of the fixed data: the start as "dd-mm-yyyy" and the flags f1..f12
// (month m has 29 + fm days).
struct HijriYearRecord {
    int year = 0;
    QString startText;
    std::array<quint8, 12> flags{};
};

// The 201 year records in year order.
const std::vector<HijriYearRecord>& hijriYearRecords();

// The first year of each row of the stored data with the start given for it
// (the starts of the other years follow from the lengths of the years before).
struct HijriDataRowStart {
    int firstYear;
    const char* startText;
};
const std::vector<HijriDataRowStart>& hijriDataRowStarts();

// Current-year variables: the year most recently loaded by LoadHijriYear.
extern seams::Seam<qint32> HijriYearStart;                        // serial of 1 Muharram
extern seams::Seam<std::array<quint8, 13>> HijriMonthLengthBytes; // flags, indexed 1..12
extern seams::Seam<QString> HijriMonthDays;                       // "110100101010"
extern seams::Seam<QString> HijriMonthLengths;                    // "11111882*1*1*0*...*0"

// Loads a year from 1300 to 1500 into the current-year variables; any other
// year is ignored and changes nothing.
void LoadHijriYear(qint16 year);

// Sets the current-year variables from a start text "dd-mm-yyyy" and the
// twelve month flags.
void SetHijriYearRow(const QString& startText, const std::array<quint8, 12>& flags);

struct HijriYearRow {
    qint16 Year = 0;
    // MonthOffset[m]: days of the year before month m (1..13); [13] is the
    // length of the year. Index 0 is unused.
    std::array<qint16, 14> MonthOffset{};
    qint32 StartSerial = 0;
};

// Builds the year table once (again after the one reset between tests);
// later calls return at once. The current-year variables are left as they
// were.
void BuildHijriTable();

// The table's row of a year, or nullptr when the table has no row for it
// (outside 1300..1500, or the table not built yet).
const HijriYearRow* HijriYearTable(int year);

// The serial of the last day of 1500 (16 November 2077).
qint32 lastTableSerial();

} // namespace velmora::calendar
