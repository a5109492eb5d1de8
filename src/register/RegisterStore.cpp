#include "RegisterStore.h"

#include "data/DataRoot.h"
#include "data/Schema.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace velmora::reg {

namespace {

const QString Columns1 = QStringLiteral("D0, D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11, D12");
const QString Columns2 = Columns1 + QStringLiteral(", D13");

QString columnsOf(RegisterTable table) { return table == RegisterTable::Absence ? Columns1 : Columns2; }

QVariant orNull(const QVariant& v) { return v.isValid() ? v : QVariant(); }

// The excuse condition and its value, or nothing for "both".
QString excuseCondition(ExcuseFilter excuse, QVariantList& params) {
    if (excuse == ExcuseFilter::All) return {};
    params << QString::number(int(excuse));
    return QStringLiteral(" AND D10 = ?");
}

} // namespace

const QString RegisterStore::FileName = QStringLiteral("Employee.mdb");

QString tableName(RegisterTable table) {
    return table == RegisterTable::Absence ? QStringLiteral("S1") : QStringLiteral("S2");
}

qint64 dateKey(const QString& hijriDateText) {
    QString digits = hijriDateText;
    digits.remove(QLatin1Char('/'));
    digits = digits.trimmed();
    int n = 0;
    while (n < digits.size() && n < 18 && digits.at(n) >= QLatin1Char('0') && digits.at(n) <= QLatin1Char('9')) ++n;
    return n == 0 ? 0 : digits.left(n).toLongLong();
}

RegisterEntry RegisterEntry::forDate(const QString& hijriDateText, const QString& weekdayName) {
    RegisterEntry e;
    e.d2 = dateKey(hijriDateText);
    const QStringList parts = hijriDateText.split(QLatin1Char('/'));
    e.d3 = parts.value(0);
    e.d4 = parts.value(1);
    e.d5 = parts.value(2);
    e.d6 = weekdayName;
    return e;
}

QString RegisterStore::filePath() { return data::DataRoot::databaseFile(FileName); }

bool RegisterStore::ensureFile(QString* error) {
    // The Database folder itself is made by the first start; without it
    // there is no program folder to add the file to.
    if (!QFileInfo(data::DataRoot::databaseFolder()).isDir()) {
        if (error) *error = QStringLiteral("مجلد قواعد البيانات غير موجود");
        return false;
    }
    for (const data::DatabaseSchema& schema : data::databaseSchemas()) {
        if (schema.fileName.compare(FileName, Qt::CaseInsensitive) != 0) continue;
        // Built beside its place and moved there when complete: a kill half
        // way leaves no file, never an empty one that every later command
        // would take for a stranger's.
        return data::ensureDatabaseFile(
            filePath(), [&schema](const QString& work) { data::createDatabase(work, schema); }, error);
    }
    return false;
}

QStringList RegisterStore::addIdColumns() {
    QStringList changed;
    db::Connection conn;
    conn.Open(data::connectionText(FileName));
    for (const QString& table : {QStringLiteral("S1"), QStringLiteral("S2")}) {
        if (!conn.tableExists(table)) {
            conn.Execute(data::registerTableSql(table));
            changed << table;
            continue;
        }
        db::Recordset info = conn.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        QStringList defs, names;
        bool hasId = false;
        for (int r = 0; r < info.recordCount(); ++r) {
            const QString name = info.valueAt(r, QStringLiteral("name")).toString();
            if (name.compare(QStringLiteral("Id"), Qt::CaseInsensitive) == 0) hasId = true;
            const QString type = info.valueAt(r, QStringLiteral("type")).toString();
            names << QLatin1Char('"') + name + QLatin1Char('"');
            defs << QLatin1Char('"') + name + QLatin1String("\" ") + type;
        }
        if (hasId) continue;
        // SQLite cannot add an autonumber column in place: the table is
        // rebuilt with Id last, its rows copied in their stored order.
        const QString fresh = table + QStringLiteral("_withid");
        db::Transaction tx(conn);
        conn.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + fresh);
        conn.Execute(QStringLiteral("CREATE TABLE %1 (%2, Id INTEGER PRIMARY KEY AUTOINCREMENT)")
                         .arg(fresh, defs.join(QStringLiteral(", "))));
        conn.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                         .arg(fresh, names.join(QStringLiteral(", ")), table));
        conn.Execute(QStringLiteral("DROP TABLE ") + table);
        conn.Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table));
        tx.commit();
        changed << table;
    }
    return changed;
}

RegisterStore::RegisterStore() = default;
RegisterStore::~RegisterStore() = default;

db::Connection& RegisterStore::connection() {
    if (!conn_.isOpen()) conn_.Open(data::connectionText(FileName));
    return conn_;
}

qint64 RegisterStore::insert(RegisterTable table, const RegisterEntry& e) {
    QVariantList values{e.d0, e.d1, e.d2, e.d3, e.d4, e.d5, e.d6, orNull(e.d7), orNull(e.d8), orNull(e.d9),
                        e.d10, orNull(e.d11), orNull(e.d12)};
    if (table == RegisterTable::Behaviour) values << orNull(e.d13);
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    db::Connection& c = connection();
    c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tableName(table), columnsOf(table), marks.join(QStringLiteral(", "))),
              values);
    return c.lastInsertRowid();
}

RegisterEntry RegisterStore::entryOf(const db::Recordset& rows, int row) {
    auto v = [&](const char* name) {
        const int f = rows.fieldIndex(QString::fromLatin1(name));
        return f < 0 ? QVariant() : rows.valueAt(row, f);
    };
    RegisterEntry e;
    e.id = v("Id").toLongLong();
    e.d0 = v("D0").toString();
    e.d1 = v("D1").toString();
    e.d2 = v("D2").toLongLong();
    e.d3 = v("D3").toString();
    e.d4 = v("D4").toString();
    e.d5 = v("D5").toString();
    e.d6 = v("D6").toString();
    e.d7 = v("D7");
    e.d8 = v("D8");
    e.d9 = v("D9");
    e.d10 = v("D10").toString();
    e.d11 = v("D11");
    e.d12 = v("D12");
    e.d13 = v("D13");
    return e;
}

QVector<RegisterEntry> RegisterStore::listWindow(RegisterTable table, qint64 key1, qint64 key2, ExcuseFilter excuse) {
    QVariantList params{std::min(key1, key2), std::max(key1, key2)};
    const QString cond = excuseCondition(excuse, params);
    const db::Recordset rows = connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE D2 BETWEEN ? AND ?%2 ORDER BY D2 DESC, Id").arg(tableName(table), cond),
        params);
    QVector<RegisterEntry> out;
    out.reserve(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r) out << entryOf(rows, r);
    return out;
}

std::optional<RegisterEntry> RegisterStore::load(RegisterTable table, qint64 id) {
    const db::Recordset rows =
        connection().query(QStringLiteral("SELECT * FROM %1 WHERE Id = ?").arg(tableName(table)), {id});
    if (rows.recordCount() == 0) return std::nullopt;
    return entryOf(rows, 0);
}

int RegisterStore::correct(RegisterTable table, qint64 id, const EntryCorrection& c) {
    if (table == RegisterTable::Absence)
        return connection().Execute(QStringLiteral("UPDATE S1 SET D9 = ?, D10 = ?, D11 = ?, D12 = ? WHERE Id = ?"),
                                    {orNull(c.d9), c.d10, orNull(c.d11), orNull(c.d12), id});
    return connection().Execute(
        QStringLiteral("UPDATE S2 SET D7 = ?, D8 = ?, D9 = ?, D10 = ?, D11 = ?, D12 = ?, D13 = ? WHERE Id = ?"),
        {orNull(c.d7), orNull(c.d8), orNull(c.d9), c.d10, orNull(c.d11), orNull(c.d12), orNull(c.d13), id});
}

int RegisterStore::remove(RegisterTable table, qint64 id) {
    return connection().Execute(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(tableName(table)), {id});
}

int RegisterStore::clear(RegisterTable table) {
    return connection().Execute(QStringLiteral("DELETE FROM ") + tableName(table));
}

int RegisterStore::count(RegisterTable table) {
    return connection().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tableName(table)).toInt();
}

db::Recordset RegisterStore::day(RegisterTable table, qint64 key, ExcuseFilter excuse) {
    QVariantList params{key};
    const QString cond = excuseCondition(excuse, params);
    return connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE D2 = ?%2 ORDER BY D1 COLLATE arabic, Id").arg(tableName(table), cond),
        params);
}

db::Recordset RegisterStore::month(RegisterTable table, int year, int month, ExcuseFilter excuse) {
    const qint64 first = (qint64(year) * 100 + month) * 100;
    QVariantList params{first, first + 99};
    const QString cond = excuseCondition(excuse, params);
    return connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE D2 BETWEEN ? AND ?%2 ORDER BY D2, Id")
            .arg(tableName(table), cond),
        params);
}

db::Recordset RegisterStore::period(RegisterTable table, qint64 key1, qint64 key2, ExcuseFilter excuse) {
    QVariantList params{std::min(key1, key2), std::max(key1, key2)};
    const QString cond = excuseCondition(excuse, params);
    return connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE D2 BETWEEN ? AND ?%2 ORDER BY D2, Id").arg(tableName(table), cond),
        params);
}

db::Recordset RegisterStore::student(RegisterTable table, const QString& record, ExcuseFilter excuse,
                                     std::optional<std::pair<qint64, qint64>> range) {
    QVariantList params{record};
    QString cond;
    if (range) {
        cond = QStringLiteral(" AND D2 BETWEEN ? AND ?");
        params << std::min(range->first, range->second) << std::max(range->first, range->second);
    }
    cond += excuseCondition(excuse, params);
    const QString order =
        range && excuse != ExcuseFilter::All ? QStringLiteral("D2 DESC, Id") : QStringLiteral("D2, Id");
    return connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE D0 = ?%2 ORDER BY %3").arg(tableName(table), cond, order), params);
}

db::Recordset RegisterStore::lateness(const QString& record, qint64 key1, qint64 key2) {
    return connection().query(
        QStringLiteral("SELECT * FROM S2 WHERE D2 BETWEEN ? AND ? AND D0 = ? AND D13 = ? ORDER BY D2, Id"),
        {std::min(key1, key2), std::max(key1, key2), record, MorningLateness});
}

} // namespace velmora::reg
