#include "Schema.h"

#include "platform/db/Connection.h"

#include <QFile>
#include <sqlite3.h>

namespace velmora::data {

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
             QStringLiteral("INSERT INTO MyInfo (id, Admin, School, ThisYear, ThisSemester, Job, ThisName) "
                            "VALUES (1, '%1', '%2', '%3', '%4', '%5', '%6')")
                 .arg(SchoolDefaults::Admin, SchoolDefaults::School, SchoolDefaults::ThisYear,
                      SchoolDefaults::ThisSemester, SchoolDefaults::Job, SchoolDefaults::ThisName),
         }},
    };
    return schemas;
}

void createDatabase(const QString& path, const DatabaseSchema& schema) {
    QFile::remove(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(raw);
        throw db::DbError(db::ErrorKind::Io, QStringLiteral("تعذر إنشاء قاعدة البيانات %1").arg(path));
    }
    // Fresh files are made with SQLite directly: Connection refuses a file
    // without a database header, which a just-created file still is.
    QString script = QStringLiteral("BEGIN;");
    for (const QString& sql : schema.statements) script += sql + QStringLiteral(";");
    script += QStringLiteral("COMMIT;");
    char* err = nullptr;
    const int ec = sqlite3_exec(raw, script.toUtf8().constData(), nullptr, nullptr, &err);
    const QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close(raw);
    if (ec != SQLITE_OK) {
        QFile::remove(path);
        throw db::DbError(db::ErrorKind::Io, QStringLiteral("تعذر إنشاء قاعدة البيانات %1: %2").arg(path, message));
    }
}

} // namespace velmora::data
