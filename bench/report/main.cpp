// bench/report [PDF]: the StudentsNames list of 1,000 students (about 25
// pages) rendered to PDF, to the given path or to a temporary file. Prints
// the pages per second of layout, pagination and PDF writing together.
#include "platform/db/Recordset.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace velmora;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QTemporaryDir tmp;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.filePath("StudentsNames.pdf");

    static const QStringList first = {"محمد", "عبدالله", "فهد", "خالد", "سعود", "تركي", "ناصر",
                                      "عبدالرحمن", "يوسف", "إبراهيم", "سلطان", "ماجد"};
    static const QStringList father = {"أحمد", "سليمان", "عبدالعزيز", "حمد", "صالح", "علي", "منصور"};
    static const QStringList family = {"القحطاني", "الشمري", "العتيبي", "الدوسري", "الحربي",
                                       "الزهراني", "الغامدي", "المطيري", "السبيعي"};
    auto rows = std::make_shared<db::RowSet>();
    for (const char* f : {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"}) rows->appendField(f);
    rows->open();
    for (int i = 0; i < 1000; ++i)
        rows->appendRow({QString::number(i + 1), first[i % 12] + " " + father[(i / 3) % 7] + " " + family[(i / 2) % 9],
                         "0", QString::number(1100000000LL + i * 7919), "0", "", "رياضيات 1-1", "الشعبة 1"});

    try {
        auto layout = report::LayoutLoader::loadStored("StudentsNames");
        layout->control("Section4", "kl4").setCaption("ثانوية الملك عبدالعزيز");
        layout->control("Section4", "Class").setCaption("الشعبة 1  رياضيات 1-1  ");
        layout->control("Section4", "Label1").setCaption("أ. عبدالرحمن بن صالح الحربي");
        layout->setDataSource(rows);
        // One warm-up run loads the fonts; the timed runs follow.
        report::writePdf(layout->snapshot(), path);
        const int runs = 5;
        int pages = 0;
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < runs; ++r) {
            const report::ReportDocument doc = layout->snapshot();
            report::writePdf(doc, path);
            pages += doc.pageCount();
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("StudentsNames, 1000 students: %d pages per PDF, %.1f pages per second (%d runs, %.2f s)\n",
                    pages / runs, pages / seconds, runs, seconds);
        if (argc > 1) std::printf("PDF written to %s\n", qPrintable(path));
    } catch (const report::ReportError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
