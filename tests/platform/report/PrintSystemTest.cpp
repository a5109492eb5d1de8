// The print system as the program meets it: a CUPS scheduler started for
// the test on a socket of its own (no port, no other printer), with a queue
// that takes jobs, refuses them, is paused or holds them, and then stopped.
// What the program asks of it (the default printer, a job handed over) and
// what it tells the user of the answer (a refused job: why, a log line, the
// sheets kept as a PDF) are checked against the real thing.
#include "ReportTestData.h"
#include "support/BatchWatch.h"
#include "support/TestSupport.h"

#include "platform/BidiText.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/PrintSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::report;

namespace {

// A CUPS scheduler of the test's own, listening on a socket in a folder of
// its own; stopped when it goes. why() says what kept it from starting.
class Scheduler {
public:
    Scheduler() {
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo(cupsd).isExecutable() || QStandardPathsFind("lpadmin").isEmpty()) {
            why_ = "no CUPS scheduler on this machine (packages cups-daemon, cups-client)";
            return;
        }
        // The scheduler's helpers run as another user: they must reach it.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "log", "tmp"}) QDir(dir_.path()).mkpath(sub);
        // As root the scheduler runs its helpers as lp, root being the
        // group that may administer it; otherwise everything runs as the user.
        QString runAs = QStringLiteral("User lp\nGroup lp\nSystemGroup root\n");
        if (::getuid() != 0) {
            const struct passwd* pw = ::getpwuid(::getuid());
            const struct group* gr = ::getgrgid(::getgid());
            runAs = QStringLiteral("User %1\nSystemGroup %2\n")
                        .arg(QString::fromLocal8Bit(pw ? pw->pw_name : ""), QString::fromLocal8Bit(gr ? gr->gr_name : ""));
        }
        const QString d = dir_.path();
        test::writeFile(dir_.filePath("cupsd.conf"),
                        QStringLiteral("Listen %1\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                            .arg(socket())
                            .toUtf8());
        test::writeFile(dir_.filePath("cups-files.conf"),
                        QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                       "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                       "PageLog %1/log/page_log\nFileDevice Yes\n%2")
                            .arg(d, runAs)
                            .toUtf8());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(cupsd, {"-f", "-c", dir_.filePath("cupsd.conf"), "-s", dir_.filePath("cups-files.conf")});
        for (int i = 0; i < 200 && !QFileInfo::exists(socket()); ++i) {
            if (process_.state() == QProcess::NotRunning) break;
            QThread::msleep(25);
        }
        if (!QFileInfo::exists(socket())) why_ = "the scheduler did not start: " + log().toStdString();
    }
    ~Scheduler() { stop(); }
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill(), process_.waitForFinished(5000);
    }

    bool running() const { return why_.empty(); }
    const std::string& why() const { return why_; }
    QString socket() const { return dir_.filePath("cups.sock"); }
    QString log() const {
        QFile f(dir_.filePath("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Runs one of CUPS's commands (lpadmin, cupsreject, ...) on this scheduler.
    void run(const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", socket());
        p.setProcessEnvironment(env);
        p.start(QStandardPathsFind(program), args);
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                                   << p.readAllStandardError().toStdString();
    }

private:
    static QString QStandardPathsFind(const QString& program) {
        for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
            if (QFileInfo(QString::fromLatin1(dir) + program).isExecutable()) return QString::fromLatin1(dir) + program;
        return QString();
    }
    QTemporaryDir dir_;
    QProcess process_;
    std::string why_;
};

std::unique_ptr<ReportLayout> classSheet(int rows, const QString& school) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(rows));
    layout->control("Section4", "kl4").setCaption(school);
    layout->setDocumentTitle("كشف عام", "الشعبة 1 - الرياضيات 1-1");
    return layout;
}

} // namespace

// What the scheduler says, as the program asks it: the default printer; a
// job taken; a queue that refuses jobs (and why, in its own words); a paused
// queue and one holding new jobs, which take the job and keep it; no
// default among printers; no printer; the service stopped.
TEST(PrintSystem, AsksTheSchedulerAndReadsItsAnswer) {
    Scheduler cups;
    if (!cups.running()) GTEST_SKIP() << cups.why();
    const std::unique_ptr<PrintSystem> system = cupsPrintSystem(cups.socket());
    EXPECT_EQ(system->defaultPrinter().found, DefaultPrinter::Found::NoPrinter);

    cups.run("lpadmin", {"-p", "office", "-E", "-v", "file:///dev/null"});
    EXPECT_EQ(system->defaultPrinter().found, DefaultPrinter::Found::NoDefault);
    cups.run("lpadmin", {"-d", "office"});
    const DefaultPrinter found = system->defaultPrinter();
    EXPECT_EQ(found.found, DefaultPrinter::Found::Printer);
    EXPECT_EQ(found.name, "office");
    EXPECT_EQ(system->printers(), QStringList{"office"});

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("sheet.pdf");
    writePdf(classSheet(3, "مدرسة")->snapshot(), pdf);
    const QString name = "كشف عام - الشعبة 1 - الرياضيات 1-1";

    JobAnswer a = system->submit("office", name, pdf, {});
    EXPECT_TRUE(a.taken);
    EXPECT_GT(a.jobId, 0);
    EXPECT_FALSE(a.held);
    EXPECT_FALSE(a.printer.stopped);

    cups.run("cupsreject", {"-r", "Out of paper", "office"});
    a = system->submit("office", name, pdf, {});
    EXPECT_FALSE(a.taken);
    EXPECT_EQ(a.refusal, Refusal::NotAccepting);
    EXPECT_TRUE(a.words.contains("not accepting jobs")) << a.words.toStdString();
    EXPECT_FALSE(a.printer.accepting);
    EXPECT_EQ(a.printer.message, "Out of paper");

    cups.run("cupsaccept", {"office"});
    cups.run("cupsdisable", {"office"});
    a = system->submit("office", name, pdf, {});
    EXPECT_TRUE(a.taken);
    EXPECT_TRUE(a.printer.stopped);
    EXPECT_TRUE(a.printer.reasons.contains("paused")) << a.printer.reasons.join(',').toStdString();

    cups.run("cupsenable", {"office"});
    cups.run("cupsdisable", {"--hold", "office"});
    a = system->submit("office", name, pdf, {});
    EXPECT_TRUE(a.taken);
    EXPECT_TRUE(a.held || a.printer.holdsNewJobs);

    a = system->submit("no-such-printer", name, pdf, {});
    EXPECT_FALSE(a.taken);
    EXPECT_EQ(a.refusal, Refusal::NoSuchPrinter) << a.words.toStdString();

    cups.stop();
    const DefaultPrinter down = system->defaultPrinter();
    EXPECT_EQ(down.found, DefaultPrinter::Found::ServiceDown);
    EXPECT_FALSE(down.words.isEmpty());
    a = system->submit("office", name, pdf, {});
    EXPECT_FALSE(a.taken);
    EXPECT_EQ(a.refusal, Refusal::ServiceDown);
    EXPECT_TRUE(system->printers().isEmpty());
}

// A batch for a printer whose queue refuses jobs: one job is tried, the
// print system's reason is told and logged, and the sheets are kept as one
// PDF in Documents that holds them all; nothing else is left there.
TEST(PrintSystem, ARefusedBatchIsToldLoggedAndKept) {
    Scheduler cups;
    if (!cups.running()) GTEST_SKIP() << cups.why();
    cups.run("lpadmin", {"-p", "office", "-E", "-v", "file:///dev/null"});
    cups.run("lpadmin", {"-d", "office"});
    cups.run("cupsreject", {"office"});
    setPrintSystem(cupsPrintSystem(cups.socket()));
    QTemporaryDir documents;
    PrintSession::setFallbackFolder(documents.path());
    QStringList texts;
    PrintSession::setMessageSink([&](const QString&, const QString& text) { texts << text; });
    test::LogCapture log;

    PrintOutcome out;
    {
        PrintSession session("كشوف الأسماء");
        classSheet(3, "مدرسة أ")->PrintReport(session);
        classSheet(45, "مدرسة ب")->PrintReport(session);
        out = session.finish();
    }
    EXPECT_FALSE(out.printed);
    EXPECT_EQ(out.printerName, "office");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("لم تُطبع أوراق الدفعة على الطابعة " + isolated("office") + ":\r\n" +
                                    refusalReason(Refusal::NotAccepting, QString())))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(isolatedPath(QDir::toNativeSeparators(out.pdfPath)))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("عدد الأوراق: 2"));
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();
    EXPECT_TRUE(log.lines()[0].startsWith("velmora.report: printing كشوف الأسماء ")) << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[0].contains("not accepting jobs")) << log.lines()[0].toStdString();
    EXPECT_EQ(test::pdfPageCount(out.pdfPath), 3);
    EXPECT_TRUE(test::pdfPages(out.pdfPath).join(QLatin1Char('\f')).contains("مدرسة ب"));
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(out.pdfPath).fileName()});
}
