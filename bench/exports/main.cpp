// bench/exports [FOLDER]: the two name-list exports of a 45-student class.
// Times writing the evaluation workbook (.xlsx) and the name-list document
// (.docx, portrait and landscape) to disk, 30 runs each, and prints the
// median and the slowest run (wall clock), and the median CPU time. With FOLDER, the last files written are kept
// there (to look at them); otherwise a temporary folder is used. When
// LibreOffice is installed, its time to write a comparable workbook and
// document of the same rows follows, with the ratio.
#include "printing/NameExports.h"
#include "libreoffice/LibreOffice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace velmora;

namespace {

printing::NameListInput classOf45() {
    static const QStringList first = {"محمد", "عبدالله", "فهد", "خالد", "سعود", "تركي", "ناصر",
                                      "عبدالرحمن", "يوسف", "إبراهيم", "سلطان", "ماجد"};
    static const QStringList father = {"أحمد", "سليمان", "عبدالعزيز", "حمد", "صالح", "علي", "منصور"};
    static const QStringList family = {"القحطاني", "الشمري", "العتيبي", "الدوسري", "الحربي",
                                       "الزهراني", "الغامدي", "المطيري", "السبيعي"};
    printing::NameListInput in;
    in.section = QStringLiteral("الشعبة 1");
    in.subject = QStringLiteral("رياضيات 1-1 المتوسطة");
    in.semester = QStringLiteral("الفصل الدراسي الأول");
    in.year = QStringLiteral("1446 - 1447");
    in.admin = QStringLiteral("الإدارة العامة للتعليم بمنطقة الرياض");
    in.school = QStringLiteral("متوسطة الملك عبدالعزيز");
    in.teacher = QStringLiteral("أ. عبدالرحمن بن صالح الحربي");
    for (int i = 0; i < 45; ++i)
        in.students.append({QString::number(i + 1), QString::number(1100000000LL + i * 7919),
                            first[i % 12] + " " + father[(i / 3) % 7] + " " + first[(i + 5) % 12] + " " +
                                family[(i / 2) % 9]});
    return in;
}

// What a school would otherwise do: LibreOffice headless writing a
// comparable workbook and document of the same 45 rows (from a CSV and from
// an HTML table). Median of 3 runs after a warm-up that makes its profile.
double libreOfficeMs(const QString& source, const QString& format, const QString& outDir) {
    QList<double> ms;
    for (int run = 0; run <= 3; ++run) {
        QDir(outDir).removeRecursively();
        QDir().mkpath(outDir);
        QElapsedTimer t;
        t.start();
        QString error;
        const QString out = test::convertWithLibreOffice({source}, format, outDir, &error).value(0);
        if (out.isEmpty()) {
            std::fprintf(stderr, "LibreOffice did not write %s: %s\n", qPrintable(format), qPrintable(error));
            return -1;
        }
        if (run > 0) ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

void compareWithLibreOffice(const printing::NameListInput& in, const QString& folder, double xlsxMs, double docxMs) {
    QString csv = QStringLiteral("م,السجل المدني,اسم الطالب\n");
    QString html = QStringLiteral("<html dir=\"rtl\"><head><meta charset=\"utf-8\"></head><body><p>%1 %2 %3</p>"
                                  "<table border=\"1\"><tr><th>م</th><th>السجل المدني</th><th>اسم الطالب</th></tr>")
                       .arg(in.school, in.section, in.teacher);
    for (const auto& s : in.students) {
        csv += s.serial + QLatin1Char(',') + s.record + QLatin1Char(',') + s.name + QLatin1Char('\n');
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>").arg(s.serial, s.record, s.name);
    }
    html += QStringLiteral("</table></body></html>");
    const QString csvPath = QDir(folder).filePath("lo-names-45.csv");
    const QString htmlPath = QDir(folder).filePath("lo-names-45.html");
    writeText(csvPath, csv);
    writeText(htmlPath, html);
    const double loXlsx = libreOfficeMs(csvPath, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QDir(folder).filePath("lo-xlsx"));
    const double loDocx = libreOfficeMs(htmlPath, QStringLiteral("docx:MS Word 2007 XML"), QDir(folder).filePath("lo-docx"));
    std::printf("LibreOffice headless writing the same 45 rows (median of 3 after a warm-up):\n");
    if (loXlsx > 0)
        std::printf("  .xlsx  LibreOffice %8.1f ms   Velmora %6.2f ms   LibreOffice / Velmora %.0fx\n", loXlsx, xlsxMs,
                    loXlsx / xlsxMs);
    if (loDocx > 0)
        std::printf("  .docx  LibreOffice %8.1f ms   Velmora %6.2f ms   LibreOffice / Velmora %.0fx\n", loDocx, docxMs,
                    loDocx / docxMs);
}

template <typename F>
double bench(const char* what, F&& write) {
    QList<double> ms, cpu;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer t;
        const std::clock_t c0 = std::clock();
        t.start();
        write();
        ms << t.nsecsElapsed() / 1e6;
        cpu << double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-28s median %6.2f ms   slowest %6.2f ms   CPU median %6.2f ms   (30 runs)\n", what,
                ms[ms.size() / 2], ms.last(), cpu[cpu.size() / 2]);
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(folder);
    const printing::NameListInput in = classOf45();
    const QString xlsx = QDir(folder).filePath("evaluation-45.xlsx");
    const QString portrait = QDir(folder).filePath("names-45-portrait.docx");
    const QString landscape = QDir(folder).filePath("names-45-landscape.docx");
    try {
        const double xlsxMs = bench("workbook (.xlsx)", [&] {
            QFile::remove(xlsx);
            printing::writeEvaluationWorkbook(in, xlsx);
        });
        bench("  document XML only", [&] {
            const auto d = printing::nameListDocument(in, false);
            volatile int n = d.documentXml().size() + d.headerXml().size() + d.stylesXml().size();
            (void)n;
        });
        const double docxMs = bench("document portrait (.docx)", [&] { printing::nameListDocument(in, false).save(portrait); });
        bench("document landscape (.docx)", [&] { printing::nameListDocument(in, true).save(landscape); });
        if (!test::findSoffice().isEmpty()) compareWithLibreOffice(in, folder, xlsxMs, docxMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    std::printf("files in %s\n", folder.toLocal8Bit().constData());
    return 0;
}
