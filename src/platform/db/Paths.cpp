#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::db {

QString resolveCaseInsensitive(const QString& input) {
    QString path = input;
    path.replace('\\', '/');
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith('/');
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString built = absolute ? QStringLiteral("/") : QString();
    bool matching = true;
    for (const QString& part : parts) {
        QString chosen = part;
        if (matching && part != QLatin1String(".") && part != QLatin1String("..")) {
            QDir dir(current);
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                bool found = false;
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) { chosen = e; found = true; break; }
                }
                if (!found) matching = false;
            }
        }
        current = QDir(current).filePath(chosen);
        built = built.isEmpty() || built == QLatin1String("/") ? built + chosen : built + '/' + chosen;
    }
    return built;
}

} // namespace velmora::db
