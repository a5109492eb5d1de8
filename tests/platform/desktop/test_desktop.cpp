#include "platform/desktop/Shell.h"
#include "platform/desktop/UserFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

using namespace velmora;

TEST(DesktopOpenUrl, GoesThroughTheInjectedOpenerAndIgnoresBlankAddresses) {
    QStringList opened;
    desktop::setUrlOpener([&](const QString& a) { opened << a; });
    desktop::openUrl(QStringLiteral("https://example.org/page"));
    desktop::openUrl(QString());
    desktop::openUrl(QStringLiteral("   "));
    desktop::openUrl(QStringLiteral("/home/user/تقرير.pdf"));
    desktop::setUrlOpener({});
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/page"), QStringLiteral("/home/user/تقرير.pdf")}));
}

TEST(DesktopUserFolders, AreAbsolutePaths) {
    for (const QString& path : {desktop::UserFolders::desktop(), desktop::UserFolders::documents(),
                                desktop::UserFolders::downloads()}) {
        EXPECT_FALSE(path.isEmpty());
        EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
    }
}
