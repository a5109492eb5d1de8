#pragma once
// One running copy of the program per program folder. The first copy holds a
// lock file in the user's runtime folder for as long as it runs; a second
// start finds it held and stands back. A lock left behind by a copy that
// crashed is stale (its process is gone) and is taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace velmora::desktop {

class SingleInstance {
public:
    // <runtime folder>/velmora-<hash of key>.lock; the key names what one copy
    // owns (the program folder).
    static QString lockPathFor(const QString& key);

    explicit SingleInstance(QString lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the lock (or already held it); false
    // when another live process holds it.
    bool tryAcquire();
    void release();
    bool isHeld() const { return held_; }
    // After a failed tryAcquire: true when a live process holds the lock;
    // false when the lock file could not be made at all (missing or
    // read-only folder, full disk), which says nothing of another copy.
    bool anotherCopyHolds() const { return anotherHolds_; }
    const QString& lockPath() const { return path_; }

    // The process-wide claim of the running program: true when no other copy
    // runs for this key (the claim is then held until releaseClaim or the end
    // of the process). A lock that cannot be made does not stop the program:
    // it runs unguarded rather than claim a copy that is not there.
    static bool claim(const QString& key);
    static void releaseClaim();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    bool anotherHolds_ = false;
};

} // namespace velmora::desktop
