#pragma once
// The register's store: Database/Employee.mdb with its two tables of the same
// shape, S1 (one row per absence) and S2 (one row per lateness or other
// behaviour), columns D0..D12 (S2 also D13) and the row identity Id last.
// Every operation the register performs on them lives here, as statements
// with bound values. Failures arrive as db::DbError.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace velmora::reg {

enum class RegisterTable { Absence, Behaviour };   // S1, S2

QString tableName(RegisterTable table);

// Excuse filter of the lists: unexcused ('0'), excused ('1') or both.
enum class ExcuseFilter { Unexcused = 0, Excused = 1, All = 2 };

// The fixed first behaviour code: morning lateness.
inline const QString MorningLateness = QStringLiteral("ت:التأخر الصباحي");

// A HijriDateText "yyyy/mm/dd" as the number yyyymmdd; 0 for a text that
// holds no digits (a prompt), otherwise the number its digits begin with.
qint64 dateKey(const QString& hijriDateText);

// One row of S1 or S2. Null columns are invalid QVariants.
struct RegisterEntry {
    qint64 id = 0;
    QString d0;     // academic record number
    QString d1;     // name
    qint64 d2 = 0;  // date key yyyymmdd
    QString d3, d4, d5;   // year, month, day as written
    QString d6;     // weekday name
    QVariant d7;    // minutes (S2), Null in S1
    QVariant d8;    // hours
    QVariant d9;    // excuse or description text
    QString d10;    // "1" excused, "0" not
    QVariant d11;   // code
    QVariant d12;   // deduction
    QVariant d13;   // S2: the behaviour code as chosen

    // The date columns of a new row from the entry date and its weekday:
    // D2 the text without "/", D3..D5 its parts as they stand, D6 the weekday.
    static RegisterEntry forDate(const QString& hijriDateText, const QString& weekdayName);
    // The entry date as year/month/day.
    QString dateText() const { return d3 + QLatin1Char('/') + d4 + QLatin1Char('/') + d5; }
};

// What a correction writes.
struct EntryCorrection {
    QVariant d7, d8, d9, d11, d12, d13;
    QString d10;
};

class RegisterStore {
public:
    static const QString FileName;   // "Employee.mdb"
    static QString filePath();
    // Creates Employee.mdb with both tables when the file is missing; an
    // existing file, sound or not, is left as it is. False with a message
    // when it cannot be made.
    static bool ensureFile(QString* error = nullptr);
    // Adds Id to each table that lacks it (each table on its own): the table
    // is rebuilt with Id last in one transaction, its rows kept in their
    // order. A table that is missing altogether is created. Returns the
    // tables changed.
    static QStringList addIdColumns();

    RegisterStore();
    ~RegisterStore();
    RegisterStore(const RegisterStore&) = delete;
    RegisterStore& operator=(const RegisterStore&) = delete;

    // Adds one entry; returns its Id. S1 rows have no D13.
    qint64 insert(RegisterTable table, const RegisterEntry& entry);
    // Entries dated between two keys (in either order, both included) with
    // the given excuse value, newest first, one date in the order stored.
    QVector<RegisterEntry> listWindow(RegisterTable table, qint64 key1, qint64 key2, ExcuseFilter excuse);
    std::optional<RegisterEntry> load(RegisterTable table, qint64 id);
    // Changes one entry, found by its Id; returns the rows changed (0 or 1).
    // S1: D9, D10, D11, D12; S2: D7, D8, D9, D10, D11, D12, D13.
    int correct(RegisterTable table, qint64 id, const EntryCorrection& change);
    int remove(RegisterTable table, qint64 id);
    // Empties a table; returns the rows removed.
    int clear(RegisterTable table);

    // The queries of the printed summaries, each a static snapshot of whole
    // rows (columns by position as stored).
    db::Recordset day(RegisterTable table, qint64 key, ExcuseFilter excuse);                // by name
    // The month of that year.
    db::Recordset month(RegisterTable table, int year, int month, ExcuseFilter excuse);     // by date
    db::Recordset period(RegisterTable table, qint64 key1, qint64 key2, ExcuseFilter excuse);  // by date
    // One student's entries, oldest first; with a range (either order) and
    // an excuse filter, newest first.
    db::Recordset student(RegisterTable table, const QString& record, ExcuseFilter excuse,
                          std::optional<std::pair<qint64, qint64>> range = std::nullopt);
    // One student's morning lateness between two keys, oldest first.
    db::Recordset lateness(const QString& record, qint64 key1, qint64 key2);
    int count(RegisterTable table);

    db::Connection& connection();

private:
    static RegisterEntry entryOf(const db::Recordset& rows, int row);
    db::Connection conn_;
};

} // namespace velmora::reg
