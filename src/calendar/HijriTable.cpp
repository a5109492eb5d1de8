/*
 * Holds the Hijri year table and unpacks it in two stages. The packed data rows are first expanded
 * into one record per year, with its start date and twelve month flags. BuildHijriTable then loads
 * each record into the current-year variables and turns it into a start serial and running month
 * offsets. It has to run before HijriYearTable, which returns null until the table is built. The
 * current-year variables are shared with other users, so the build saves them and puts them back.
 */
#include "HijriTable.h"

#include "CalendarSetting.h"
#include "DateValue.h"

#include "platform/Seams.h"

#include <QStringList>

namespace velmora::calendar {

using seams::Kind;
using seams::Seam;
// This and the next three variables describe one year together and are filled by SetHijriYearRow.
Seam<qint32> HijriYearStart("calendar: current year's start", 0, Kind::State);
// Despite the name, it holds flags and not lengths: 1 for a month of 30 days, 0 for one of 29.
// Months use the elements 1 to 12; element 0 is not filled.
Seam<std::array<quint8, 13>> HijriMonthLengthBytes("calendar: current year's month lengths", {}, Kind::State);
Seam<QString> HijriMonthDays("calendar: current year's month days", QString(), Kind::State);
Seam<QString> HijriMonthLengths("calendar: current year's lengths text", QString(), Kind::State);

namespace {

// Ten years to a row: the start of the row's first year, then the flags of
// each year of the row in year order.
struct DataRow {
    int firstYear;
    const char* start;
    // Twelve digits for each year, month 1 first, with a single blank between years. The blank is
    // what separates the years when the text is split, and a year with fewer digits would be read
    // past its end.
    const char* flags;
};

// The years must follow each other without a gap, because records are found by year -
// FirstHijriYear. Each row states its own start, so its flags have to lead exactly to the next
// one: 1300 to 1309 have 63 long months, 120 * 29 + 63 = 3543 days, which leads from 11-11-1882 to
// 24-07-1892. A changed flag that alters this sum would leave a gap or an overlap between two
// rows.
const DataRow kData[] = {
    {1300, "11-11-1882", "110100101010 111010010011 011101001001 011101100100 101101101010 010101110101 010010110110 101001010110 101101001010 110110100100"},
    {1310, "24-07-1892", "110111010010 010111011001 001011011100 100101011101 010010101101 101001010101 101101001010 101101101001 010101110100 100101110110"},
    {1320, "09-04-1902", "010010110111 001001010111 010100101011 011010010101 011011001010 101011010101 010101011011 001001011101 100100101101 110010010101"},
    {1330, "21-12-1911", "110101001010 111010100101 011011010010 101011010101 010101011010 101010101011 010101001011 011010100101 011101010010 101110101001"},
    {1340, "03-09-1921", "001101110100 101010110110 010101010110 101010101010 110101010010 110110101001 010111010100 101011101010 010011011101 001001101110"},
    {1350, "18-05-1931", "100100101110 101010100110 110101010100 110110101010 010110110101 001010110110 100100110111 010010011011 101001001011 101100100101"},
    {1360, "28-01-1941", "101101010100 101101101010 010101101101 010010101101 101001010101 110100100101 111010010010 111011001001 011011010100 101011101010"},
    {1370, "12-10-1950", "010101101011 010010101011 011010010101 101101001001 101110100100 101110110010 010110110101 001010111010 100101011011 010010101011"},
    {1380, "25-06-1960", "010101010101 011010110010 011011011001 001011101100 100101101110 010010101110 101001010110 110100101010 110101010101 010110101010"},
    {1390, "08-03-1970", "101010110101 010010111011 001001011011 100100101011 101010010101 101101001010 101110100101 010110101010 101010110101 010101010110"},
    {1400, "20-11-1979", "101010010110 110101001010 111010100101 011101010010 011011101001 001101101010 101010101101 010101010101 101010100101 101101010010"},
    {1410, "02-08-1989", "101110101001 010110110100 100110111010 010011011011 001001011101 010100101101 101010100101 101011010100 101011101010 010101101101"},
    {1420, "17-04-1999", "010010111101 001000111101 100100011101 101010010101 101101001010 101101011010 010101101101 001010110110 100100111011 010010011011"},
    {1430, "29-12-2008", "011001010101 011010101001 011101010100 101101101010 010101101100 101010101101 010101010101 101100101001 101110010010 101110101001"},
    {1440, "11-09-2018", "010111010100 101011011010 010101011010 101010101011 010110010101 011101001001 011101100100 101110101010 010110110101 001010110110"},
    {1450, "25-05-2028", "101001010110 110100101011 011010010101 011101001010 011101010101 001101011010 100101011101 010010011011 101001001101 110100100110"},
    {1460, "05-02-2038", "110101010011 010110101010 101010101101 010010110110 101001010111 010100100111 101010010101 101101001010 101101010101 001101101100"},
    {1470, "20-10-2047", "100110101110 010010110110 101010010110 101101001010 110110100101 010111010010 010111011001 001011011100 100101101101 010010101101"},
    {1480, "03-07-2057", "011010010101 011011010010 101101101001 001101110100 100110110110 010011010111 001010101011 010101001011 011010100101 011011010011"},
    {1490, "17-03-2067", "001101101001 010101101011 001010101101 100101001101 110010010101 110101001010 111010100101 010111001010 101011010101 010101010110"},
    {1500, "27-11-2076", "110010010111"},
};

QDate parseStartText(const QString& text) {
    // "dd-mm-yyyy": day in the first two characters, month in characters 4
    // and 5, year in the last four.
    bool okD = false, okM = false, okY = false;
    const int d = text.left(2).toInt(&okD);
    const int m = text.mid(3, 2).toInt(&okM);
    const int y = text.right(4).toInt(&okY);
    if (!okD || !okM || !okY) return {};
    return QDate(y, m, d);
}

// Only the first year of a row has a stated start; the others are found by adding up the lengths.
// 1300 has six long months, so it lasts 12 * 29 + 6 = 354 days and 1301 starts on 31-10-1883.
std::vector<HijriYearRecord> makeRecords() {
    std::vector<HijriYearRecord> out;
    out.reserve(HijriYearCount);
    for (const DataRow& row : kData) {
        QDate start = parseStartText(QString::fromLatin1(row.start));
        const QStringList years = QString::fromLatin1(row.flags).split(QLatin1Char(' '));
        int year = row.firstYear;
        for (const QString& digits : years) {
            HijriYearRecord rec;
            rec.year = year++;
            // Written in the same form as the data rows, since SetHijriYearRow reads it back with
            // parseStartText.
            rec.startText = start.toString(QStringLiteral("dd-MM-yyyy"));
            int length = 0;
            for (int m = 0; m < 12; ++m) {
                rec.flags[m] = static_cast<quint8>(digits.at(m).digitValue());
                length += 29 + rec.flags[m];
            }
            out.push_back(rec);
            start = start.addDays(length);
        }
    }
    return out;
}

struct Table {
    bool built = false;
    std::array<HijriYearRow, HijriYearCount> rows{};
};

// The table is created at the first call, so its users do not depend on the order in which static
// objects are set up.
Table& table() {
    static seams::Seam<Table> t("calendar: year table", Table(), seams::Kind::State);
    return t.get();
}

} // namespace

// Worked out once at the first call; the reference stays valid until the program ends.
const std::vector<HijriYearRecord>& hijriYearRecords() {
    static const std::vector<HijriYearRecord> records = makeRecords();
    return records;
}

const std::vector<HijriDataRowStart>& hijriDataRowStarts() {
    static const std::vector<HijriDataRowStart> starts = [] {
        std::vector<HijriDataRowStart> v;
        for (const DataRow& row : kData) v.push_back({row.firstYear, row.start});
        return v;
    }();
    return starts;
}

// Makes the given year the current one. A start text that is not a date leaves HijriYearStart at
// its old value, while the month values are still replaced.
void SetHijriYearRow(const QString& startText, const std::array<quint8, 12>& flags) {
    const QDate start = parseStartText(startText);
    if (start.isValid()) HijriYearStart = static_cast<qint32>(dateToSerial(start));
    QString days;
    // The start without its hyphens, then "*" and a flag for each month: for 1300 the text begins
    // "11111882*1*1*0*1".
    QString lengths = QString(startText).remove(QLatin1Char('-'));
    for (int m = 1; m <= 12; ++m) {
        // The variable counts months from 1 and the flags from 0, hence the shift by one.
        HijriMonthLengthBytes->at(m) = flags[m - 1];
        days += QString::number(flags[m - 1]);
        lengths += QLatin1Char('*') + QString::number(flags[m - 1]);
    }
    HijriMonthDays = days;
    HijriMonthLengths = lengths;
}

void LoadHijriYear(qint16 year) {
    // A year outside the table changes nothing, so the variables still describe the year loaded
    // before. The check also keeps the index below within the records.
    if (year < FirstHijriYear || year > LastHijriYear) return;
    const HijriYearRecord& rec = hijriYearRecords()[year - FirstHijriYear];
    SetHijriYearRow(rec.startText, rec.flags);
}

// Does its work on the first call only, so routines that need the table can call it each time at
// little cost.
void BuildHijriTable() {
    Table& t = table();
    if (t.built) return;
    CalendarSettingSaver saved;
    setCalendarSetting(CalendarSetting::Gregorian);
    // The rows are worked out through the current-year variables, which a
    // window may be using (the month grid keeps its working value there):
    // they are given back as they were.
    const qint32 start = HijriYearStart;
    const std::array<quint8, 13> lengthBytes = HijriMonthLengthBytes;
    const QString monthDays = HijriMonthDays;
    const QString monthLengths = HijriMonthLengths;
    for (int y = FirstHijriYear; y <= LastHijriYear; ++y) {
        LoadHijriYear(static_cast<qint16>(y));
        HijriYearRow& row = t.rows[y - FirstHijriYear];
        row.Year = static_cast<qint16>(y);
        row.StartSerial = HijriYearStart;
        row.MonthOffset[1] = 0;
        int total = 0;
        for (int m = 1; m <= 12; ++m) {
            // The offset of month m + 1 is the number of days in the months before it. For 1300,
            // with flags 1, 1, 0, 1 at the start, the offsets run 0, 30, 60, 89, 119. The entry
            // for month 13 is the length of the whole year, 354, which callers use to find its
            // last day.
            total += 29 + HijriMonthLengthBytes->at(m);
            row.MonthOffset[m + 1] = static_cast<qint16>(total);
        }
    }
    HijriYearStart = start;
    HijriMonthLengthBytes = lengthBytes;
    HijriMonthDays = monthDays;
    HijriMonthLengths = monthLengths;
    // Set last, so that HijriYearTable does not hand out rows that are not filled yet.
    t.built = true;
}

// Returns a pointer into the shared table, which the caller does not own. Null means either a year
// outside the table or a table that has not been built, so BuildHijriTable has to come first.
const HijriYearRow* HijriYearTable(int year) {
    const Table& t = table();
    if (!t.built || year < FirstHijriYear || year > LastHijriYear) return nullptr;
    return &t.rows[year - FirstHijriYear];
}

qint32 lastTableSerial() {
    BuildHijriTable();
    const HijriYearRow* last = HijriYearTable(LastHijriYear);
    // The start plus the year's length is the first day after the table, hence the - 1. 1500
    // starts on 27-11-2076 and has 355 days, so its last day is 16 November 2077.
    return last->StartSerial + last->MonthOffset[13] - 1;
}

} // namespace velmora::calendar
