// The reader as the program starts it: a fresh process that holds its
// workbook, its pipe and standard error only, limited and filtered before it
// reads a byte, bounded by the processor time it uses rather than by the
// clock, and untouched by what the program's own threads are doing.
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace velmora::workbook;
using velmora::test::fixture;
using Kind = WorkbookError::Kind;

namespace {

QByteArray procFile(pid_t pid, const char* name) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reader's descriptors, each with what it stands for.
QMap<int, QString> descriptors(pid_t pid) {
    QMap<int, QString> out;
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* dir = opendir(folder.constData());
    if (!dir) return out;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        char target[4096];
        const ssize_t n = ::readlink((folder + '/' + entry->d_name).constData(), target, sizeof target - 1);
        out.insert(QByteArray(entry->d_name).toInt(), n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString());
    }
    closedir(dir);
    return out;
}

// One line of /proc/<pid>/limits, its soft and hard values.
QByteArray limitLine(const QByteArray& limits, const char* name) {
    for (const QByteArray& line : limits.split('\n'))
        if (line.startsWith(name)) return line.mid(26).simplified();
    return QByteArray();
}

// A workbook whose records are far more than a pipe holds: its reader is
// still at work, blocked on its pipe, while the test looks at it.
QString manyTexts(const velmora::test::ScopedHome& home) {
    const QString path = home.file("many.xlsx");
    WorkbookWriter w(path);
    w.addSheet("Sheet1");
    for (int row = 1; row <= 4000; ++row)
        for (int column = 0; column < 5; ++column)
            w.writeText(QStringLiteral("%1%2").arg(QChar('A' + column)).arg(row),
                        QStringLiteral("نص مختلف رقم %1 في العمود %2").arg(row).arg(column));
    w.close();
    return path;
}

struct ProbeRun {
    int status = 0;
    QByteArray errors;
};

// Starts the test's reader by hand, as the program would, and takes what it
// writes to standard error.
ProbeRun runProbe(const char* mode, const QString& workbook) {
    ProbeRun run;
    const QStringList args = QStringList{QStringLiteral(VELMORA_READER_PROBE), QString::fromLatin1(mode)} +
                             detail::readerArguments(WorkbookReader::Format::Xlsx, 7, detail::ReaderLimits());
    std::vector<QByteArray> bytes;
    for (const QString& a : args) bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    char tz[] = "TZ=UTC0";
    char* envp[] = {tz, nullptr};
    const int in = ::open(QFile::encodeName(workbook).constData(), O_RDONLY | O_CLOEXEC);
    int out[2], err[2];
    if (in < 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in);
    ::close(out[1]);
    ::close(err[1]);
    if (rc == 0) {
        // Drain both pipes until the reader has gone.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        int open = 2;
        char buffer[65536];
        while (open > 0 && poll(fds, 2, 10000) > 0) {
            for (pollfd& p : fds) {
                if (p.fd < 0 || !p.revents) continue;
                const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
                if (n <= 0) {
                    p.fd = -1;
                    --open;
                } else if (&p == &fds[1]) {
                    run.errors.append(buffer, int(n));
                }
            }
        }
        waitpid(pid, &run.status, 0);
    }
    ::close(out[0]);
    ::close(err[0]);
    return run;
}

} // namespace

// While it reads, the reader holds its workbook (read-only), its pipe and
// standard error, nothing of this process's: not a descriptor left open
// without close-on-exec, not its environment. Its filter is on, it can gain
// no privilege, and its limits stand. So for a reader started for its
// workbook and for one started ahead, waiting for it.
TEST(ReaderSandbox, HoldsItsWorkbookAndPipeOnlyUnderItsLimitsAndFilter) {
    velmora::test::ScopedHome home;
    const QString workbook = manyTexts(home);
    velmora::test::useTheBuildsReader(); // no reader started ahead: the first is started for its workbook
    for (const char* how : {"started for its workbook", "started ahead"}) {
        SCOPED_TRACE(how);
        const QString leaked = home.file("leaked.txt");
        const int leak = ::open(QFile::encodeName(leaked).constData(), O_RDWR | O_CREAT, 0644); // no O_CLOEXEC
        ASSERT_GE(leak, 0);
        qputenv("VELMORA_SECRET_OF_THE_PROGRAM", "1");

        QByteArray status, limits, environment;
        QMap<int, QString> fds;
        detail::setReaderStarted([&](pid_t pid) {
            // Wait until it has entered its sandbox; it then blocks on its
            // pipe, which this process drains only after this.
            QElapsedTimer clock;
            clock.start();
            while (!procFile(pid, "status").contains("Seccomp:\t2") && clock.elapsed() < 10000) QThread::msleep(2);
            status = procFile(pid, "status");
            limits = procFile(pid, "limits");
            environment = procFile(pid, "environ");
            fds = descriptors(pid);
        });
        WorkbookReader r;
        r.open(workbook);
        r.selectSheet("Sheet1");
        EXPECT_EQ(r.cell("E4000"), QStringLiteral("نص مختلف رقم 4000 في العمود 4"));
        qunsetenv("VELMORA_SECRET_OF_THE_PROGRAM");
        ::close(leak);

        EXPECT_TRUE(status.contains("Seccomp:\t2")) << status.constData();
        EXPECT_TRUE(status.contains("NoNewPrivs:\t1")) << status.constData();
        // No capability in any set; as root, not even in the bounding set.
        for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
            EXPECT_TRUE(status.contains(set + QByteArray(":\t0000000000000000"))) << set;
        if (geteuid() == 0) {
            EXPECT_TRUE(status.contains("CapBnd:\t0000000000000000")) << status.constData();
        }
        EXPECT_EQ(fds.keys(), QList<int>({0, 1, 2}));
        EXPECT_EQ(fds.value(0), QFileInfo(workbook).canonicalFilePath());
        EXPECT_TRUE(fds.value(1).startsWith("pipe:")) << qPrintable(fds.value(1));
        for (const QString& target : fds) EXPECT_NE(target, QFileInfo(leaked).canonicalFilePath());
        EXPECT_EQ(environment.split('\0').first(), "TZ=UTC0");
        EXPECT_FALSE(environment.contains("VELMORA_SECRET_OF_THE_PROGRAM"));

        EXPECT_EQ(limitLine(limits, "Max cpu time"), "10 11 seconds");
        EXPECT_EQ(limitLine(limits, "Max file size"), "0 0 bytes");
        EXPECT_EQ(limitLine(limits, "Max core file size"), "0 0 bytes");
        EXPECT_EQ(limitLine(limits, "Max open files"), "3 3 files");
#if !defined(__SANITIZE_ADDRESS__) // its shadow memory is address space too
        const QList<QByteArray> space = limitLine(limits, "Max address space").split(' ');
        ASSERT_EQ(space.size(), 3);
        EXPECT_GT(space[0].toLongLong(), 160LL * 1024 * 1024);
        EXPECT_LT(space[0].toLongLong(), 400LL * 1024 * 1024);
#endif
    }
}

// Inside its filter, a reader can open no file, create none, and reach
// nothing outside: a socket, a new process, another program or a signal to
// the program ends it at once.
TEST(ReaderSandbox, TheFilterRefusesAllButReading) {
    velmora::test::ScopedHome home;
    const QString created = home.file("created.txt");
    const QString workbook = fixture("tracks_ok.xlsx");
    const QByteArray open = "open:" + QFile::encodeName(fixture("courses_ok.xls"));
    const QByteArray create = "create:" + QFile::encodeName(created);
    ASSERT_TRUE(QFile(fixture("courses_ok.xls")).open(QIODevice::ReadOnly)); // this process can

    for (const QByteArray& mode : {open, create}) {
        const ProbeRun run = runProbe(mode.constData(), workbook);
        EXPECT_TRUE(WIFEXITED(run.status)) << mode.constData();
        EXPECT_EQ(run.errors, "refused EACCES\n") << mode.constData();
    }
    EXPECT_FALSE(QFile::exists(created));
    for (const char* mode : {"socket", "fork", "exec", "signal-parent"}) {
        const ProbeRun run = runProbe(mode, workbook);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGSYS) << mode << " " << run.status;
        // The signal's case reaches kill itself: it knew this process's
        // number before its filter was on.
        EXPECT_EQ(run.errors, QByteArray(std::strcmp(mode, "signal-parent") == 0 ? "kill\n" : "")) << mode;
    }
    // The same reader reads what it was given.
    const ProbeRun read = runProbe("read", workbook);
    EXPECT_TRUE(WIFEXITED(read.status) && WEXITSTATUS(read.status) == 0) << read.status;
}

// A process with a processor-time limit of 5 s opens the courses workbook:
// the cell it read and the reader's own limit, or the error's message.
const velmora::test::ChildJob LowerLimitJob("open-with-a-lower-limit", [](const QStringList&) {
    const rlimit five{5, 5};
    setrlimit(RLIMIT_CPU, &five);
    QByteArray limits;
    detail::setReaderStarted([&](pid_t pid) {
        QElapsedTimer clock;
        clock.start();
        while (!procFile(pid, "status").contains("Seccomp:\t2") && clock.elapsed() < 10000) QThread::msleep(2);
        limits = limitLine(procFile(pid, "limits"), "Max cpu time");
    });
    try {
        WorkbookReader r;
        r.open(fixture("courses_ok.xlsx"));
        r.selectSheet("Sheet1");
        return r.cell("I17").toUtf8() + '|' + limits;
    } catch (const WorkbookError& e) {
        return e.message().toUtf8();
    }
});

// A processor-time limit the program was started with that is below the
// reader's own (a shell's `ulimit -t 5`) is kept, being stricter, and the
// workbook is read.
TEST(ReaderSandbox, ALowerProcessorTimeLimitIsKeptAndTheWorkbookRead) {
    const QByteArray answer = velmora::test::runInFreshProcess("open-with-a-lower-limit", {});
    EXPECT_EQ(QString::fromUtf8(answer), QStringLiteral("كشف رصد درجات_مقررات|5 5 seconds"));
}

// A reader is a fresh program, not a copy of this process: threads of the
// program that hold the C library's locks (here: converting local time
// without pause, as libzip does when it opens a workbook) never leave a
// reader waiting for one. Every read succeeds.
TEST(ReaderSandbox, ThreadsConvertingLocalTimeNeverHoldUpAReader) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&stop, i] {
            time_t t = 1700000000 + i;
            while (!stop.load(std::memory_order_relaxed)) {
                tm local{};
                localtime_r(&t, &local);
                t = mktime(&local) + 3600;
                tzset();
            }
        });
    int read = 0;
    for (int round = 0; round < 10; ++round)
        for (const char* name : {"courses_ok.xlsx", "courses_ok.xls"}) {
            WorkbookReader r;
            try {
                r.open(fixture(name));
                ++read;
            } catch (const WorkbookError& e) {
                ADD_FAILURE() << name << ": " << qPrintable(e.message());
            }
        }
    stop = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(read, 20);
}

// The bound is the processor time the reader uses, not the clock: a reader
// stopped for 15 s (a busy machine, a suspended session), then continued,
// reads its workbook, and the waiting window's timers ran meanwhile.
TEST(ReaderSandbox, AReaderStoppedForLongerThanItsTimeLimitStillReads) {
    detail::setReaderStarted([](pid_t pid) {
        ::kill(pid, SIGSTOP);
        QTimer::singleShot(15000, Qt::PreciseTimer, [pid] { ::kill(pid, SIGCONT); });
    });
    const velmora::test::TimerTicks ticks(100);
    QElapsedTimer clock;
    clock.start();
    WorkbookReader r;
    r.open(fixture("tracks_ok.xlsx"));
    EXPECT_GE(clock.elapsed(), 15000);
    EXPECT_GE(ticks.count(), 100);
    r.selectSheet("Sheet3");
    EXPECT_EQ(r.cell("D5"), QStringLiteral("يزيد"));
}
