// bench/exports [FOLDER]: the two name-list exports of a 45-student class.
// Times writing the evaluation workbook (.xlsx) and the name-list document
// (.docx, portrait and landscape) to disk, 30 runs each, and prints the
// median and the slowest run (wall clock), and the median CPU time. With FOLDER, the last files written are kept
// there (to look at them); otherwise a temporary folder is used.
#include "printing/NameExports.h"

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

template <typename F>
void bench(const char* what, F&& write) {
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
        bench("workbook (.xlsx)", [&] {
            QFile::remove(xlsx);
            printing::writeEvaluationWorkbook(in, xlsx);
        });
        bench("  document XML only", [&] {
            const auto d = printing::nameListDocument(in, false);
            volatile int n = d.documentXml().size() + d.headerXml().size() + d.stylesXml().size();
            (void)n;
        });
        bench("document portrait (.docx)", [&] { printing::nameListDocument(in, false).save(portrait); });
        bench("document landscape (.docx)", [&] { printing::nameListDocument(in, true).save(landscape); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    std::printf("files in %s\n", folder.toLocal8Bit().constData());
    return 0;
}
