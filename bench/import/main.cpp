// bench_import [--tracks] [WORKBOOK]
//
// Times the reading of a Noor workbook by the workbook reader alone (open,
// then every used cell of every sheet) against the whole import that the
// import window runs (read, check, replace T1 or masarat in one transaction,
// rebuild the section list), into the database of the program folder
// (VELMORA_HOME; a temporary folder when it is not set; the Database folder
// is created when missing). Without a workbook a courses workbook of 60
// sheets and 2,400 students is built (with --tracks, a tracks workbook of
// 2,400 students in 60 classes). Each figure is the best of five runs.
#include "data/DataRoot.h"
#include "platform/db/Connection.h"
#include "platform/workbook/WorkbookReader.h"
#include "students/CoursesImport.h"
#include "students/TracksImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <functional>

using namespace velmora;

namespace {

constexpr int Sheets = 60;
constexpr int PerSheet = 40;

const char* const FirstNames[] = {"أحمد", "بدر", "تركي", "ثامر", "جابر", "حمد", "خالد", "راشد", "زيد", "سعد"};
const char* const Families[] = {"الغامدي", "القحطاني", "العتيبي", "الشهري", "الزهراني", "الدوسري", "الحربي"};

QByteArray studentName(int i) {
    return QByteArray(FirstNames[i % 10]) + " " + FirstNames[(i / 10) % 10] + " " + FirstNames[(i / 100) % 10] + " " +
           Families[i % 7];
}

bool buildCourses(const QString& path) {
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb) return false;
    int student = 0;
    for (int s = 1; s <= Sheets; ++s) {
        const QByteArray sheetName = "Sheet" + QByteArray::number(s);
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
        const QByteArray course = "مادة " + QByteArray::number(s % 12 + 1);
        const QByteArray section = "الشعبة " + QByteArray::number(s / 3 + 1);
        worksheet_write_string(ws, 16, 8, "كشف رصد درجات_مقررات", nullptr);
        worksheet_write_string(ws, 7, 2, course.constData(), nullptr);
        worksheet_write_string(ws, 11, 2, section.constData(), nullptr);
        worksheet_write_string(ws, 18, 0, "م", nullptr);
        worksheet_write_string(ws, 18, 21, "اسم الطالب رباعي", nullptr); // V
        worksheet_write_string(ws, 18, 22, "السجل المدني", nullptr);      // W
        for (int k = 0; k < PerSheet; ++k, ++student) {
            const int row = 19 + k;
            worksheet_write_number(ws, row, 0, k + 1, nullptr);
            worksheet_write_string(ws, row, 21, studentName(student).constData(), nullptr);
            worksheet_write_number(ws, row, 22, 1100000000.0 + student, nullptr);
            for (int c = 3; c < 20; ++c) worksheet_write_number(ws, row, lxw_col_t(c), (k + c) % 20, nullptr);
        }
        worksheet_write_string(ws, 19 + PerSheet, 2, "المجموع", nullptr);
        worksheet_write_string(ws, 20 + PerSheet, 5, "اسم المعلم محمد بن علي", nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool buildTracks(const QString& path) {
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb) return false;
    workbook_add_worksheet(wb, "Sheet1");
    workbook_add_worksheet(wb, "Sheet2");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet3");
    for (int i = 0; i < Sheets * PerSheet; ++i) {
        const int row = 4 + i;
        worksheet_write_number(ws, row, 1, i + 1, nullptr);
        worksheet_write_number(ws, row, 2, 1200000000.0 + i, nullptr);
        const QByteArray parts[4] = {FirstNames[i % 10], FirstNames[(i / 10) % 10], FirstNames[(i / 100) % 10],
                                     Families[i % 7]};
        for (int p = 0; p < 4; ++p) worksheet_write_string(ws, row, lxw_col_t(3 + p), parts[p].constData(), nullptr);
        worksheet_write_string(ws, row, 7, "نشط", nullptr);
        worksheet_write_string(ws, row, 8, i % 2 ? "الأول الثانوي" : "الثاني الثانوي", nullptr);
        worksheet_write_number(ws, row, 9, (i % Sheets) / 2 + 1, nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

// Best of five runs, in milliseconds.
double best(const std::function<void()>& run) {
    double fastest = 1e18;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool tracks = false;
    QString path;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg == QLatin1String("--tracks")) tracks = true;
        else if (arg.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: bench_import [--tracks] [WORKBOOK]\n");
            return 2;
        } else path = arg;
    }

    QTemporaryDir scratch;
    const bool scratchHome = qEnvironmentVariableIsEmpty("VELMORA_HOME");
    if (scratchHome) qputenv("VELMORA_HOME", scratch.filePath("home").toUtf8());
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "program folder: %s\n", qPrintable(error));
        return 1;
    }
    const bool builtWorkbook = path.isEmpty();
    if (builtWorkbook) {
        path = scratch.filePath(tracks ? "tracks.xlsx" : "courses.xlsx");
        if (!(tracks ? buildTracks(path) : buildCourses(path))) {
            std::fprintf(stderr, "could not build %s\n", qPrintable(path));
            return 1;
        }
    }

    // The reader alone: open, then every used cell of every sheet.
    qint64 cells = 0;
    try {
        const double readerMs = best([&] {
            cells = 0;
            workbook::WorkbookReader reader;
            reader.open(path);
            for (const QString& sheet : reader.sheetNames()) {
                reader.selectSheet(sheet);
                for (int r = 1; r <= reader.rowCount(); ++r)
                    for (int c = 1; c <= reader.columnCount(); ++c) {
                        reader.cell(r, c);
                        ++cells;
                    }
            }
        });

        db::Connection connection;
        connection.Open(data::connectionText());
        students::ImportOutcome outcome;
        QStringList sections;
        const double importMs = best([&] {
            outcome = tracks ? students::TracksImport::run(path, connection)
                             : students::CoursesImport::run(path, connection);
            if (outcome.imported()) sections = students::sectionEntriesAfterImport(connection);
        });
        if (!outcome.imported()) {
            std::fprintf(stderr, "import %s: %s\n", outcome.kind == students::ImportOutcome::Kind::Rejected ? "rejected" : "failed",
                         qPrintable(outcome.error));
            return 1;
        }
        std::printf("workbook      %s%s\n", qPrintable(path), builtWorkbook ? " (built, removed at exit)" : "");
        std::printf("database      %s%s\n", qPrintable(data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"))),
                    scratchHome ? " (VELMORA_HOME not set: removed at exit)" : "");
        std::printf("imported      %d %s, %d students, %d section-list entries\n", outcome.sections,
                    tracks ? "classes" : "sections (sheets)", outcome.students, int(sections.size()));
        std::printf("%-28s %-28s %s\n", "reader alone", "whole import", "ratio");
        std::printf("%-28s %-28s %.2fx (goal: within 5x)\n",
                    qPrintable(QStringLiteral("%1 ms (%2 cells)").arg(readerMs, 0, 'f', 1).arg(cells)),
                    qPrintable(QStringLiteral("%1 ms").arg(importMs, 0, 'f', 1)), importMs / readerMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
