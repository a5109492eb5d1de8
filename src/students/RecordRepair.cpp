/*
 * Finds student rows of T1 whose number is the empty text and fills them, one entry at a time or
 * in a single pass over known name/number pairs. The two list functions only read; what they
 * return is the input of repairEntry and repairAutomatically. Each update tests again that the
 * number is still empty, so lists read earlier cannot overwrite a number stored since.
 */
#include "students/RecordRepair.h"

#include "students/StudentListOps.h"

#include "platform/db/Connection.h"

#include <QMap>
#include <QSet>

namespace velmora::students {

namespace {
// Binds the number first, then the name. It touches every matching row of that name, so one call
// can change several rows.
const QString FillMissingSql =
    QStringLiteral("UPDATE T1 SET d3 = ? WHERE d1 = ? AND d3 = '' AND d2 = '0'");
}

QList<MissingRow> RecordRepair::missingRows(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral("SELECT d1 FROM T1 WHERE d3 = '' AND d2 = '0' ORDER BY rowid"));
    QList<MissingRow> rows;
    for (int row = 0; row < rs.recordCount(); ++row)
        rows << MissingRow{rs.rowidAt(row), rs.valueAt(row, 0).toString()};
    return rows;
}

QList<KnownPair> RecordRepair::knownPairs(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT d1, d3 FROM T1 WHERE d3 <> '' AND d3 <> '0' AND d1 IS NOT NULL GROUP BY d1, d3 ORDER BY d1, d3"));
    QList<KnownPair> pairs;
    for (int row = 0; row < rs.recordCount(); ++row)
        pairs << KnownPair{rs.valueAt(row, 0).toString(), rs.valueAt(row, 1).toString()};
    return pairs;
}

QString RecordRepair::countText(int missing) {
    if (missing == 0) return QStringLiteral("لا يوجد سجلات مفقودة");
    return QStringLiteral("يوجد ") + QString::number(missing) + QStringLiteral(" ") +
           QStringLiteral("سجل أكاديمي مفقود");
}

int RecordRepair::repairByHand(db::Connection& c, const QString& name, const QString& number) {
    db::Transaction tx(c);
    // Stored with Latin digits, like the numbers it has to join.
    const int changed = c.Execute(FillMissingSql, {StudentListOps::latinDigits(number), name});
    tx.commit();
    return changed;
}

int RecordRepair::repairEntry(db::Connection& c, const MissingRow& row, const QString& number) {
    // A named entry goes by name and also fills its namesakes; without a name only the rowid tells
    // the rows apart.
    if (row.hasName()) return repairByHand(c, row.name, number);
    db::Transaction tx(c);
    const int changed = c.Execute(QStringLiteral("UPDATE T1 SET d3 = ? WHERE rowid = ? AND d3 = '' AND d2 = '0'"),
                                  {StudentListOps::latinDigits(number), row.rowid});
    tx.commit();
    return changed;
}

AutoRepairResult RecordRepair::repairAutomatically(db::Connection& c, const QList<KnownPair>& known) {
    // Numbers per name, in list order.
    QMap<QString, QStringList> numbers;
    // QMap iterates in key order, so the order of first appearance is kept here for the skipped
    // names.
    QStringList order;
    for (const KnownPair& pair : known) {
        // Rows without a name are not one student.
        if (pair.name.trimmed().isEmpty()) continue;
        if (!numbers.contains(pair.name)) order << pair.name;
        QStringList& list = numbers[pair.name];
        if (!list.contains(pair.number)) list << pair.number;
    }
    AutoRepairResult result;
    db::Transaction tx(c);
    for (const QString& name : order) {
        const QStringList& list = numbers[name];
        // Pairs A/10, B/20, B/21 give A one number, which is written, and B two, so B is only
        // counted.
        if (list.size() == 1) {
            result.rowsUpdated += c.Execute(FillMissingSql, {list.first(), name});
        } else {
            // Two students of the same name: which row is whose cannot be told.
            const QVariant waiting = c.scalar(
                QStringLiteral("SELECT count(*) FROM T1 WHERE d1 = ? AND d3 = '' AND d2 = '0'"), {name});
            // An ambiguous name with no row waiting needs no repair by hand and is not reported.
            if (waiting.toInt() > 0) result.skippedNames << name;
        }
    }
    tx.commit();
    return result;
}

} // namespace velmora::students
