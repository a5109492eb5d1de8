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
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/page"), QStringLiteral("/home/user/تقرير.pdf")}));
}

TEST(DesktopUserFolders, AreAbsolutePaths) {
    for (const QString& path : {desktop::UserFolders::desktop(), desktop::UserFolders::documents(),
                                desktop::UserFolders::downloads()}) {
        EXPECT_FALSE(path.isEmpty());
        EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
    }
}

// ---------------------------------------------------------------------------
// The keyboard switch at exit, on a private X server: it locks the user's US
// group when there is one, and leaves the configured groups as they were.

#include "platform/desktop/KeyboardLayout.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <X11/XKBlib.h>

namespace {

class PrivateXServer : public ::testing::Test {
protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        setxkbmap_ = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
        if (xvfb.isEmpty() || setxkbmap_.isEmpty()) GTEST_SKIP() << "Xvfb or setxkbmap is not installed";
        for (int n = 170; n < 230 && display_.isEmpty(); ++n) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            server_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                 QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")});
            if (!server_.waitForStarted(5000)) break;
            for (int i = 0; i < 100 && server_.state() == QProcess::Running; ++i) {
                if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    display_ = QStringLiteral(":%1").arg(n);
                    break;
                }
                QThread::msleep(50);
            }
            if (display_.isEmpty()) stopServer();
        }
        if (display_.isEmpty()) GTEST_SKIP() << "no private X server could be started";
        qputenv("DISPLAY", display_.toUtf8()); // the one reset puts it back
        dpy_ = XOpenDisplay(display_.toUtf8().constData());
        ASSERT_NE(dpy_, nullptr);
    }
    void TearDown() override {
        if (dpy_) XCloseDisplay(dpy_);
        stopServer();
    }
    void stopServer() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(2000);
    }
    // The groups of the test server's keymap (its configuration, not a user's).
    void configure(const QString& layouts) {
        ASSERT_EQ(QProcess::execute(setxkbmap_, {QStringLiteral("-display"), display_, QStringLiteral("-layout"), layouts}),
                  0);
    }
    int group() {
        XkbStateRec state;
        XSync(dpy_, False);
        return XkbGetState(dpy_, XkbUseCoreKbd, &state) == Success ? state.locked_group : -1;
    }
    QString symbols() {
        QString name;
        XkbDescPtr desc = XkbAllocKeyboard();
        if (desc && XkbGetNames(dpy_, XkbSymbolsNameMask, desc) == Success && desc->names && desc->names->symbols) {
            char* raw = XGetAtomName(dpy_, desc->names->symbols);
            name = QString::fromUtf8(raw);
            XFree(raw);
        }
        if (desc) XkbFreeKeyboard(desc, 0, True);
        return name;
    }

    QProcess server_;
    QString display_;
    QString setxkbmap_;
    Display* dpy_ = nullptr;
};

TEST_F(PrivateXServer, LocksTheUsGroupAndKeepsTheConfiguredGroups) {
    struct Case {
        const char* layouts;
        int startGroup;
        bool locks;
        int endGroup;
    };
    const Case cases[] = {
        {"ara,us", 0, true, 1},
        {"us,ara", 1, true, 0},
        {"ara,fr", 0, false, 0}, // no US group: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layouts);
        configure(QString::fromLatin1(c.layouts));
        XkbLockGroup(dpy_, XkbUseCoreKbd, unsigned(c.startGroup));
        ASSERT_EQ(group(), c.startGroup);
        const QString before = symbols();
        EXPECT_EQ(desktop::KeyboardLayout::selectUsLayout(), c.locks);
        EXPECT_EQ(group(), c.endGroup);
        EXPECT_EQ(symbols(), before);
    }
}

} // namespace
