#include "DataRoot.h"

#include "MarksData.h"
#include "Schema.h"

#include "platform/BidiText.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/db/Paths.h"
#include "platform/log/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmora::data {

QString DataRoot::choosePath(const QString& velmoraHome, const QString& exeDir, const QString& dataHome) {
    if (!velmoraHome.isEmpty()) return velmoraHome;
    const QFileInfo portable(QDir(exeDir).filePath(QStringLiteral("Database")));
    if (!exeDir.isEmpty() && portable.isDir() && portable.isWritable()) return exeDir;
    return QDir(dataHome).filePath(QStringLiteral("velmora"));
}

QString DataRoot::path() {
    // Every database and file the program opens asks for the folder, so it
    // is worked out once for the variables that choose it and kept while it
    // stands; a folder removed meanwhile is made again.
    static seams::Seam<QString> chosenBy("data: what chose the program folder", QString(), seams::Kind::State);
    static seams::Seam<QString> chosen("data: the program folder", QString(), seams::Kind::State);
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString key = home + QChar(0) + dataHome;
    if (!chosen->isEmpty() && key == chosenBy && QFileInfo(chosen).isDir()) return chosen;
    const QString root =
        choosePath(home, QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(), dataHome);
    QDir().mkpath(root);
    chosen = QDir(root).absolutePath();
    chosenBy = key;
    return chosen;
}

QString DataRoot::databaseFolder() {
    return resolvePath(QDir(path()).filePath(QStringLiteral("Database")));
}

QString DataRoot::file(const QString& relative) {
    return resolvePath(QDir(path()).filePath(relative));
}

QString DataRoot::databaseFile(const QString& fileName) {
    return resolvePath(QDir(databaseFolder()).filePath(fileName));
}

namespace {

void ensureMarksDataLogged() {
    QString error;
    if (!ensureMarksData(&error)) log::failure(lcData(), QStringLiteral("making marks_data.mdb from its seed"), error);
}

} // namespace

bool DataRoot::ensureCreated(QString* error) {
    const QString folder = databaseFolder();
    if (QFileInfo(folder).isDir()) {
        // The marks schemes are the program's own data: a missing file comes
        // back from its seed. A failure here does not stop the start (it is
        // logged); the marks sheets tell it when they need the file.
        ensureMarksDataLogged();
        return true;
    }
    // Build the databases in a side folder and move it into place at the
    // end, so that a failure half way never leaves a half-made Database
    // folder that later starts would take for the real one.
    const QString staging = QDir(path()).filePath(QStringLiteral(".Database.new"));
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        if (error) *error = QStringLiteral("تعذر إنشاء مجلد قواعد البيانات في %1").arg(isolatedPath(path()));
        return false;
    }
    try {
        for (const DatabaseSchema& schema : databaseSchemas()) createDatabase(QDir(staging).filePath(schema.fileName), schema);
    } catch (const db::DbError& e) {
        QDir(staging).removeRecursively();
        if (error) *error = e.message();
        return false;
    }
    if (!QDir().rename(staging, QDir(path()).filePath(QStringLiteral("Database")))) {
        QDir(staging).removeRecursively();
        if (error) *error = QStringLiteral("تعذر إنشاء مجلد قواعد البيانات في %1").arg(isolatedPath(path()));
        return false;
    }
    ensureMarksDataLogged();
    return true;
}

QString connectionText(const QString& fileName, bool withMode) {
    QString folder = DataRoot::path();
    QString text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder +
                   QStringLiteral("\\Database\\") + fileName;
    if (withMode) text += QStringLiteral(";Mode=Read|Write");
    return text;
}

QString resolvePath(const QString& path) { return db::resolveCaseInsensitive(path); }

} // namespace velmora::data
