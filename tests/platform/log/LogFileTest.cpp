// The log file in the program folder: every logged line lands in it with its
// time and still goes on to standard error (here a capture, which stands
// where standard error's handler stood); past a megabyte it rolls over to
// velmora.log.1, one older file kept and no line lost; a log that cannot be
// written is told once and stops nothing.
#include "platform/log/Log.h"
#include "platform/log/LogFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace velmora;

namespace {

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The number a line of logNumbered() carries.
int numberOf(const QString& line) {
    static const QRegularExpression number(QStringLiteral("line (\\d+) failed"));
    const auto m = number.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void logNumbered(int first, int count) {
    const QString padding(900, QLatin1Char('x'));
    for (int i = first; i < first + count; ++i)
        log::failure(lcPrinting(), QStringLiteral("line %1").arg(i), padding);
}

} // namespace

TEST(LogFile, LinesLandWithTheirTimeAndRollOverPastAMegabyte) {
    QTemporaryDir folder;
    test::LogCapture standardError;
    log::startLogFile(folder.path());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("velmora.log"));
    EXPECT_EQ(log::logFilePath(), path);
    EXPECT_TRUE(QFileInfo::exists(path)); // there from the start

    log::failure(lcApp(), QStringLiteral("saving «المدرسة»\nthe data"), QStringLiteral("القرص ممتلئ"));
    const QStringList first = fileLines(path);
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "
                                                  "velmora\\.app: saving «المدرسة» / the data failed: القرص ممتلئ$"))
                    .match(first[0])
                    .hasMatch())
        << first[0].toStdString();
    EXPECT_EQ(standardError.lines(),
              QStringList(QStringLiteral("velmora.app: saving «المدرسة» / the data failed: القرص ممتلئ")));

    // About 1,000 bytes a line: 1,200 lines pass the megabyte once.
    logNumbered(1, 1200);
    const QString older = path + QStringLiteral(".1");
    ASSERT_TRUE(QFileInfo::exists(older));
    EXPECT_LE(QFileInfo(older).size(), log::LogFileLimit);
    EXPECT_GT(QFileInfo(older).size(), log::LogFileLimit - 1000); // filled before it rolled
    const QStringList before = fileLines(older);
    const QStringList after = fileLines(path);
    EXPECT_EQ(numberOf(after.first()), numberOf(before.last()) + 1); // no line lost at the roll
    EXPECT_EQ(numberOf(after.last()), 1200);
    EXPECT_EQ(standardError.lines().size(), 1201); // every line still on standard error

    // Another megabyte and more: the older file is replaced, never a third kept.
    logNumbered(1201, 1200);
    EXPECT_GT(numberOf(fileLines(older).first()), numberOf(before.last()));
    EXPECT_LE(QFileInfo(older).size(), log::LogFileLimit);
    EXPECT_LE(QFileInfo(path).size(), log::LogFileLimit);
    EXPECT_EQ(numberOf(fileLines(path).last()), 2400);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("velmora.log"), QStringLiteral("velmora.log.1")}));
}

TEST(LogFile, AFileThatCannotBeWrittenIsToldOnceAndStopsNothing) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("velmora.log"));
    ASSERT_TRUE(QDir().mkdir(path)); // a folder where the file should be
    test::LogCapture standardError;
    log::startLogFile(folder.path());
    logNumbered(1, 3);
    const QStringList told = standardError.lines();
    ASSERT_EQ(told.size(), 4) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("velmora.app: writing the log file %1 failed: ").arg(path)))
        << told[0].toStdString();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(numberOf(told[i]), i);

    // The folder gone, the next line is written, and a new failure would be told again.
    ASSERT_TRUE(QDir(path).removeRecursively());
    logNumbered(4, 1);
    EXPECT_EQ(numberOf(fileLines(path).value(0)), 4);
    EXPECT_EQ(standardError.lines().size(), 5);
}
