#pragma once
// The database files of the Database folder and their tables. A fresh
// Database folder gets every file listed here.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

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
