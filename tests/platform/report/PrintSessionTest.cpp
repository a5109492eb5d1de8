// Print sessions: a batch without a printer becomes one PDF and one
// message; the printer is looked up once; a page is scaled into a smaller
// printable area about its centre.
#include "ReportTestData.h"
#include "support/FakePrintSystem.h"
#include "support/TestSupport.h"

#include "platform/BidiText.h"
#include "platform/WriteFailure.h"
#include "platform/report/ReportError.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::report;

namespace {

// What poppler reads in a PDF: its text, page by page, and its page sizes.
struct PdfRead {
    QStringList pages;      // text of each page
    QStringList pageSizes;  // "w x h pts" of each page
};

PdfRead readPdf(const QString& path) {
    PdfRead out;
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    text.waitForFinished(30000);
    // Letters come out in their presentation forms, between direction marks.
    QString all = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    all.remove(QRegularExpression("[\u200e\u200f\u202a-\u202e]"));
    out.pages = all.split('\f');
    if (!out.pages.isEmpty() && out.pages.last().trimmed().isEmpty()) out.pages.removeLast();
    QProcess info;
    info.start("pdfinfo", {"-f", "1", "-l", "999", path});
    info.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Page") && line.contains("size:"))
            out.pageSizes << line.section(':', 1).section('(', 0, 0).trimmed();
    return out;
}

// The seams of PrintSession: the folder of its PDFs, its messages kept, and
// a print system of the test's (no printer, or a printer that takes jobs).
class Seams {
public:
    explicit Seams(const QString& folder, bool printer = false)
        : system(printer ? test::FakePrintSystem::printerTakingJobs() : std::make_shared<test::FakePrintSystem>()) {
        PrintSession::setFallbackFolder(folder);
        PrintSession::setMessageSink([this](const QString& title, const QString& text) {
            titles << title;
            texts << text;
        });
        setPrintSystem(system);
    }
    QStringList titles, texts;
    std::shared_ptr<test::FakePrintSystem> system;
};

std::unique_ptr<ReportLayout> classSheet(int rows, const QString& school) {
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDataSource(test::classRows(rows));
    layout->control("Section4", "kl4").setCaption(school);
    return layout;
}

} // namespace

// Thirty classes with no printer: one PDF named after the batch and the
// date, holding every sheet's pages in order, and one message naming it.
// A second run of the same batch on the same day keeps the first file.
TEST(PrintSession, BatchWithoutPrinterIsOnePdfAndOneMessage) {
    QTemporaryDir folder;
    Seams seams(folder.path());
    const QString batch = "كشوف الأسماء: الصف الأول/ب";
    const QString date = QDate::currentDate().toString("yyyy-MM-dd");
    QStringList paths;
    for (int run = 0; run < 2; ++run) {
        PrintSession session(batch);
        for (int c = 1; c <= 30; ++c) {
            auto layout = classSheet(c == 7 ? 45 : 3, QString("مدرسة رقم %1").arg(c));
            // One sheet in landscape: its pages keep their own orientation.
            if (c == 2) layout->setOrientation(LandscapeCode);
            layout->PrintReport(session);
        }
        EXPECT_TRUE(seams.texts.size() == run) << "a message before the batch ended";
        const PrintOutcome out = session.finish();
        EXPECT_FALSE(out.printed);
        EXPECT_EQ(out.sheets, 30);
        EXPECT_EQ(out.pages, 31);
        paths << out.pdfPath;
    }
    EXPECT_EQ(seams.system->lookups, 2) << "the printer is looked up once a session";
    // What a file name cannot hold (":" and "/") is read as a space.
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), "كشوف الأسماء الصف الأول ب " + date + ".pdf");
    EXPECT_EQ(QFileInfo(paths[1]).fileName(), "كشوف الأسماء الصف الأول ب " + date + " (2).pdf");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(seams.texts.size(), 2);
    EXPECT_EQ(seams.titles[0], "تنبيه");
    EXPECT_TRUE(seams.texts[0].contains(velmora::isolatedPath(QDir::toNativeSeparators(paths[0]))));
    EXPECT_TRUE(seams.texts[0].contains("عدد الأوراق: 30"));

    const PdfRead pdf = readPdf(paths[0]);
    ASSERT_EQ(pdf.pages.size(), 31);
    EXPECT_TRUE(pdf.pages[0].contains("مدرسة رقم 1"));
    EXPECT_TRUE(pdf.pages[1].contains("مدرسة رقم 2"));
    EXPECT_TRUE(pdf.pages[6].contains("مدرسة رقم 7"));
    EXPECT_TRUE(pdf.pages[8].contains("مدرسة رقم 8")); // sheet 7 took two pages
    EXPECT_TRUE(pdf.pages[30].contains("مدرسة رقم 30"));
    ASSERT_EQ(pdf.pageSizes.size(), 31);
    EXPECT_TRUE(pdf.pageSizes[0].startsWith("595")) << pdf.pageSizes[0].toStdString();
    EXPECT_TRUE(pdf.pageSizes[1].startsWith("842")) << pdf.pageSizes[1].toStdString();
    EXPECT_TRUE(pdf.pageSizes[2].startsWith("595")) << pdf.pageSizes[2].toStdString();
}

// An error that ends a batch half way does not lose the sheets already
// made: the session finishes as it goes out of scope. A single sheet keeps
// its own message and file name. With a printer, the sheets go to it as one
// job named after the batch and the date, nothing is said and no file is
// left.
TEST(PrintSession, UnfinishedSingleAndPrinted) {
    QTemporaryDir folder;
    {
        Seams seams(folder.path());
        try {
            PrintSession session("دفعة");
            classSheet(3, "أ")->PrintReport(session);
            throw ReportError(ReportErrorKind::MissingElement, "x");
        } catch (const ReportError&) {
        }
        ASSERT_EQ(seams.texts.size(), 1);
        EXPECT_EQ(readPdf(folder.filePath("دفعة " + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf")).pages.size(), 1);

        auto single = classSheet(3, "ب");
        single->setDocumentTitle("كشف عام", "الشعبة 1 - الرياضيات 1-1");
        const PrintOutcome one = single->PrintReport();
        ASSERT_EQ(seams.texts.size(), 2);
        EXPECT_TRUE(seams.texts[1].startsWith("لا توجد طابعة مثبتة، فحُفظ التقرير في الملف:\r\n"));
        EXPECT_EQ(QFileInfo(one.pdfPath).fileName(), "كشف عام - الشعبة 1 - الرياضيات 1-1.pdf");
        EXPECT_EQ(readPdf(one.pdfPath).pages.size(), 1);
    }
    {
        QTemporaryDir documents;
        Seams seams(documents.path(), true);
        PrintSession session("دفعة مطبوعة");
        classSheet(3, "ج")->PrintReport(session);
        classSheet(45, "د")->PrintReport(session);
        const PrintOutcome out = session.finish();
        EXPECT_TRUE(out.printed);
        EXPECT_FALSE(out.waiting);
        EXPECT_EQ(out.printerName, "office");
        EXPECT_TRUE(out.pdfPath.isEmpty());
        EXPECT_EQ(seams.system->lookups, 1);
        EXPECT_TRUE(seams.texts.isEmpty());
        ASSERT_EQ(seams.system->jobs.size(), 1);
        EXPECT_EQ(seams.system->jobs[0].printer, "office");
        EXPECT_EQ(seams.system->jobs[0].name, "دفعة مطبوعة " + QDate::currentDate().toString("yyyy-MM-dd"));
        const PdfRead job = readPdf(seams.system->jobs[0].pdf);
        ASSERT_EQ(job.pages.size(), 3);
        EXPECT_TRUE(job.pages[0].contains("ج"));
        EXPECT_TRUE(job.pages[1].contains("د"));
        EXPECT_TRUE(QDir(documents.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

// A printer that cannot print to the paper's edge: the page is drawn at
// full size while its printed area lies inside the printable area, and
// otherwise scaled down about the paper's centre until it does.
TEST(PrintSession, PageScaledIntoThePrintableArea) {
    const QSizeF a4(11906, 16838);
    const QRectF printed(200, 200, 11280, 16438); // StudentsNames: margins 200
    struct Case {
        const char* what;
        QRectF printable;
        double scale; // 1: untouched
    };
    const Case cases[] = {
        {"whole paper", QRectF(QPointF(0, 0), a4), 1},
        {"margins of 200", QRectF(200, 200, 11506, 16438), 1},
        {"margins of a quarter inch", QRectF(360, 360, 11186, 16118), (5953.0 - 360) / (5953.0 - 200)},
        {"a wide lower margin", QRectF(100, 100, 11706, 16038), (8419.0 - 700) / (8419.0 - 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QTransform t = printableTransform(a4, printed, c.printable);
        EXPECT_NEAR(t.m11(), c.scale, 1e-6);
        EXPECT_NEAR(t.m22(), c.scale, 1e-6);
        const QRectF moved = t.mapRect(printed);
        EXPECT_TRUE(c.printable.adjusted(-0.01, -0.01, 0.01, 0.01).contains(moved));
        EXPECT_NEAR(t.map(QPointF(5953, 8419)).x(), 5953, 1e-6) << "the centre stays";
        EXPECT_NEAR(t.map(QPointF(5953, 8419)).y(), 8419, 1e-6);
    }
    // A landscape grid 15600 wide on a printer with margins of 400: scaled.
    const QSizeF landscape(16838, 11906);
    const QRectF grid(200, 200, 15600, 11506);
    const QRectF printable(400, 400, 16038, 11106);
    const QRectF moved = printableTransform(landscape, grid, printable).mapRect(grid);
    EXPECT_TRUE(printable.adjusted(-0.01, -0.01, 0.01, 0.01).contains(moved));
    EXPECT_NEAR(moved.width() / grid.width(), moved.height() / grid.height(), 1e-9) << "scaled alike both ways";
}

// Files named for people: the sheet's title and class, cleaned of what a
// file name cannot hold, never over an existing file.
TEST(PrintSession, FileNamesFromTitleAndClass) {
    QTemporaryDir folder;
    const auto touch = [&](const QString& name) {
        QFile f(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    struct Case {
        const char* title;
        const char* classText;
        QStringList existing;
        const char* file;
    } cases[] = {
        {"كشف عام", "الشعبة 1 - الرياضيات 1-1", {}, "كشف عام - الشعبة 1 - الرياضيات 1-1.pdf"},
        {"كشف عام", "الشعبة 1 - الرياضيات 1-1",
         {"كشف عام - الشعبة 1 - الرياضيات 1-1.pdf", "كشف عام - الشعبة 1 - الرياضيات 1-1 (2).pdf"},
         "كشف عام - الشعبة 1 - الرياضيات 1-1 (3).pdf"},
        // What a file name cannot hold becomes a space; marks and isolates go.
        {"كشف: درجات/الفترة", "الأول الثانوي مسار 1*أ?", {}, "كشف درجات الفترة - الأول الثانوي مسار 1 أ.pdf"},
        {"كشف", "\u2068الشعبة 4\u2069 <ب>", {}, "كشف - الشعبة 4 ب.pdf"},
        // Either part alone; neither: the layout's name. Dots at the end go.
        {"", "الشعبة 5", {}, "الشعبة 5.pdf"},
        {"دليل الهاتف", "", {"دليل الهاتف.pdf"}, "دليل الهاتف (2).pdf"},
        {"كشف...", "", {}, "كشف.pdf"},
        {"", "", {}, "StudentsNames.pdf"},
    };
    for (const Case& c : cases) {
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.filePath(name));
        for (const QString& name : c.existing) touch(name);
        auto layout = LayoutLoader::loadStored("StudentsNames");
        // The layout reads nothing of its own texts for the name.
        layout->control("Section4", "class").setCaption("الشعبة 9 [ الكيمياء 9-9  ]");
        layout->setDocumentTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.classText));
        const QString path = fallbackPdfPath(layout->snapshot(), folder.path());
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(c.file)) << c.title << " / " << c.classText;
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }
    // A name too long for a file is cut at a word, keeps the class's number
    // at its end, and leaves room for " (n).pdf" in the file systems' 255
    // bytes.
    const QString full = "كشف الدرجات - الشعبة 1 الأول المتوسط - " +
                         QString("القرآن الكريم وتفسيره والتجويد ").repeated(8) + "1-1";
    auto layout = LayoutLoader::loadStored("StudentsNames");
    layout->setDocumentTitle("كشف الدرجات", full.section(" - ", 1));
    const QString cut = QFileInfo(fallbackPdfPath(layout->snapshot(), folder.path())).fileName();
    ASSERT_TRUE(cut.endsWith(" 1-1.pdf")) << cut.toStdString();
    EXPECT_LE(cut.toUtf8().size() - 4, 240) << cut.toStdString(); // " (9999).pdf" still fits
    const QString head = cut.chopped(int(QString(" 1-1.pdf").size()));
    EXPECT_TRUE(full.startsWith(head + " ")) << "cut inside a word: " << cut.toStdString();
    EXPECT_GT(head.size(), 80) << "no more cut than the limit asks";
    // A very long name is cut, whole letters kept, and still ends in ".pdf".
    const QString longName = QFileInfo(freshPdfPath(folder.path(), cleanFileName(QString(300, QChar(0x0628)), "x"))).fileName();
    EXPECT_EQ(longName, QString(120, QChar(0x0628)) + ".pdf");
}

// Without a printer the sheets stream into a hidden work file in the folder
// the PDF goes to, which takes its name once complete; the work file a killed
// run left there is swept away by the next. A file that cannot be written
// (a file-size limit, as a full disk) fails the sheet with why, and every
// later sheet of the session; nothing is left, neither the work file nor a
// PDF.
TEST(PrintSession, StreamsIntoAWorkFileAndLeavesNothingWhenItFails) {
    QTemporaryDir folder;
    Seams seams(folder.path());
    const auto all = [&] {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString killed = ".velmora-2147483000-0123456789abcdef.pdf.part"; // no such process
    test::writeFile(folder.filePath(killed), "%PDF-1.4 cut off");
    {
        PrintSession session("دفعة");
        classSheet(3, "أ")->PrintReport(session);
        const QStringList during = all();
        ASSERT_EQ(during.size(), 1) << during.join(", ").toStdString();
        EXPECT_TRUE(during[0].startsWith(QString(".velmora-%1-").arg(::getpid()))) << during[0].toStdString();
        EXPECT_TRUE(during[0].endsWith(".pdf.part"));
        classSheet(45, "ب")->PrintReport(session);
        const PrintOutcome out = session.finish();
        EXPECT_EQ(all(), QStringList{QFileInfo(out.pdfPath).fileName()});
        EXPECT_EQ(readPdf(out.pdfPath).pages.size(), 3);
    }
    for (const QString& name : all()) QFile::remove(folder.filePath(name));

    const ReportDocument big = classSheet(45, "ج")->snapshot();
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QStringList failures;
    int printed = 0;
    {
        PrintSession session("دفعة كبيرة");
        for (int i = 0; i < 40; ++i) {
            try {
                session.print(big);
                ++printed;
            } catch (const ReportError& e) {
                EXPECT_TRUE(e.wholeRun());
                failures << e.message();
            }
        }
        session.finish();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_FALSE(failures.isEmpty()) << "the file grew past the limit without a failure";
    EXPECT_EQ(failures.size(), 40 - printed) << "every sheet after the failure fails too";
    EXPECT_TRUE(failures[0].startsWith("تعذرت كتابة الملف ")) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].endsWith("\n" + files::writeReason(EFBIG))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(velmora::isolatedName("دفعة كبيرة " + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf")));
    EXPECT_TRUE(all().isEmpty()) << all().join(", ").toStdString();
    EXPECT_EQ(seams.texts.size(), 1) << "no message names a file that is not there";
}

namespace {

// The process's peak resident memory in kB since the last reset (VmHWM);
// -1 when it cannot be read.
long peakKb() { return test::statusKb("VmHWM:"); }
// Resets the peak to what the process holds now: false when it cannot.
bool resetPeak() {
    QFile refs("/proc/self/clear_refs");
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace

// A batch without a printer keeps none of its PDF in memory: its peak is
// the same for 60 sheets and for 1,200.
TEST(PrintSession, BatchMemoryStaysFlatAsItGrows) {
    if (!resetPeak()) GTEST_SKIP() << "this system cannot reset a process's peak memory (/proc/self/clear_refs)";
    QTemporaryDir folder;
    Seams seams(folder.path());
    const ReportDocument doc = classSheet(45, "مدرسة الملك عبدالعزيز المتوسطة")->snapshot();
    const auto batchPeak = [&](int sheets) {
        resetPeak();
        const long before = peakKb();
        PrintSession session("دفعة");
        for (int i = 0; i < sheets; ++i) session.print(doc);
        const QString pdf = session.finish().pdfPath;
        const long peak = peakKb() - before;
        QFile::remove(pdf);
        return peak;
    };
    batchPeak(20); // the fonts and the engine, once
    const long small = batchPeak(60), large = batchPeak(1200);
    EXPECT_LT(large - small, 3 * 1024) << "60 sheets: " << small << " kB above the start, 1,200 sheets: " << large;
}

namespace {

// The title a PDF carries, as poppler reads it.
QString pdfTitle(const QString& path) { return test::pdfInfo(path, QStringLiteral("Title")); }

} // namespace

// What the print system answers to a sheet is told: a job refused (why, in
// the printer's words too), or lost on the way, keeps the sheet as a PDF in
// Documents, logged; a job taken by a stopped printer or one that holds new
// jobs is said to wait; a print service that does not run, or no default
// printer chosen, is said as it is, never as "no printer installed".
TEST(PrintSession, WhatThePrintSystemAnsweredIsTold) {
    using Found = DefaultPrinter::Found;
    struct Case {
        const char* what;
        std::function<void(test::FakePrintSystem&)> answer;
        QString says;   // the message begins so ...
        QString holds;  // ... and holds this
        bool kept;      // the sheet kept as a PDF
        bool logged;
    };
    const QString office = isolated("office");
    const Case cases[] = {
        {"a queue that refuses jobs",
         [](test::FakePrintSystem& p) {
             p.answer = JobAnswer{};
             p.answer.refusal = Refusal::NotAccepting;
             p.answer.words = "Destination \"office\" is not accepting jobs.";
             p.answer.printer.known = true;
             p.answer.printer.accepting = false;
             p.answer.printer.message = "Out of paper";
         },
         "لم يُطبع التقرير على الطابعة " + office + ":\r\n" + refusalReason(Refusal::NotAccepting, {}) + "\r\n" +
             "تقول الطابعة: " + isolated("Out of paper") + "\r\nفحُفظ التقرير في الملف:\r\n",
         {}, true, true},
        {"the service gone while the sheet was sent",
         [](test::FakePrintSystem& p) {
             p.answer = JobAnswer{};
             p.answer.refusal = Refusal::Lost;
             p.answer.words = "Broken pipe";
         },
         "لم يُطبع التقرير على الطابعة " + office + ":\r\n" + refusalReason(Refusal::Lost, {}) + "\r\nفحُفظ",
         {}, true, true},
        {"an answer the program has no words for",
         [](test::FakePrintSystem& p) {
             p.answer = JobAnswer{};
             p.answer.refusal = Refusal::Other;
             p.answer.words = "Bad job-name value";
         },
         "لم يُطبع التقرير على الطابعة " + office + ":\r\n" + "ذكرت خدمة الطباعة السبب: " + isolated("Bad job-name value"),
         {}, true, true},
        {"a paused printer",
         [](test::FakePrintSystem& p) {
             p.answer.printer.stopped = true;
             p.answer.printer.reasons = QStringList{"paused"};
         },
         "أُرسل التقرير إلى الطابعة " + office + "\r\nلكن الطابعة متوقفة", "تقول الطابعة: " + isolated("paused"),
         false, false},
        {"a queue that holds new jobs",
         [](test::FakePrintSystem& p) {
             p.answer.held = true;
             p.answer.printer.holdsNewJobs = true;
         },
         "أُرسل التقرير إلى الطابعة " + office + "\r\nلكن الطابعة تحتجز المهام الجديدة", {}, false, false},
        {"the print service not running",
         [](test::FakePrintSystem& p) { p.defaultFound = {Found::ServiceDown, {}, "No such file or directory"}; },
         "خدمة الطباعة لا تعمل، فلم يُطبع التقرير وحُفظ في الملف:\r\n", {}, true, true},
        {"printers, none of them the default",
         [](test::FakePrintSystem& p) { p.defaultFound = {Found::NoDefault, {}, {}}; },
         "لم تُختر طابعة افتراضية، فحُفظ التقرير في الملف:\r\n", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir documents;
        Seams seams(documents.path(), true);
        c.answer(*seams.system);
        test::LogCapture log;
        auto sheet = classSheet(3, "مدرسة");
        sheet->setDocumentTitle("كشف عام", "الشعبة 1 - الرياضيات 1-1");
        const PrintOutcome out = sheet->PrintReport();
        ASSERT_EQ(seams.texts.size(), 1);
        const QString& text = seams.texts[0];
        EXPECT_TRUE(text.startsWith(c.says)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.holds)) << text.toStdString();
        EXPECT_EQ(out.printed, !c.kept);
        EXPECT_EQ(out.waiting, !c.kept);
        const QStringList left = QDir(documents.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        if (c.kept) {
            EXPECT_EQ(left, QStringList{"كشف عام - الشعبة 1 - الرياضيات 1-1.pdf"});
            EXPECT_TRUE(text.contains(isolatedPath(QDir::toNativeSeparators(out.pdfPath)))) << text.toStdString();
            EXPECT_EQ(readPdf(out.pdfPath).pages.size(), 1);
            EXPECT_FALSE(out.notPrinted.isEmpty());
        } else {
            EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
        }
        EXPECT_EQ(log.lines().size(), c.logged ? 1 : 0) << log.lines().join("\n").toStdString();
        if (c.logged && !log.lines().isEmpty()) {
            EXPECT_TRUE(log.lines()[0].startsWith("velmora.report: ")) << log.lines()[0].toStdString();
            EXPECT_TRUE(log.lines()[0].contains("كشف عام - الشعبة 1 - الرياضيات 1-1")) << log.lines()[0].toStdString();
            const QString words = seams.system->answer.words.isEmpty() ? seams.system->defaultFound.words
                                                                        : seams.system->answer.words;
            EXPECT_TRUE(log.lines()[0].contains(words)) << log.lines()[0].toStdString();
        }
    }
}

// Every output carries the sheet's Arabic name: the PDF's title (read back
// by poppler) and the print job's name, for a single sheet its title and
// class, for a batch its name and the date; none the layout's own name.
TEST(PrintSession, EveryOutputIsTitledWithTheSheetsName) {
    const QString single = "كشف عام - الشعبة 1 - الرياضيات 1-1";
    const QString batch = "كشوف الأسماء - جميع الفصول " + QDate::currentDate().toString("yyyy-MM-dd");
    const auto sheet = [] {
        auto layout = classSheet(3, "مدرسة");
        layout->setDocumentTitle("كشف عام", "الشعبة 1 - الرياضيات 1-1");
        return layout;
    };
    QTemporaryDir folder;
    {
        Seams seams(folder.path());
        EXPECT_EQ(pdfTitle(sheet()->PrintReport().pdfPath), single);
        PrintSession session("كشوف الأسماء - جميع الفصول");
        sheet()->PrintReport(session);
        EXPECT_EQ(pdfTitle(session.finish().pdfPath), batch);
        writePdf(sheet()->snapshot(), folder.filePath("chosen.pdf"));
        EXPECT_EQ(pdfTitle(folder.filePath("chosen.pdf")), single);
    }
    {
        Seams seams(folder.path(), true);
        sheet()->PrintReport();
        PrintSession session("كشوف الأسماء - جميع الفصول");
        sheet()->PrintReport(session);
        session.finish();
        ASSERT_EQ(seams.system->jobs.size(), 2);
        EXPECT_EQ(seams.system->jobs[0].name, single);
        EXPECT_EQ(pdfTitle(seams.system->jobs[0].pdf), single);
        EXPECT_EQ(seams.system->jobs[1].name, batch);
    }
}
