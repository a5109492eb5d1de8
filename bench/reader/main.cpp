// bench_reader [--reads N] [--stop SECONDS] [WORKBOOK]
//
// The workbook reader where a school's computer is busy:
//  1. reads the workbook N times (default 300) while four threads of this
//     process work without pause, each at something that takes the C
//     library's or Qt's locks (converting local time, allocating, matching
//     regular expressions, logging), and counts the reads refused;
//  2. reads it once with the reader stopped (SIGSTOP) for SECONDS (default
//     15) and continued, and prints how long that took;
//  3. reads it once while as many processes as there are processors spin
//     beside it, and prints the time the reading took and the processor time
//     the reader used.
// Without a workbook it reads tests/fixtures/courses_ok.xlsx of the source
// tree. A reader bounded by the clock refuses in 2 and 3; a reader forked
// from a threaded program can wait for ever in 1.
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace velmora::workbook;

namespace {

Q_LOGGING_CATEGORY(lcBench, "velmora.bench.reader", QtWarningMsg)

bool readOnce(const QString& path, QString* error) {
    try {
        WorkbookReader reader;
        reader.open(path);
        return true;
    } catch (const WorkbookError& e) {
        *error = e.message();
        return false;
    }
}

// Processor time of the reaped children so far, in ms.
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    velmora::workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.bench.reader.warning=false"));
    int reads = 300;
    int stopSeconds = 15;
    QString path = QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/courses_ok.xlsx");
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--reads") && i + 1 < args.size()) reads = args[++i].toInt();
        else if (args[i] == QLatin1String("--stop") && i + 1 < args.size()) stopSeconds = args[++i].toInt();
        else if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: bench_reader [--reads N] [--stop SECONDS] [WORKBOOK]\n");
            return 2;
        } else path = args[i];
    }

    // 1. Busy threads of every kind.
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    busy.emplace_back([&] {
        time_t t = 1700000000;
        while (!stop) {
            tm local{};
            localtime_r(&t, &local);
            t = mktime(&local) + 3600;
        }
    });
    busy.emplace_back([&] {
        while (!stop) {
            std::vector<std::vector<char>> blocks;
            for (int i = 0; i < 64; ++i) blocks.emplace_back(size_t(64 + i * 512));
        }
    });
    busy.emplace_back([&] {
        const QRegularExpression re(QStringLiteral("^(\\d+)-(\\w+)$"));
        int n = 0;
        while (!stop) n += re.match(QStringLiteral("%1-abc").arg(n)).hasMatch();
    });
    busy.emplace_back([&] {
        while (!stop) qCWarning(lcBench) << "busy";
    });
    int refused = 0;
    QString lastError;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < reads; ++i) refused += readOnce(path, &lastError) ? 0 : 1;
    const qint64 busyMs = clock.elapsed();
    stop = true;
    for (std::thread& t : busy) t.join();
    std::printf("busy threads: %d of %d reads refused in %.1f s%s%s\n", refused, reads, busyMs / 1000.0,
                refused ? ", the last: " : "", refused ? qPrintable(lastError) : "");

    // 2. A reader stopped, then continued.
    detail::setReaderStarted([stopSeconds](pid_t pid) {
        ::kill(pid, SIGSTOP);
        QTimer::singleShot(stopSeconds * 1000, Qt::PreciseTimer, [pid] { ::kill(pid, SIGCONT); });
    });
    clock.restart();
    const bool stoppedRead = readOnce(path, &lastError);
    std::printf("a reader stopped for %d s: %s in %.1f s\n", stopSeconds,
                stoppedRead ? "read" : qPrintable(QStringLiteral("refused: ") + lastError), clock.elapsed() / 1000.0);
    detail::setReaderStarted({});

    // 3. Every processor busy beside the reader.
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    std::vector<pid_t> spinners;
    char sh[] = "/bin/sh", dashC[] = "-c", loop[] = "while :; do :; done";
    char* spin[] = {sh, dashC, loop, nullptr};
    for (long i = 0; i < processors * 2; ++i) {
        pid_t pid = -1;
        if (posix_spawn(&pid, sh, nullptr, nullptr, spin, environ) == 0) spinners.push_back(pid);
    }
    const double cpuBefore = childrenCpuMs();
    clock.restart();
    const bool loadedRead = readOnce(path, &lastError);
    const qint64 loadedMs = clock.elapsed();
    const double readerCpuMs = childrenCpuMs() - cpuBefore;
    for (pid_t pid : spinners) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::printf("with %zu processes spinning on %ld processors: %s in %.2f s, the reader used %.2f s of processor "
                "time\n",
                spinners.size(), processors, loadedRead ? "read" : qPrintable(QStringLiteral("refused: ") + lastError),
                loadedMs / 1000.0, readerCpuMs / 1000.0);
    return refused == 0 && stoppedRead && loadedRead ? 0 : 1;
}
