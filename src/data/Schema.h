#pragma once
// The database files of the Database folder and their tables. A fresh
// Database folder gets every file listed here.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>

namespace velmora::data {

// A row a fresh file starts with: an INSERT with "?" marks and its values.
struct SeedRow {
    QString sql;
    QVariantList values;
};

struct DatabaseSchema {
    QString fileName;        // e.g. "MyDatabase.mdb"
    QStringList statements;  // CREATE TABLE and CREATE INDEX
    QVector<SeedRow> rows;   // the rows a fresh file starts with
};

const QVector<DatabaseSchema>& databaseSchemas();
// The register's table S1 or S2 of Employee.mdb, with its Id last.
QString registerTableSql(const QString& table);
// Creates one database file at the given path; throws db::DbError.
void createDatabase(const QString& path, const DatabaseSchema& schema);

// Makes the database file `target` when it is not there: `build` writes a
// complete file under a work name beside it (db::workFileName), which is
// then moved to `target`, so that a failure or a kill at any point leaves
// no file or a complete one. A file already at `target` stays as it is,
// unless it holds nothing (holdsNothing): then it is made anew. Work files
// of earlier runs that were killed are removed first. Returns false with a
// message when the file could not be made.
bool ensureDatabaseFile(const QString& target, const std::function<void(const QString& work)>& build,
                        QString* error = nullptr);
// A file half made by a run killed while it created the file in place: no
// bytes at all, or a database (after SQLite's own recovery from its
// journal) without a single table. A file of any other kind, or one that
// cannot be looked at, does not count.
bool holdsNothing(const QString& path);

// Points at which making a database file can be interrupted, for tests: the
// work file just opened, its tables made but not committed, complete but
// not yet moved into place.
enum class CreationStep { Opened, Filled, Complete };
// Called at each step with the work file's path; a test throws db::DbError
// from it (a failure) or ends the process (a kill). Empty: none.
void setCreationHook(std::function<void(CreationStep, const QString& work)> hook);

// The texts the school-information fields hold until data are saved.
namespace SchoolDefaults {
inline const QString Admin = QStringLiteral("الإدارة غير محددة");
inline const QString School = QStringLiteral("القسم غير محدد");
inline const QString ThisYear = QStringLiteral("العام الدراسي هنا");
inline const QString ThisSemester = QStringLiteral("الفصل الدراسي هنا");
inline const QString Job = QStringLiteral("مدير أو رئيس");
inline const QString ThisName = QStringLiteral("اسم المدير");
} // namespace SchoolDefaults

} // namespace velmora::data
