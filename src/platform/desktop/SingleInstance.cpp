#include "platform/desktop/SingleInstance.h"

#include "platform/Seams.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace velmora::desktop {

namespace {
std::unique_ptr<SingleInstance>& processClaim() {
    static seams::Seam<std::unique_ptr<SingleInstance>> claim(
        "desktop: this copy's single-instance claim", seams::Kind::State,
        [](std::unique_ptr<SingleInstance>& c) { c.reset(); },
        [](const std::unique_ptr<SingleInstance>& c) { return c == nullptr; });
    return claim.get();
}
} // namespace

QString SingleInstance::lockPathFor(const QString& key) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(key).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QStringLiteral("velmora-%1.lock").arg(QString::fromLatin1(hash.left(16))));
}

SingleInstance::SingleInstance(QString lockPath) : path_(std::move(lockPath)) {}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::tryAcquire() {
    if (held_) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process is gone counts as stale, however old it is:
    // a copy may run for weeks.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
    anotherHolds_ = !held_ && lock_->error() == QLockFile::LockFailedError;
    if (!held_) lock_.reset();
    return held_;
}

void SingleInstance::release() {
    if (lock_) lock_->unlock();
    lock_.reset();
    held_ = false;
    anotherHolds_ = false;
}

bool SingleInstance::claim(const QString& key) {
    auto& c = processClaim();
    const QString path = lockPathFor(key);
    if (c && c->isHeld() && c->lockPath() == path) return true;
    c = std::make_unique<SingleInstance>(path);
    return c->tryAcquire() || !c->anotherCopyHolds();
}

void SingleInstance::releaseClaim() { processClaim().reset(); }

} // namespace velmora::desktop
