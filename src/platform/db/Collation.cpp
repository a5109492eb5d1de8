/*
 * Gives SQLite and in-memory sorts one Arabic order: both comparators ask the same shared
 * collator, then break ties by UTF-16 code unit, so they must change together.
 */
#include "Collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <sqlite3.h>

namespace velmora::db {

namespace {
const QCollator& arabicCollator() {
    static const QCollator c = [] {
        QCollator col(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        // Digits compare one by one, so "10" sorts before "9".
        col.setNumericMode(false);
        return col;
    }();
    return c;
}

int collate(void*, int la, const void* a, int lb, const void* b) {
    // SQLite gives lengths in bytes and promises no terminating zero.
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
    const int r = arabicCollator().compare(sa, sb);
    if (r != 0) return r;
    // Strings the collator finds equal still differ: keep the order total.
    return sa.compare(sb);
}
} // namespace

int compareArabic(const QString& a, const QString& b) {
    const int r = arabicCollator().compare(a, b);
    return r != 0 ? r : a.compare(b);
}

void registerArabicCollation(sqlite3* db) {
    // SQLite keeps collations per connection, so every new handle needs this call.
    sqlite3_create_collation(db, "arabic", SQLITE_UTF8, nullptr, collate);
}

} // namespace velmora::db
