#pragma once
// Folders that a write cannot go into, each in its own way, for the tables of
// write failures: a file where the folder should be, a folder that refuses
// writing (to root as well: made immutable), a folder on a full disk (a tiny
// tmpfs, filled). Each is undone when the object goes. A machine that cannot
// make one (no right to mount, a file system without the immutable flag)
// says so in why(), and the case is skipped.
#include <QString>

namespace velmora::test {

class BlockedFolder {
public:
    enum class Kind { FileInTheWay, RefusesWriting, DiskFull };

    // `path`: where the folder goes (its parent exists, it does not).
    BlockedFolder(Kind kind, const QString& path);
    ~BlockedFolder();
    BlockedFolder(const BlockedFolder&) = delete;
    BlockedFolder& operator=(const BlockedFolder&) = delete;

    bool made() const { return why_.isEmpty(); }
    QString why() const { return why_; }
    QString path() const { return path_; }
    // The error number a write into it meets (errno).
    int error() const { return error_; }

private:
    Kind kind_;
    QString path_;
    QString why_;
    int error_ = 0;
    bool immutable_ = false;
    bool mounted_ = false;
};

} // namespace velmora::test
