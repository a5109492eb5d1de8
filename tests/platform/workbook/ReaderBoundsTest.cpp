// What the program does with a reader that misbehaves as a reader taken
// over by a workbook could: whatever it sends costs the program bounded
// memory, whatever it does the program waits for it a bounded time with its
// timers running, and whatever it writes to its standard error goes to the
// log, bounded, without harming the reading. And a reader started ahead
// takes the first workbook.
#include "platform/Seams.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace velmora::workbook;
using velmora::test::fixture;
using Kind = WorkbookError::Kind;

namespace {

QStringList probe(const char* mode) { return {QStringLiteral(VELMORA_READER_PROBE), QString::fromLatin1(mode)}; }

// What opening a workbook came to in a process of its own: the error's
// kind (-1: read), how long it took, and that process's resident memory
// when it began and at its peak.
struct ChildRead {
    int kind = -3;
    qint64 ms = 0;
    long startKb = 0, peakKb = 0;
};

// Its arguments: the workbook, then the command of the reader to read it.
const velmora::test::ChildJob ReadJob("open-workbook", [](const QStringList& args) {
    detail::setReaderCommand(args.mid(1));
    ChildRead r;
    // The peak counted from here: the reading's, not the start's.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    clear.close();
    r.startKb = velmora::test::statusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    try {
        WorkbookReader reader;
        reader.open(args.value(0));
        r.kind = -1;
    } catch (const WorkbookError& e) {
        r.kind = int(e.kind());
    }
    r.ms = clock.elapsed();
    r.peakKb = velmora::test::statusKb("VmHWM:");
    return velmora::test::answerOf(r);
});

ChildRead readInChild(const QString& path, const QStringList& readerCommand) {
    return velmora::test::inFreshProcess<ChildRead>("open-workbook", QStringList{path} + readerCommand);
}

// The standard error of this process sent to a regular file for as long as
// the object lives, as `velmora 2>log` does.
class ErrorsToFile {
public:
    explicit ErrorsToFile(const QString& path) : saved_(::dup(2)) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~ErrorsToFile() {
        ::dup2(saved_, 2);
        ::close(saved_);
    }

private:
    int saved_;
};

} // namespace

// A reader sending without end what costs least to send, after its start
// record: empty texts, one-character texts, cells that all show one long
// text, sheets. Each record costs something against the budget, so the
// workbook is refused as too large, and the program's memory grows by a
// few tens of megabytes at most (it stays far below its 250 MB): the most is
// one-character texts, as many as the budget's 600,000 cells, about 40 MB
// kept, a little less where the heap already had room.
TEST(ReaderBounds, WhateverAReaderSendsCostsBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine make memory bounds meaningless";
#endif
    for (const char* mode : {"empty-texts", "short-texts", "one-long-text", "endless-sheets"}) {
        SCOPED_TRACE(mode);
        const ChildRead m = readInChild(fixture("tracks_ok.xlsx"), probe(mode));
        std::printf("%-15s %6lld ms, resident %4ld MB at the start, peak %4ld MB (grew %3ld MB)\n", mode, m.ms,
                    m.startKb / 1024, m.peakKb / 1024, (m.peakKb - m.startKb) / 1024);
        EXPECT_EQ(m.kind, int(Kind::TooLarge));
        EXPECT_GT(m.startKb, 0);
        EXPECT_LT(m.peakKb - m.startKb, 64 * 1024);
        EXPECT_LT(m.peakKb, 250 * 1024);
        EXPECT_LT(m.ms, 10000);
    }
}

// A reader whose records end (its pipe closed, or its end record sent) but
// that then waits for nothing is given a short grace and ended: the
// workbook is damaged, told within seconds, long before the backstop, and
// the timers of the waiting process ran meanwhile. A reader that closes
// its pipe before a word and would not end is no missing reader either.
TEST(ReaderBounds, AReaderThatWillNotEndIsEndedAndTheWorkbookDamaged) {
    for (const char* mode : {"closed-then-wait", "ended-then-wait"}) {
        SCOPED_TRACE(mode);
        detail::setReaderCommand(probe(mode));
        const velmora::test::TimerTicks ticks(50);
        QElapsedTimer clock;
        clock.start();
        WorkbookReader r;
        try {
            r.open(fixture("tracks_ok.xls"));
            ADD_FAILURE() << "read";
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.kind(), Kind::Damaged);
        }
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_TRUE(ticks.keptUpWith(clock.elapsed())) << "the timers did not run while the reader was waited for";
        EXPECT_FALSE(r.isOpen());
    }
}

// A reader whose end record has come, in full and last, and whose output is
// closed has given the whole workbook: it is read at once, the reader's
// exit not waited for. One that then would not exit is ended once past the
// grace by the next reading, which it does not delay, and reaped; the reset
// ends and reaps one that no reading has collected.
TEST(ReaderBounds, AReaderDoneWithItsRecordsIsNotWaitedForYetEnded) {
    const auto alive = [](pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH); };
    const auto readThrough = [](const char* mode, pid_t* started) {
        detail::setReaderCommand(probe(mode));
        detail::setReaderStarted([started](pid_t pid) { *started = pid; });
        QElapsedTimer clock;
        clock.start();
        WorkbookReader r;
        r.open(fixture("tracks_ok.xls"));
        const qint64 ms = clock.elapsed();
        EXPECT_LT(ms, 1000) << mode << ": waited for the grace";
        return r.sheetNames() == QStringList{QStringLiteral("Sheet1")} || mode != QByteArray("closed-after-end");
    };
    pid_t hanging = -1, next = -1;
    EXPECT_TRUE(readThrough("closed-after-end", &hanging));
    EXPECT_TRUE(alive(hanging)) << "the reader was waited for";
    QThread::msleep(1600); // past its grace
    EXPECT_TRUE(readThrough("read", &next));
    // Killed as that reading began; reaped as soon as it has ended.
    for (int i = 0; i < 100 && alive(hanging); ++i) {
        QThread::msleep(20);
        readThrough("read", &next);
    }
    EXPECT_FALSE(alive(hanging));

    EXPECT_TRUE(readThrough("closed-after-end", &hanging));
    EXPECT_TRUE(alive(hanging));
    velmora::seams::resetAll();
    EXPECT_FALSE(alive(hanging));
}

// A reader that writes a megabyte to its standard error, with this
// process's standard error a regular file (where the reader could create or
// grow no file): the workbook is read all the same, by a reader started for
// it and by one started ahead, and the log holds the head of what it
// wrote, one line of the log for each of its lines, then how much more
// there was.
TEST(ReaderBounds, WhatAReaderWritesToItsErrorsGoesToTheLogBounded) {
    velmora::test::ScopedHome home;
    detail::setReaderCommand(probe("noisy"));
    for (const char* how : {"started for its workbook", "started ahead"}) {
        SCOPED_TRACE(how);
        velmora::test::LogCapture log;
        {
            ErrorsToFile errors(home.file("errors.log"));
            WorkbookReader r;
            r.open(fixture("tracks_ok.xlsx"));
            r.selectSheet("Sheet3");
            EXPECT_EQ(r.cell("D5"), QStringLiteral("يزيد"));
        }
        const QStringList& lines = log.lines();
        ASSERT_GE(lines.size(), 3);
        EXPECT_LT(lines.size(), 1000);
        EXPECT_EQ(lines.first(), QStringLiteral("velmora.reader: noisy line 00000000") + QString(79, QLatin1Char('x')));
        EXPECT_EQ(lines[1], QStringLiteral("velmora.reader: noisy line 00000001") + QString(79, QLatin1Char('x')));
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("velmora.reader: (")) &&
                    lines.last().endsWith(QStringLiteral(" more bytes of the reader's standard error not logged)")))
            << qPrintable(lines.last());
    }
}

// The reader started ahead (as the program starts it once its window shows,
// and after each import) takes the next workbook: the reading's reader is
// the one that was waiting, only one is started ahead however often it is
// asked for, and none starts beside a reading, even when asked to while
// the reading is under way.
TEST(ReaderBounds, AReaderStartedAheadTakesTheNextWorkbookAndNoneStartsBesideAReading) {
    ASSERT_EQ(velmora::test::readersWaiting(), QList<pid_t>());
    WorkbookReader::startReaderAhead();
    WorkbookReader::startReaderAhead();
    // Its arguments show once its program is loaded.
    QList<pid_t> ahead;
    QElapsedTimer clock;
    clock.start();
    while ((ahead = velmora::test::readersWaiting()).isEmpty() && clock.elapsed() < 5000) QThread::msleep(5);
    QThread::msleep(50);
    ahead = velmora::test::readersWaiting();
    ASSERT_EQ(ahead.size(), 1);
    pid_t reading = -1;
    detail::setReaderStarted([&](pid_t pid) {
        reading = pid;
        WorkbookReader::startReaderAhead();
    });
    WorkbookReader r;
    r.open(fixture("courses_ok.xls"));
    EXPECT_EQ(reading, ahead.first());
    r.selectSheet("Sheet1");
    EXPECT_EQ(r.cell("I17"), QStringLiteral("كشف رصد درجات_مقررات"));
    // Waiting readers but the one that read (ending by now).
    const auto others = [&] {
        QList<pid_t> pids = velmora::test::readersWaiting();
        pids.removeAll(reading);
        return pids;
    };
    QThread::msleep(50);
    EXPECT_EQ(others(), QList<pid_t>());
    // Idle again: the next one.
    WorkbookReader::startReaderAhead();
    clock.restart();
    while (others().isEmpty() && clock.elapsed() < 5000) QThread::msleep(5);
    EXPECT_EQ(others().size(), 1);
}
