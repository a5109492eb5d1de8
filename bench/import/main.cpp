// bench_import [--runs N] [--without-libreoffice] [[--tracks] WORKBOOK...]
//
// The whole import that the import window runs (read, check, replace T1 or
// masarat in one transaction, rebuild the section list) against the
// workbook reader alone (open, then every used cell of every sheet), into
// the database of the program folder (VELMORA_HOME; a temporary folder when
// it is not set). And the same whole import two ways: reading through the
// reader process, as the program does, and reading in this process, which
// the program never does (its floor: no process started, no pipe). They run
// by turns, N times each (default 9), and the medians are compared, so that
// a run slowed by other work on a busy machine does not decide. Goal: the
// import through the reader process within 1.2x of reading in the process.
//
// Without workbooks it builds a courses workbook of 60 sheets and 6,000
// students (.xlsx, and the same workbook as .xls through LibreOffice when it
// is installed) and a tracks workbook of 6,000 students in 60 classes.
// Goals: the whole import within 2x the reader for .xlsx and tracks, within
// 3x for .xls (its reader is the quickest, so the database's own floor
// weighs more).
//
// When LibreOffice is installed, the time a school would otherwise spend
// to get the same workbook's rows out with it (soffice --headless
// --convert-to csv, every sheet) is printed beside the import's.
#include "data/DataRoot.h"
#include "data/SectionList.h"
#include "platform/db/Connection.h"
#include "platform/reader/Reading.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"
#include "students/CoursesImport.h"
#include "students/TracksImport.h"
#include "libreoffice/LibreOffice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace velmora;

namespace {

constexpr int Sheets = 60;
constexpr int PerSheet = 100;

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

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// "least-most"
QString range(const QVector<double>& v) {
    if (v.isEmpty()) return QStringLiteral("-");
    const auto [least, most] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("%1-%2").arg(*least, 0, 'f', 1).arg(*most, 0, 'f', 1);
}

// Reading in this process, or (false) through the reader as the program reads.
void readHere(bool here) {
    if (here) workbook::detail::setReadHere(workbook::detail::readXls, workbook::detail::readXlsx);
    else workbook::detail::setReadHere(nullptr, nullptr);
}

double msOf(const std::function<void()>& run) {
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
}

// The reader alone: open, then every used cell of every sheet.
qint64 readEveryCell(const QString& path) {
    qint64 cells = 0;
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
    return cells;
}

struct Figures {
    double readerMs = 0, importMs = 0;
};

// Reader and whole import by turns; medians.
Figures measure(const QString& path, bool tracks, db::Connection& connection, int runs) {
    qint64 cells = 0;
    students::ImportOutcome outcome;
    QStringList sections;
    const auto import = [&] {
        outcome = tracks ? students::TracksImport::run(path, connection) : students::CoursesImport::run(path, connection);
        if (outcome.imported()) sections = data::buildSectionEntries(connection, /*skipDash=*/false);
    };
    // One warm-up of each: the first run loads what every later run finds
    // ready (the reader program, the file in the page cache).
    readEveryCell(path);
    import();
    readHere(true);
    import();
    readHere(false);
    QVector<double> reader, whole, here;
    for (int i = 0; i < runs; ++i) {
        // By turns, each first in its turn.
        const auto throughReader = [&] { whole << msOf(import); };
        const auto inProcess = [&] {
            readHere(true);
            here << msOf(import);
            readHere(false);
        };
        if (i % 2) {
            inProcess();
            throughReader();
        } else {
            throughReader();
            inProcess();
        }
        reader << msOf([&] { cells = readEveryCell(path); });
    }
    if (!outcome.imported())
        throw std::runtime_error(("import " + (outcome.kind == students::ImportOutcome::Kind::Rejected
                                                   ? QStringLiteral("rejected")
                                                   : QStringLiteral("failed: ") + outcome.error))
                                     .toStdString());
    std::printf("%s: %d %s, %d students, %d section-list entries, %lld cells\n",
                qPrintable(QFileInfo(path).fileName()), outcome.sections, tracks ? "classes" : "sections (sheets)",
                outcome.students, int(sections.size()), cells);
    const double ratio = median(whole) / median(here);
    std::printf("  whole import: reader process: %.1f ms, in process: %.1f ms (ranges %s, %s ms), %.2fx, "
                "goal within 1.2x: %s\n",
                median(whole), median(here), qPrintable(range(whole)), qPrintable(range(here)), ratio,
                ratio <= 1.2 ? "met" : "NOT met");
    std::printf("  the reader alone: %.1f ms (range %s ms)\n", median(reader), qPrintable(range(reader)));
    return {median(reader), median(whole)};
}

// soffice --convert-to csv of every sheet of the workbook, median of `runs`
// after one warm-up (which makes LibreOffice's private profile).
double libreOfficeCsvMs(const QString& path, const QString& outDir, int runs) {
    // Comma, double quote, UTF-8, from row 1, ..., -1: every sheet into its own file.
    const QString format = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1");
    QString error;
    QVector<double> times;
    for (int i = 0; i <= runs; ++i) {
        QDir(outDir).removeRecursively();
        QDir().mkpath(outDir);
        const double ms = msOf([&] { test::convertWithLibreOffice({path}, format, outDir, &error); });
        if (QDir(outDir).entryList(QDir::Files).isEmpty()) {
            std::fprintf(stderr, "LibreOffice did not convert %s: %s\n", qPrintable(path), qPrintable(error));
            return -1;
        }
        if (i > 0) times << ms;
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
    int runs = 9;
    bool compare = true;
    QList<QPair<QString, bool>> given; // a workbook and whether it is a tracks one
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--tracks") && i + 1 < args.size()) given.append({args[++i], true});
        else if (args[i] == QLatin1String("--without-libreoffice")) compare = false;
        else if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: bench_import [--runs N] [--without-libreoffice] [[--tracks] WORKBOOK...]\n");
            return 2;
        } else given.append({args[i], false});
    }

    QTemporaryDir scratch;
    const bool scratchHome = qEnvironmentVariableIsEmpty("VELMORA_HOME");
    if (scratchHome) qputenv("VELMORA_HOME", scratch.filePath("home").toUtf8());
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "program folder: %s\n", qPrintable(error));
        return 1;
    }
    const bool haveLibreOffice = !test::findSoffice().isEmpty();
    struct Book {
        QString path;
        bool tracks;
        QString goalText;
        double goal;
    };
    QVector<Book> books;
    if (given.isEmpty()) {
        const QString courses = scratch.filePath("courses.xlsx");
        const QString tracks = scratch.filePath("tracks.xlsx");
        if (!buildCourses(courses) || !buildTracks(tracks)) {
            std::fprintf(stderr, "could not build the workbooks in %s\n", qPrintable(scratch.path()));
            return 1;
        }
        if (haveLibreOffice) {
            const QString xls = test::convertWithLibreOffice({courses}, QStringLiteral("xls:MS Excel 97"),
                                                             scratch.path(), &error)
                                    .value(0);
            if (xls.isEmpty()) std::fprintf(stderr, "no .xls made (LibreOffice: %s)\n", qPrintable(error));
            else books.push_back({xls, false, QStringLiteral("3x"), 3.0});
        } else {
            std::printf("LibreOffice not installed: no .xls workbook, no comparison\n");
        }
        books.push_back({courses, false, QStringLiteral("2x"), 2.0});
        books.push_back({tracks, true, QStringLiteral("2x"), 2.0});
    } else {
        for (const auto& [p, tracks] : given) {
            const bool xls = p.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
            books.push_back({p, tracks, xls ? QStringLiteral("3x") : QStringLiteral("2x"), xls ? 3.0 : 2.0});
        }
    }

    try {
        db::Connection connection;
        connection.Open(data::connectionText());
        std::printf("database %s%s\n", qPrintable(data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"))),
                    scratchHome ? " (VELMORA_HOME not set: removed at exit)" : "");
        std::printf("medians of %d runs by turns\n", runs);
        QVector<Figures> figures;
        for (const Book& b : books) figures << measure(b.path, b.tracks, connection, runs);
        std::printf("%-16s %12s %14s %8s  %s\n", "workbook", "reader ms", "import ms", "ratio", "goal");
        for (int i = 0; i < books.size(); ++i) {
            const Book& b = books[i];
            const QString kind = QFileInfo(b.path).suffix() + (b.tracks ? QStringLiteral(" tracks") : QStringLiteral(" courses"));
            const double ratio = figures[i].importMs / figures[i].readerMs;
            std::printf("%-16s %12.1f %14.1f %7.2fx  within %s: %s\n", qPrintable(kind), figures[i].readerMs,
                        figures[i].importMs, ratio, qPrintable(b.goalText), ratio <= b.goal ? "met" : "NOT met");
        }
        if (haveLibreOffice && compare) {
            std::printf("LibreOffice headless, --convert-to csv of every sheet (median of 3 after a warm-up):\n");
            for (int i = 0; i < books.size(); ++i) {
                const double lo = libreOfficeCsvMs(books[i].path, scratch.filePath("csv"), 3);
                if (lo < 0) continue;
                std::printf("  %-26s LibreOffice %8.1f ms   whole import %8.1f ms   LibreOffice / import %.1fx\n",
                            qPrintable(QFileInfo(books[i].path).fileName()), lo, figures[i].importMs,
                            lo / figures[i].importMs);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
