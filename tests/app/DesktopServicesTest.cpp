// The single-copy lock and the choice of the US keyboard group.
#include "support/TestSupport.h"

#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using velmora::desktop::KeyboardLayout;
using velmora::desktop::SingleInstance;

namespace {

TEST(SingleInstance, SecondHolderRefusedUntilReleased) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("copy.lock"));
    SingleInstance first(path);
    SingleInstance second(path);
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_FALSE(second.tryAcquire());
    first.release();
    EXPECT_TRUE(second.tryAcquire());
}

TEST(SingleInstance, LockOfDeadProcessIsTakenOver) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("copy.lock"));
    // A lock file as a copy that crashed leaves it: a process id that no
    // longer runs.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    velmora::test::writeFile(path, QByteArray::number(deadPid) + "\ntest_app_desktop\n" +
                                       QSysInfo::machineHostName().toUtf8() + "\n");
    SingleInstance next(path);
    EXPECT_TRUE(next.tryAcquire());
}

// A lock file that cannot be made at all (the folder is not there, not
// writable, or the disk is full) says nothing of another copy: the program
// must not tell the user that it is already running.
TEST(SingleInstance, LockThatCannotBeMadeIsNoOtherCopy) {
    QTemporaryDir dir;
    const QString heldPath = QDir(dir.path()).filePath(QStringLiteral("copy.lock"));
    SingleInstance running(heldPath);
    ASSERT_TRUE(running.tryAcquire());
    SingleInstance second(heldPath);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(second.anotherCopyHolds());

    // The lock's folder cannot exist: its place is taken by a file.
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("file"));
    velmora::test::writeFile(notAFolder, "x");
    SingleInstance cannot(notAFolder + QStringLiteral("/copy.lock"));
    EXPECT_FALSE(cannot.tryAcquire());
    EXPECT_FALSE(cannot.anotherCopyHolds());
}

TEST(SingleInstance, LockPathLivesInRuntimeFolderPerKey) {
    const QString a = SingleInstance::lockPathFor(QStringLiteral("/a"));
    EXPECT_NE(a, SingleInstance::lockPathFor(QStringLiteral("/b")));
    EXPECT_EQ(a, SingleInstance::lockPathFor(QStringLiteral("/a/")));
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("velmora-")));
}

TEST(SingleInstance, ProcessClaimFollowsItsKey) {
    QTemporaryDir a, b;
    ASSERT_TRUE(SingleInstance::claim(a.path()));
    EXPECT_TRUE(SingleInstance::claim(a.path()));
    SingleInstance other(SingleInstance::lockPathFor(a.path()));
    EXPECT_FALSE(other.tryAcquire());
    ASSERT_TRUE(SingleInstance::claim(b.path())); // gives up the claim on a
    EXPECT_TRUE(other.tryAcquire());
    other.release();
    SingleInstance::releaseClaim();
    SingleInstance forB(SingleInstance::lockPathFor(b.path()));
    EXPECT_TRUE(forB.tryAcquire());
}

TEST(KeyboardLayout, FindsUsGroupWithoutTouchingOthers) {
    struct Case {
        QString symbols;
        QStringList descriptions;
        int expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("pc+us+ara:2+inet(evdev)+group(alt_shift_toggle)"), {}, 0},
        {QStringLiteral("pc+ara+us:2+inet(evdev)"), {}, 1},
        {QStringLiteral("pc+ara+us(intl):2+inet(evdev)"), {}, 1},
        {QStringLiteral("pc+ara+gb:2+inet(evdev)"), {}, -1},
        {QStringLiteral("pc+ara+inet(evdev)"), {}, -1},
        {QStringLiteral("pc+rus+inet(evdev)"), {}, -1}, // "rus" is not "us"
        {QString(), {QStringLiteral("Arabic"), QStringLiteral("English (US)")}, 1},
        {QString(), {QStringLiteral("English (UK)")}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardLayout::usGroupIndex(KeyboardLayout::layoutsOfSymbols(c.symbols), c.descriptions),
                  c.expected)
            << c.symbols.toStdString();
}

} // namespace
