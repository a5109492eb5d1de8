#pragma once
// The current user's standard folders (Desktop, Documents, Downloads).
#include <QString>

namespace velmora::desktop {

class UserFolders {
public:
    // Absolute paths without a trailing separator; empty when the platform
    // names no such folder.
    static QString desktop();
    static QString documents();
    static QString downloads();
};

} // namespace velmora::desktop
