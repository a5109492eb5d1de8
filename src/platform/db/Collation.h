#pragma once
// Arabic text ordering for SQL: "ORDER BY d1 COLLATE arabic" sorts names as
// a reader of Arabic expects, through QCollator.
#include <QString>

struct sqlite3;

namespace velmora::db {
void registerArabicCollation(sqlite3* db);
// The comparison the collation uses, for code that sorts in memory.
int compareArabic(const QString& a, const QString& b);
}
