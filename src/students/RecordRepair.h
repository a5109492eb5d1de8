#pragma once
// Repair of missing academic-record numbers in T1. A student row whose d3 is
// empty is "missing"; a name that carries a number in some row is "known"
// with that number. The repairs fill in the number of a name, but only in
// student rows of that name that still have none. A row without a name (NULL,
// empty or blanks only) is no student's name: it is filled by itself, and the
// automatic pass never passes a number on through it. All functions throw
// db::DbError.
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::db {
class Connection;
}

namespace velmora::students {

// A student row without a record number.
struct MissingRow {
    qint64 rowid = -1;
    QString name;
    QString listText() const { return name + QStringLiteral(","); }
    bool hasName() const { return !name.trimmed().isEmpty(); }
};

// A distinct pair of name and record number found in T1.
struct KnownPair {
    QString name;
    QString number;
    QString listText() const { return name + QStringLiteral(",") + number; }
};

struct AutoRepairResult {
    int rowsUpdated = 0;
    // Names with more than one known number that still have missing rows:
    // they are left for the repair by hand.
    QStringList skippedNames;
};

class RecordRepair {
public:
    // Student rows (d2 = '0') whose d3 is the empty text, in stored order.
    static QList<MissingRow> missingRows(db::Connection& c);
    // Distinct name/number pairs whose number is neither empty nor "0".
    static QList<KnownPair> knownPairs(db::Connection& c);
    // "لا يوجد سجلات مفقودة", or "يوجد N سجل أكاديمي مفقود" (N counts rows).
    static QString countText(int missing);

    // Stores the number (its digits as Latin digits) in every student row of
    // that name without one.
    static int repairByHand(db::Connection& c, const QString& name, const QString& number);
    // The repair of one listed entry: by its name, or, for a row without a
    // name, that row alone while it is still a student row without a number.
    // Returns the rows changed; 0 when the entry no longer matches T1.
    static int repairEntry(db::Connection& c, const MissingRow& row, const QString& number);
    // Passes on each name's number when the name has exactly one; names with
    // several numbers are skipped, and so are rows without a name. One
    // transaction.
    static AutoRepairResult repairAutomatically(db::Connection& c, const QList<KnownPair>& known);
};

} // namespace velmora::students
