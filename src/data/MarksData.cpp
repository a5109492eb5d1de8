#include "MarksData.h"

#include "DataRoot.h"
#include "Schema.h"

#include "platform/BidiText.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace velmora::data {

QString marksDataSeed() {
    QFile f(QStringLiteral(":/data/marks_data.sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

void createMarksData(const QString& path) {
    if (QFileInfo::exists(path))
        throw db::DbError(db::ErrorKind::Io, QStringLiteral("الملف موجود من قبل: %1").arg(isolatedPath(path)));
    const QByteArray seed = marksDataSeed().toUtf8();
    if (seed.isEmpty())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("نص بيانات توزيع الدرجات غير موجود في البرنامج"));
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    QString message;
    if (rc == SQLITE_OK) {
        // The whole seed is one transaction: a file is complete or absent.
        const QByteArray script = "BEGIN;\n" + seed + "\nCOMMIT;";
        char* err = nullptr;
        rc = sqlite3_exec(raw, script.constData(), nullptr, nullptr, &err);
        if (err) {
            message = QString::fromUtf8(err);
            sqlite3_free(err);
        }
    } else if (raw) {
        message = QString::fromUtf8(sqlite3_errmsg(raw));
    }
    sqlite3_close(raw);
    if (rc != SQLITE_OK) {
        QFile::remove(path);
        throw db::DbError(db::ErrorKind::Io,
                          QStringLiteral("تعذر إنشاء ملف توزيع الدرجات %1: %2").arg(isolatedPath(path), isolated(message)));
    }
}

bool ensureMarksData(QString* error) {
    const QString folder = DataRoot::databaseFolder();
    if (!QFileInfo(folder).isDir()) {
        if (error) *error = QStringLiteral("مجلد قواعد البيانات غير موجود: %1").arg(isolatedPath(folder));
        return false;
    }
    // Any file of that name (whatever its case, sound or damaged) stays,
    // but for one that holds nothing at all.
    return ensureDatabaseFile(DataRoot::databaseFile(MarksDataFile), createMarksData, error);
}

QString marksConnectionText() { return connectionText(MarksDataFile, false) + QStringLiteral(";Mode=Read"); }

} // namespace velmora::data
