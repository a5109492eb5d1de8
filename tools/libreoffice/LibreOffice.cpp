#include "LibreOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace velmora::test {

QString findSoffice() {
    const QString env = qEnvironmentVariable("VELMORA_SOFFICE");
    if (!env.isEmpty() && QFileInfo(env).isExecutable()) return env;
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    const QString fixed = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    return QFileInfo(fixed).isExecutable() ? fixed : QString();
}

QStringList convertWithLibreOffice(const QStringList& files, const QString& format, const QString& outDir,
                                   QString* error, int timeoutMs) {
    QStringList out;
    const QString soffice = findSoffice();
    if (soffice.isEmpty()) {
        if (error) *error = QStringLiteral("LibreOffice (soffice) not found: run scripts/install-deps --test");
        for (int i = 0; i < files.size(); ++i) out << QString();
        return out;
    }
    // One private profile per test program: made by the first conversion,
    // reused by the next ones (which then start faster), removed at exit.
    static QTemporaryDir profile(QDir::tempPath() + QStringLiteral("/velmora-lo-profile-XXXXXX"));
    QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                        QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir};
    args += files;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    QString log;
    if (!p.waitForStarted(20000)) {
        log = QStringLiteral("soffice did not start");
    } else if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        log = QStringLiteral("soffice timed out");
    }
    log += QString::fromLocal8Bit(p.readAll());
    const QString ext = format.section(QLatin1Char(':'), 0, 0);
    bool missing = false;
    for (const QString& f : files) {
        const QString target = QDir(outDir).filePath(QFileInfo(f).completeBaseName() + QLatin1Char('.') + ext);
        if (QFileInfo::exists(target)) out << target;
        else { out << QString(); missing = true; }
    }
    if (missing && error) *error = log;
    return out;
}

} // namespace velmora::test
