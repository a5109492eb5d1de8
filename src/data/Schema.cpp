#include "Schema.h"
#include "platform/Seams.h"
#include "platform/BidiText.h"

#include "platform/db/Connection.h"
#include "platform/db/WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace velmora::data {

QString registerTableSql(const QString& table) {
    // Absences (S1) and lateness and behaviour (S2): readers take columns by
    // position, so the order is part of the format; S2 has D13 besides, and
    // Id stands last in both. D2 is the date key yyyymmdd, compared as a number.
    QString sql = QStringLiteral("CREATE TABLE %1 (D0 TEXT, D1 TEXT, D2 INTEGER, D3 TEXT, D4 TEXT, D5 TEXT, D6 TEXT, "
                                 "D7 TEXT, D8 TEXT, D9 TEXT, D10 TEXT, D11 TEXT, D12 NUMERIC")
                      .arg(table);
    if (table.compare(QStringLiteral("S2"), Qt::CaseInsensitive) == 0) sql += QStringLiteral(", D13 TEXT");
    return sql + QStringLiteral(", Id INTEGER PRIMARY KEY AUTOINCREMENT)");
}

const QVector<DatabaseSchema>& databaseSchemas() {
    static const QVector<DatabaseSchema> schemas = {
        {QStringLiteral("MyDatabase.mdb"),
         {
             // Every column is text; readers take fields by position, so the
             // column order is part of the format.
             QStringLiteral("CREATE TABLE T1 (d0 TEXT, d1 TEXT, d2 TEXT, d3 TEXT, d4 TEXT, d5 TEXT, d6 TEXT, d7 TEXT)"),
             QStringLiteral("CREATE INDEX T1_section ON T1 (d7, d6)"),
             QStringLiteral("CREATE INDEX T1_record ON T1 (d3)"),
             QStringLiteral("CREATE TABLE masarat (d0 TEXT, d1 TEXT, d3 TEXT, d7 TEXT)"),
             QStringLiteral("CREATE INDEX masarat_class ON masarat (d7, d0)"),
             QStringLiteral("CREATE TABLE orig (d0 TEXT, d1 TEXT, d2 TEXT, d3 TEXT, d4 TEXT)"),
             QStringLiteral("CREATE TABLE MyInfo (id INTEGER PRIMARY KEY, Admin TEXT, School TEXT, ThisYear TEXT, "
                            "ThisSemester TEXT, Job TEXT, ThisName TEXT)"),
         },
         {
             // The school-information window reads and writes the row with id 1.
             {QStringLiteral("INSERT INTO MyInfo (id, Admin, School, ThisYear, ThisSemester, Job, ThisName) "
                             "VALUES (1, ?, ?, ?, ?, ?, ?)"),
              {SchoolDefaults::Admin, SchoolDefaults::School, SchoolDefaults::ThisYear, SchoolDefaults::ThisSemester,
               SchoolDefaults::Job, SchoolDefaults::ThisName}},
         }},
        {QStringLiteral("Employee.mdb"), {registerTableSql(QStringLiteral("S1")), registerTableSql(QStringLiteral("S2"))}, {}},
        // The exam database: the halls of the hall board, the exam timetable
        // of the grade-classes and the committee timetable (same columns).
        {QStringLiteral("Schedual.mdb"),
         {
             QStringLiteral("CREATE TABLE classes (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT)"),
             QStringLiteral("CREATE TABLE T1 (d0 TEXT, d1 TEXT, d2 TEXT, d3 TEXT, d4 TEXT, d5 TEXT, d6 TEXT, d7 TEXT, "
                            "d8 TEXT)"),
             QStringLiteral("CREATE TABLE AllSch (d0 TEXT, d1 TEXT, d2 TEXT, d3 TEXT, d4 TEXT, d5 TEXT, d6 TEXT, "
                            "d7 TEXT, d8 TEXT)"),
         },
         {}},
        // The label editor's free labels: the first column is numbered by the
        // database, the four label texts follow in this order (read by position).
        {QStringLiteral("Labels.mdb"),
         {
             QStringLiteral("CREATE TABLE T1 (id INTEGER PRIMARY KEY AUTOINCREMENT, D0 TEXT, D1 TEXT, D2 TEXT, D3 TEXT)"),
         },
         {}},
    };
    return schemas;
}

namespace {
std::function<void(CreationStep, const QString&)>& creationHook() {
    static seams::Seam<std::function<void(CreationStep, const QString&)>> seam("data: database creation hook");
    return seam.get();
}
void reach(CreationStep step, const QString& work) {
    if (creationHook()) creationHook()(step, work);
}
} // namespace

void setCreationHook(std::function<void(CreationStep, const QString&)> hook) { creationHook() = std::move(hook); }

void createDatabase(const QString& path, const DatabaseSchema& schema) {
    QFile::remove(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(raw);
        throw db::DbError(db::ErrorKind::Io, QStringLiteral("تعذر إنشاء قاعدة البيانات %1").arg(isolatedPath(path)));
    }
    // Fresh files are made with SQLite directly: Connection refuses a file
    // without a database header, which a just-created file still is. Tables
    // and first rows go in as one transaction.
    QString message;
    auto run = [&](const QString& sql, const QVariantList& values) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(raw, text.constData(), int(text.size()), &st, nullptr);
        if (rc == SQLITE_OK) {
            for (int i = 0; i < values.size(); ++i) {
                const QByteArray v = values[i].toString().toUtf8();
                sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) return true;
        message = QString::fromUtf8(sqlite3_errmsg(raw));
        return false;
    };
    bool ok = true;
    try {
        reach(CreationStep::Opened, path);
        ok = run(QStringLiteral("BEGIN"), {});
        for (const QString& sql : schema.statements) ok = ok && run(sql, {});
        for (const SeedRow& row : schema.rows) ok = ok && run(row.sql, row.values);
        if (ok) reach(CreationStep::Filled, path);
    } catch (...) {
        sqlite3_close(raw);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        throw;
    }
    ok = ok && run(QStringLiteral("COMMIT"), {});
    sqlite3_close(raw);
    if (!ok) {
        QFile::remove(path);
        throw db::DbError(db::ErrorKind::Io, QStringLiteral("تعذر إنشاء قاعدة البيانات %1: %2").arg(isolatedPath(path), message));
    }
}

bool holdsNothing(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.size() == 0) return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16)) return false;
    f.close();
    // Opening it lets SQLite roll back what a hot journal says was never
    // committed; what stays is what the file holds.
    sqlite3* raw = nullptr;
    bool empty = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            empty = sqlite3_column_int64(st, 0) == 0;
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return empty;
}

bool ensureDatabaseFile(const QString& target, const std::function<void(const QString&)>& build, QString* error) {
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    // The fixed work name of earlier versions (".marks_data.mdb.new") too.
    db::sweepWorkFiles(folder.absolutePath(), prefix,
                       QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix) + QStringLiteral("new$")));
    if (info.exists() || info.isSymLink()) {
        if (!holdsNothing(target)) return true;
        // Half made by a run that was killed: it holds nothing to keep. Its
        // journal goes with it, or SQLite would apply it to the new file.
        QFile::remove(target + QStringLiteral("-journal"));
        if (!QFile::remove(target)) {
            if (error) *error = QStringLiteral("تعذر إنشاء قاعدة البيانات %1").arg(isolatedPath(target));
            return false;
        }
    }
    const QString work = folder.filePath(db::workFileName(prefix, QStringLiteral(".new")));
    try {
        build(work);
        reach(CreationStep::Complete, work);
    } catch (const db::DbError& e) {
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        if (error) *error = e.message();
        return false;
    }
    // QFile::rename never replaces a file: one made meanwhile by another copy stays.
    if (!QFile::rename(work, target)) {
        QFile::remove(work);
        if (QFileInfo::exists(target)) return true;
        if (error) *error = QStringLiteral("تعذر إنشاء قاعدة البيانات %1").arg(isolatedPath(target));
        return false;
    }
    return true;
}

} // namespace velmora::data
