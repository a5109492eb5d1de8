// Print sessions: a batch without a printer becomes one PDF and one
// message; the printer is looked up once; a page is scaled into a smaller
// printable area about its centre.
#include "ReportTestData.h"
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

// The seams of PrintSession, set for one test and put back after it.
class Seams {
public:
    explicit Seams(const QString& folder, bool printer = false, const QString& printerFile = QString()) {
        PrintSession::setFallbackFolder(folder);
        PrintSession::setMessageSink([this](const QString& title, const QString& text) {
            titles << title;
            texts << text;
        });
        PrintSession::setPrinterLookup([=]() -> std::unique_ptr<QPrinter> {
            ++lookups;
            if (!printer) return nullptr;
            // A printer that prints into a file stands in for a real one.
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(printerFile);
            return p;
        });
    }
    QStringList titles, texts;
    int lookups = 0;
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
    EXPECT_EQ(seams.lookups, 2) << "the printer is looked up once a session";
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
// its own message and file name. With a printer, every sheet goes to it and
// nothing is said.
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
        const QString printed = folder.filePath("printer.pdf");
        Seams seams(folder.path(), true, printed);
        PrintSession session("دفعة مطبوعة");
        classSheet(3, "ج")->PrintReport(session);
        classSheet(45, "د")->PrintReport(session);
        const PrintOutcome out = session.finish();
        EXPECT_TRUE(out.printed);
        EXPECT_TRUE(out.pdfPath.isEmpty());
        EXPECT_EQ(seams.lookups, 1);
        EXPECT_TRUE(seams.texts.isEmpty());
        const PdfRead last = readPdf(printed); // the printer's last job
        ASSERT_EQ(last.pages.size(), 2);
        EXPECT_TRUE(last.pages[0].contains("د"));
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
long peakKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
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
