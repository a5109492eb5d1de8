#include "WorkFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace velmora::db {

namespace {

bool processRuns(qint64 pid) {
    if (pid <= 0 || pid > 0x7fffffff) return false;
    if (pid == qint64(getpid())) return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString workFileName(const QString& prefix, const QString& suffix) {
    return QStringLiteral("%1%2-%3%4")
        .arg(prefix)
        .arg(qint64(getpid()))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(suffix);
}

int sweepWorkFiles(const QString& folder, const QString& prefix, const QRegularExpression& unstamped,
                   int quietSeconds) {
    const QRegularExpression stamped(QLatin1Char('^') + QRegularExpression::escape(prefix) +
                                     QStringLiteral("(\\d{1,10})-[0-9a-f]{16}"));
    const QDateTime quietSince = QDateTime::currentDateTimeUtc().addSecs(-quietSeconds);
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!name.startsWith(prefix)) continue; // the filter ignores case
        bool leftover = false;
        const QRegularExpressionMatch m = stamped.match(name);
        if (m.hasMatch()) leftover = !processRuns(m.captured(1).toLongLong());
        else if (unstamped.isValid() && !unstamped.pattern().isEmpty() && unstamped.match(name).hasMatch())
            leftover = info.lastModified().toUTC() < quietSince;
        if (leftover && QFile::remove(info.absoluteFilePath())) ++removed;
    }
    return removed;
}

int moveIntoPlace(const QString& work, const QString& target, bool replace) {
    const QByteArray from = QFile::encodeName(work), to = QFile::encodeName(target);
    if (replace) return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot rename without replacing: a second name,
    // which fails when the name is taken, then the work name goes.
    if (::link(from.constData(), to.constData()) != 0) return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace velmora::db
