#include "platform/desktop/UserFolders.h"

#include <QStandardPaths>

namespace velmora::desktop {

QString UserFolders::desktop() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString UserFolders::documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString UserFolders::downloads() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

} // namespace velmora::desktop
