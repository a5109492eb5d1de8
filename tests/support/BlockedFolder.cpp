#include "support/BlockedFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Sets or clears the immutable flag of a folder: 0 or errno.
int setImmutable(const QByteArray& path, bool on) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int flags = 0;
    int error = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno;
    } else {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
    }
    ::close(fd);
    return error;
}

} // namespace

BlockedFolder::BlockedFolder(Kind kind, const QString& path) : kind_(kind), path_(path) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::FileInTheWay: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("a file, not a folder") < 0) why_ = file.errorString();
        error_ = ENOTDIR;
        break;
    }
    case Kind::RefusesWriting:
        if (!QDir().mkpath(path)) {
            why_ = QStringLiteral("cannot make %1").arg(path);
        } else if (::geteuid() != 0) {
            ::chmod(name.constData(), 0555);
            error_ = EACCES;
        } else if (const int e = setImmutable(name, true)) {
            why_ = QStringLiteral("root passes a folder's permissions, and this file system cannot make %1 immutable: %2")
                       .arg(path, systemText(e));
        } else {
            immutable_ = true;
            error_ = EPERM;
        }
        break;
    case Kind::DiskFull: {
        if (!QDir().mkpath(path)) {
            why_ = QStringLiteral("cannot make %1").arg(path);
            break;
        }
        if (::mount("tmpfs", name.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0777") != 0) {
            why_ = QStringLiteral("a full disk needs a small tmpfs, which this process may not mount: %1")
                       .arg(systemText(errno));
            break;
        }
        mounted_ = true;
        // Filled to its last block: files can still be made, not written.
        const QByteArray filler = name + "/filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const QByteArray block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (fd >= 0 && ::write(fd, block.constData(), 1) > 0) {
        }
        if (fd >= 0) ::close(fd);
        error_ = ENOSPC;
        break;
    }
    }
}

BlockedFolder::~BlockedFolder() {
    const QByteArray name = QFile::encodeName(path_);
    if (immutable_) setImmutable(name, false);
    if (mounted_) ::umount2(name.constData(), MNT_DETACH);
    if (kind_ == Kind::RefusesWriting) ::chmod(name.constData(), 0755);
    if (kind_ == Kind::FileInTheWay) QFile::remove(path_);
    else QDir(path_).removeRecursively();
}

} // namespace velmora::test
