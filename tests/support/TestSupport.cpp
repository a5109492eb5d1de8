#include "TestSupport.h"

#include "platform/ui/MessageBox.h"
#include "platform/workbook/WorkbookSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace velmora::test {

ScopedHome::ScopedHome() {
    const char* prev = std::getenv("VELMORA_HOME");
    hadPrevious_ = prev != nullptr;
    if (prev) previous_ = prev;
    qputenv("VELMORA_HOME", dir_.path().toUtf8());
}

ScopedHome::~ScopedHome() {
    if (hadPrevious_) qputenv("VELMORA_HOME", previous_);
    else qunsetenv("VELMORA_HOME");
}

QString ScopedHome::file(const QString& relative) const {
    return QDir(dir_.path()).filePath(relative);
}

namespace {

// The folder holding de_DE.UTF-8 built by localedef, made once per test
// program; empty when it cannot be built (no localedef or locale sources).
QString commaLocaleFolder() {
    static QTemporaryDir dir;
    static const bool built = [] {
        if (!dir.isValid()) return false;
        QProcess make;
        make.start(QStringLiteral("localedef"),
                   {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                    dir.filePath(QStringLiteral("de_DE.UTF-8"))});
        return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
    }();
    return built ? dir.path() : QString();
}

} // namespace

ScopedNumberLocale::ScopedNumberLocale(const QString& qtLocale) : previousQt_(QLocale()) {
    QLocale::setDefault(QLocale(qtLocale));
    previousNumeric_ = std::setlocale(LC_NUMERIC, nullptr);
    hadLocPath_ = qEnvironmentVariableIsSet("LOCPATH");
    previousLocPath_ = qgetenv("LOCPATH");
    const QString folder = commaLocaleFolder();
    if (folder.isEmpty()) return;
    qputenv("LOCPATH", QFile::encodeName(folder));
    cSet_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

ScopedNumberLocale::~ScopedNumberLocale() {
    std::setlocale(LC_NUMERIC, previousNumeric_.constData());
    if (hadLocPath_) qputenv("LOCPATH", previousLocPath_);
    else qunsetenv("LOCPATH");
    QLocale::setDefault(previousQt_);
}

QString fixturesDir() {
    const QByteArray env = qgetenv("VELMORA_FIXTURES");
    if (!env.isEmpty()) return QString::fromUtf8(env);
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures");
}

QString fixture(const QString& name) { return QDir(fixturesDir()).filePath(name); }

void useTheBuildsReader() { workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)}); }

long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray lead(field);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(lead)) return line.mid(lead.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

QList<pid_t> readersWaiting() {
    QList<pid_t> out;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& pid : f.readAll().split(' ')) {
            if (pid.trimmed().isEmpty()) continue;
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid.trimmed())));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains("wait"))
                out << pid_t(pid.trimmed().toInt());
        }
    }
    return out;
}

namespace {

std::map<QString, ChildJob::Work>& childJobs() {
    static std::map<QString, ChildJob::Work> jobs;
    return jobs;
}

constexpr const char* ChildFlag = "--child";

} // namespace

ChildJob::ChildJob(const char* name, Work work) { childJobs()[QString::fromLatin1(name)] = std::move(work); }

bool startedForChildJob(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], ChildFlag) == 0; }

int runChildJob(const QStringList& arguments) {
    // The program, the flag, the job's name, the answer's file, its arguments.
    const QString name = arguments.value(2);
    const auto job = childJobs().find(name);
    if (arguments.size() < 4 || job == childJobs().end()) {
        std::fprintf(stderr, "no test job %s\n", qPrintable(name));
        return 2;
    }
    QByteArray answer;
    try {
        answer = job->second(arguments.mid(4));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "test job %s failed: %s\n", qPrintable(name), e.what());
        return 2;
    }
    QFile out(arguments.at(3));
    if (!out.open(QIODevice::WriteOnly) || out.write(answer) != answer.size()) return 2;
    return 0;
}

QByteArray runInFreshProcess(const char* job, const QStringList& args) {
    QTemporaryDir dir;
    if (!dir.isValid()) return QByteArray();
    const QString answer = dir.filePath(QStringLiteral("answer"));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(ChildFlag), QString::fromLatin1(job), answer} + args);
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        return QByteArray();
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return QByteArray();
    QFile in(answer);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TimerTicks::TimerTicks(int intervalMs) : intervalMs_(intervalMs) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { ++ticks_; });
    timer_.start(intervalMs);
}

QString pdfInfo(const QString& path, const QString& field) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!info.waitForFinished(30000)) return QString();
    const QString lead = field + QLatin1Char(':');
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(lead)) return line.mid(lead.size()).trimmed();
    return QString();
}

int pdfPageCount(const QString& path) {
    bool ok = false;
    const int pages = pdfInfo(path, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

namespace {
LogCapture* g_capture = nullptr;
QtMessageHandler g_previous = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    if (g_capture && category.startsWith(QLatin1String("velmora."))) {
        g_capture->append(category + QStringLiteral(": ") + text);
        return;
    }
    if (g_previous) g_previous(type, context, text);
}
} // namespace

LogCapture::LogCapture() {
    g_capture = this;
    g_previous = qInstallMessageHandler(captureMessage);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(g_previous);
    g_capture = nullptr;
}

QStringList messageTexts(const QList<ui::ShownMessage>& shown) {
    QStringList out;
    for (const ui::ShownMessage& m : shown) out << m.text;
    return out;
}

} // namespace velmora::test
