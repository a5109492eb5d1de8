// bench/marks: the configurable marks sheet. Times, in a temporary program
// folder,
//  1. one period sheet of a 40-student class: the roster load (Header), the
//     sheet's preparation (prepare_header without output) and rendering its
//     pages to PDF;
//  2. the whole-school print batch with no pause: every subject of every
//     section of a 60-section, 2,400-student school, each sheet loaded,
//     prepared and rendered to PDF as the batch prints it.
// Prints sheets per second and how much preparing adds to rendering the same
// pages with the layout already prepared (goal: at most 20 %).
#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/ui/MessageBox.h"
#include "printing/ClassRoster.h"
#include "printing/MarksSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace velmora;

namespace {

const QStringList Subjects = {"رياضيات 1-1", "فيزياء 1", "كيمياء 1", "أحياء 1", "اللغة الإنجليزية 1",
                              "الدراسات الإسلامية 1", "التقنية الرقمية 1", "التربية البدنية 1"};

QString sectionName(int i) { return QStringLiteral("الشعبة %1").arg(i + 1); }

void fillSchool(int sections, int perSection) {
    static const QStringList first = {"محمد", "عبدالله", "فهد", "خالد", "سعود", "تركي", "ناصر",
                                      "عبدالرحمن", "يوسف", "إبراهيم", "سلطان", "ماجد"};
    static const QStringList family = {"القحطاني", "الشمري", "العتيبي", "الدوسري", "الحربي",
                                       "الزهراني", "الغامدي", "المطيري", "السبيعي"};
    db::Connection c;
    c.Open(data::connectionText());
    db::Transaction tx(c);
    const QString sql = "INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, ?, ?, '0', '', ?, ?)";
    for (int s = 0; s < sections; ++s)
        for (const QString& subject : Subjects) {
            c.Execute(sql, {"0", "أ. معلم " + subject + " " + QString::number(s + 1), "1", "0", subject, sectionName(s)});
            for (int i = 0; i < perSection; ++i) {
                const int n = s * perSection + i;
                c.Execute(sql, {QString::number(i + 1), first[n % 12] + " " + first[(n / 12) % 12] + " " + family[n % 9],
                                "0", QString::number(1100000000LL + n * 7919), subject, sectionName(s)});
            }
        }
    tx.commit();
}

struct Times {
    double load = 0, prepare = 0, render = 0;
    int sheets = 0, pages = 0;
};

void oneSheet(db::Connection& conn, const QString& section, const QString& subject, const QString& pdf, Times& t) {
    QElapsedTimer timer;
    timer.start();
    printing::Header_Click(conn, section, subject);
    t.load += timer.nsecsElapsed() / 1e9;
    timer.restart();
    printing::MarksSheetRequest r;
    r.section = section;
    r.course = subject;
    r.showOrPrint = QStringLiteral("print");
    if (printing::layOutMarksSheet(r).result != printing::MarksSheetResult::Ready)
        std::fprintf(stderr, "no sheet for %s\n", qPrintable(subject));
    t.prepare += timer.nsecsElapsed() / 1e9;
    timer.restart();
    const report::ReportDocument doc = report::layout(printing::MarksSheetLayout).snapshot();
    report::writePdf(doc, pdf);
    t.render += timer.nsecsElapsed() / 1e9;
    t.pages += doc.pageCount();
    ++t.sheets;
}

void print(const char* what, const Times& t) {
    const double all = t.load + t.prepare + t.render;
    std::printf("%s: %d sheets, %d pages, %.2f s: %.1f sheets per second\n", what, t.sheets, t.pages, all,
                t.sheets / all);
    std::printf("  per sheet: roster load %.2f ms, preparation %.2f ms, rendering to PDF %.2f ms\n",
                1000 * t.load / t.sheets, 1000 * t.prepare / t.sheets, 1000 * t.render / t.sheets);
    std::printf("  preparation adds %.1f %% to rendering (%.1f %% with the roster load)\n",
                100 * t.prepare / t.render, 100 * (t.prepare + t.load) / t.render);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    ui::setMessageAnswerer([](const ui::ShownMessage& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return ui::Answer::Ok;
    });
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    data::schoolData().setField("kl4", "ثانوية الملك عبدالعزيز");
    const int sections = 60, perSection = 40;
    fillSchool(sections, perSection);
    const QString pdf = home.filePath("sheet.pdf");
    db::Connection conn;
    conn.Open(data::connectionText(QStringLiteral("MyDatabase.mdb"), false));

    try {
        // A first sheet loads the layout and the fonts; then one sheet, timed.
        Times warm;
        oneSheet(conn, sectionName(0), Subjects[0], pdf, warm);
        Times one;
        for (int i = 0; i < 20; ++i) oneSheet(conn, sectionName(1), Subjects[i % Subjects.size()], pdf, one);
        print("One 40-student period sheet (mean of 20)", one);

        Times school;
        for (int s = 0; s < sections; ++s)
            for (const QString& subject : Subjects) oneSheet(conn, sectionName(s), subject, pdf, school);
        print("Whole school, 60 sections x 8 subjects, 2,400 students", school);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
