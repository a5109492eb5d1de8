// bench_import [--runs N] [--first N] [--without-libreoffice] [--keep FOLDER] [[--tracks] WORKBOOK...]
//
// The whole import that the import window runs (read, check, replace T1 or
// masarat in one transaction, rebuild the section list), for each workbook:
//
//  - its time per 1,000 students, warm (the median of N runs in this
//    process, default 5) and the first import of a fresh process (the bench
//    started again for it, so that nothing of an earlier import is
//    warm: no reader waiting, no cache filled; the median of
//    --first runs, default 3). The fresh process opens the database, reads
//    the section list, starts the reader ahead, makes the heap ready and
//    waits in its event loop for a moment, as the program has done by the
//    time a person has chosen a file, before it imports. It then imports
//    again twice: with a reader started for that import (none waiting),
//    and, after a moment's idle, with the reader the program starts then.
//    What the first costs past the second is the process's own first-run
//    cost; the second past the third, the reader's start. Beside the times,
//    the processor time and page faults of the importing thread, which a
//    busy machine changes far less;
//  - the import through the reader process, as the program reads, against
//    the same import reading in this process, which the program never
//    does (its floor: no process started, no pipe). They run by turns, each
//    first in its turn, N times each, and so do the fresh processes (one
//    reading through the reader, then one reading in itself); medians and
//    ranges, so that a run slowed by other work on a busy machine does not
//    decide. Between two timed runs the event loop runs for 150 ms, as
//    the program's does while a person chooses the next file, and the
//    reader the program would start then is started. Goal: the import
//    through the reader within 1.2x of reading in the process;
//  - the workbook reader alone (open, then every used cell of every sheet),
//    against which the import is set: within 2x for .xlsx and tracks,
//    within 3x for .xls (its reader is the quickest, so the database's own
//    floor weighs more).
//
// Without workbooks it builds, in both formats (.xlsx with libxlsxwriter,
// the .xls from it through LibreOffice when it is installed): courses
// workbooks of 60 sheets x 100 students, 40 x 300, 200 x 30 and 400 x 30; a
// courses workbook of 99,000 students in one sheet (.xlsx only: an .xls
// sheet holds 65,536 rows); and a tracks workbook of 6,000 students in 60
// classes. With --keep they are built in FOLDER and left there (built again
// only when missing), to be given to the bench again or to a profiler.
// The import must be linear in its students whatever their sheets: goal,
// the 400-sheet workbook within 1.3x of the 40-sheet one per 1,000
// students.
//
// When LibreOffice is installed, the time a school would otherwise spend
// to get the same workbook's rows out with it (soffice --headless
// --convert-to csv, every sheet) is printed beside the import's, for the
// 60-sheet courses workbooks and the tracks .xlsx (and every workbook
// given): about a minute of the bench's few.
//
// The database is the program folder's (VELMORA_HOME; a temporary folder
// when it is not set).
#include "data/DataRoot.h"
#include "data/SectionList.h"
#include "platform/HeapPolicy.h"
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
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include <sys/resource.h>

using namespace velmora;

namespace {

const char* const FirstNames[] = {"أحمد", "بدر", "تركي", "ثامر", "جابر", "حمد", "خالد", "راشد", "زيد", "سعد"};
const char* const Families[] = {"الغامدي", "القحطاني", "العتيبي", "الشهري", "الزهراني", "الدوسري", "الحربي"};

QByteArray studentName(int i) {
    return QByteArray(FirstNames[i % 10]) + " " + FirstNames[(i / 10) % 10] + " " + FirstNames[(i / 100) % 10] + " " +
           Families[i % 7];
}

// A courses workbook as Noor exports it: on each sheet the title, course and
// section, the header row, `perSheet` students and the closing rows. With
// `marks` each student's row also holds the 17 mark columns D..T, as a
// school's sheet does; without, only the serial, name and record (so that
// 99,000 students stay within the reader's budget of cells).
bool buildCourses(const QString& path, int sheets, int perSheet, bool marks) {
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb) return false;
    int student = 0;
    for (int s = 1; s <= sheets; ++s) {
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
        for (int k = 0; k < perSheet; ++k, ++student) {
            const lxw_row_t row = lxw_row_t(19 + k);
            worksheet_write_number(ws, row, 0, k + 1, nullptr);
            worksheet_write_string(ws, row, 21, studentName(student).constData(), nullptr);
            worksheet_write_number(ws, row, 22, 1100000000.0 + student, nullptr);
            if (marks)
                for (int c = 3; c < 20; ++c) worksheet_write_number(ws, row, lxw_col_t(c), (k + c) % 20, nullptr);
        }
        worksheet_write_string(ws, lxw_row_t(19 + perSheet), 2, "المجموع", nullptr);
        worksheet_write_string(ws, lxw_row_t(20 + perSheet), 5, "اسم المعلم محمد بن علي", nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool buildTracks(const QString& path, int students, int classes) {
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb) return false;
    workbook_add_worksheet(wb, "Sheet1");
    workbook_add_worksheet(wb, "Sheet2");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet3");
    for (int i = 0; i < students; ++i) {
        const lxw_row_t row = lxw_row_t(4 + i);
        worksheet_write_number(ws, row, 1, i + 1, nullptr);
        worksheet_write_number(ws, row, 2, 1200000000.0 + i, nullptr);
        const QByteArray parts[4] = {FirstNames[i % 10], FirstNames[(i / 10) % 10], FirstNames[(i / 100) % 10],
                                     Families[i % 7]};
        for (int p = 0; p < 4; ++p) worksheet_write_string(ws, row, lxw_col_t(3 + p), parts[p].constData(), nullptr);
        worksheet_write_string(ws, row, 7, "نشط", nullptr);
        worksheet_write_string(ws, row, 8, i % 2 ? "الأول الثانوي" : "الثاني الثانوي", nullptr);
        worksheet_write_number(ws, row, 9, (i % classes) / 2 + 1, nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// "least-most"
QString range(const QVector<double>& v, double scale = 1) {
    if (v.isEmpty()) return QStringLiteral("-");
    const auto [least, most] = std::minmax_element(v.begin(), v.end());
    return QStringLiteral("%1-%2").arg(*least * scale, 0, 'f', 1).arg(*most * scale, 0, 'f', 1);
}

// Reading in this process, or (false) through the reader as the program reads.
void readHere(bool here) {
    if (here) workbook::detail::setReadHere(workbook::detail::readXls, workbook::detail::readXlsx);
    else workbook::detail::setReadHere(nullptr, nullptr);
}

// The two ways, each first in its turn: the i-th time `a` then `b` when i
// is even, `b` then `a` when it is odd, so that neither always runs on what
// the other left warm.
void byTurns(int i, const std::function<void()>& a, const std::function<void()>& b) {
    if (i % 2) {
        b();
        a();
    } else {
        a();
        b();
    }
}

// The program between two imports: a person chooses the next file while
// its event loop runs, and the reader for the next workbook starts then
// (after each import, as the program starts it; here after the reader
// alone too).
void idle() {
    workbook::WorkbookReader::startReaderAhead();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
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

// The whole import, as the import window runs it; throws when the workbook
// is not imported.
students::ImportOutcome importOnce(const QString& path, bool tracks, db::Connection& connection) {
    const students::ImportOutcome outcome =
        tracks ? students::TracksImport::run(path, connection) : students::CoursesImport::run(path, connection);
    if (!outcome.imported())
        throw std::runtime_error((QFileInfo(path).fileName() + QStringLiteral(": import ") +
                                  (outcome.kind == students::ImportOutcome::Kind::Rejected
                                       ? QStringLiteral("rejected")
                                       : QStringLiteral("failed: ") + outcome.error))
                                     .toStdString());
    data::buildSectionEntries(connection, /*skipDash=*/false);
    return outcome;
}

// A fresh process of this bench for its first imports (see runFirstImport).
QString selfProgram;

// One import in a fresh process: its time, and the processor time and
// page faults of the thread that ran it (which a busy machine changes far
// less than it changes the time).
struct Costed {
    double ms = 0, cpuMs = 0, faults = 0;
};

// What a fresh process took: its first import, then the same import again
// with a reader started for it (none waiting), then again with the reader
// started ahead as the program keeps one. Reading in the process, the
// second and third are the same import again.
struct Fresh {
    Costed first, freshReader, spareReader;
};

// The imports of a fresh process, through the reader or (here) reading in
// that process. Throws when they fail.
Fresh importsOfFreshProcess(const QString& path, bool tracks, bool here) {
    QStringList args{QStringLiteral("--first-import"), path};
    if (tracks) args << QStringLiteral("--tracks");
    if (here) args << QStringLiteral("--here");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(selfProgram, args);
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("the fresh process for " + name + " failed");
    const QStringList words = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (words.size() != 9) throw std::runtime_error("the fresh process for " + name + " printed no times");
    double v[9];
    for (int i = 0; i < 9; ++i) {
        bool ok = false;
        v[i] = words[i].toDouble(&ok);
        if (!ok) throw std::runtime_error("the fresh process for " + name + " printed no times");
    }
    return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}};
}

// The import, timed, with the processor time and page faults of this thread.
Costed costed(const std::function<void()>& run) {
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    Costed c;
    c.ms = msOf(run);
    getrusage(RUSAGE_THREAD, &after);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    c.cpuMs = ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
    c.faults = double(after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt);
    return c;
}

// In the fresh process: open the database and read the section list, as
// the program does at its start, start the reader ahead as the program
// does once its window shows, let the event loop run for a moment (while
// a person chooses the file), then time the first import; then the
// same import with the reader waiting for it ended first, so that one is
// started for it, and once more, after a moment's idle, with the reader
// started then (reading in the process, the first alone). Prints, for
// each, its time, processor time and page faults.
int runFirstImport(const QString& path, bool tracks, bool here) {
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "program folder: %s\n", qPrintable(error));
        return 1;
    }
    int rc = 1;
    db::Connection connection;
    try {
        connection.Open(data::connectionText());
        // The section list, as the main window fills it at its start.
        data::buildSectionEntries(connection);
        readHere(here);
        // The reader started ahead and the heap made ready, as the program
        // does once its window shows.
        if (!here) workbook::WorkbookReader::startReaderAhead();
        heap::readyHeap(heap::WorkbookBytes);
        QTimer::singleShot(300, [&] {
            try {
                const auto import = [&] { importOnce(path, tracks, connection); };
                const Costed first = costed(import);
                Costed freshReader, spareReader;
                if (!here) {
                    // Setting the command ends the reader waiting.
                    workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
                    freshReader = costed(import);
                    idle();
                    spareReader = costed(import);
                }
                for (const Costed& c : {first, freshReader, spareReader})
                    std::printf("%.3f %.3f %.0f ", c.ms, c.cpuMs, c.faults);
                std::printf("\n");
                rc = 0;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    readHere(false);
    return rc;
}

struct Book {
    QString path;
    bool tracks = false;
    bool libreOffice = false; // set beside LibreOffice's csv conversion
};

struct Figures {
    int students = 0;
    double readerMs = 0;         // the reader alone
    double wholeMs = 0;          // warm, through the reader
    double hereMs = 0;           // warm, reading in the process
    double firstMs = 0;          // first of a fresh process, through the reader
    double firstHereMs = 0;      // first of a fresh process, reading in it
    QVector<double> whole, here, first, firstHere, reader;
    // In the fresh processes again: the reader started for the import, or
    // waiting for it.
    QVector<double> freshReader, spareReader;
    // Processor time and page faults of the importing thread in the fresh
    // processes: first, again with a reader started for it, with one ahead.
    QVector<double> cpu[3], faults[3];
};

// Fresh processes, then the warm runs, each two ways by turns; medians.
Figures measure(const Book& book, db::Connection& connection, int runs, int firsts) {
    Figures f;
    // The fresh processes first, while this process has not read the
    // workbook either (the file itself is in the page cache after they are
    // built, as a file just saved or copied is).
    for (int i = 0; i < firsts; ++i) {
        const auto throughReader = [&] {
            const Fresh fresh = importsOfFreshProcess(book.path, book.tracks, false);
            f.first << fresh.first.ms;
            f.freshReader << fresh.freshReader.ms;
            f.spareReader << fresh.spareReader.ms;
            int k = 0;
            for (const Costed& c : {fresh.first, fresh.freshReader, fresh.spareReader}) {
                f.cpu[k] << c.cpuMs;
                f.faults[k++] << c.faults;
            }
        };
        const auto inProcess = [&] { f.firstHere << importsOfFreshProcess(book.path, book.tracks, true).first.ms; };
        byTurns(i, throughReader, inProcess);
    }
    qint64 cells = 0;
    students::ImportOutcome outcome;
    const auto import = [&] { outcome = importOnce(book.path, book.tracks, connection); };
    // One warm-up of each: the first run loads what every later run finds
    // ready (a reader waiting, the collator, the converters).
    readEveryCell(book.path);
    import();
    readHere(true);
    import();
    readHere(false);
    for (int i = 0; i < runs; ++i) {
        const auto throughReader = [&] {
            idle();
            f.whole << msOf(import);
        };
        const auto inProcess = [&] {
            idle();
            readHere(true);
            f.here << msOf(import);
            readHere(false);
        };
        byTurns(i, throughReader, inProcess);
        idle();
        f.reader << msOf([&] { cells = readEveryCell(book.path); });
    }
    f.students = outcome.students;
    f.readerMs = median(f.reader);
    f.wholeMs = median(f.whole);
    f.hereMs = median(f.here);
    f.firstMs = median(f.first);
    f.firstHereMs = median(f.firstHere);

    const double per = 1000.0 / std::max(1, f.students);
    std::printf("%s: %d %s, %d students, %lld cells\n", qPrintable(QFileInfo(book.path).fileName()), outcome.sections,
                book.tracks ? "classes" : "sections (sheets)", outcome.students, cells);
    std::printf("  per 1,000 students: warm %.1f ms (range %s), first of a fresh process %.1f ms (range %s)\n",
                f.wholeMs * per, qPrintable(range(f.whole, per)), f.firstMs * per, qPrintable(range(f.first, per)));
    const double ratio = f.wholeMs / f.hereMs;
    std::printf("  warm: reader process %.1f ms, in process %.1f ms (ranges %s, %s ms), %.2fx, goal within 1.2x: %s\n",
                f.wholeMs, f.hereMs, qPrintable(range(f.whole)), qPrintable(range(f.here)), ratio,
                ratio <= 1.2 ? "met" : "NOT met");
    if (firsts > 0) {
        const double firstRatio = f.firstMs / f.firstHereMs;
        std::printf("  first of a fresh process: reader process %.1f ms, in process %.1f ms (ranges %s, %s ms), "
                    "%.2fx; %.1f ms more than warm through the reader\n",
                    f.firstMs, f.firstHereMs, qPrintable(range(f.first)), qPrintable(range(f.firstHere)), firstRatio,
                    f.firstMs - f.wholeMs);
        std::printf("  in that process again: a reader started for it %.1f ms, one started ahead %.1f ms (ranges %s, "
                    "%s ms)\n",
                    median(f.freshReader), median(f.spareReader), qPrintable(range(f.freshReader)),
                    qPrintable(range(f.spareReader)));
        std::printf("  the importing thread there, processor time and page faults: first %.1f ms, %.0f; again, a "
                    "reader started for it %.1f ms, %.0f; one started ahead %.1f ms, %.0f\n",
                    median(f.cpu[0]), median(f.faults[0]), median(f.cpu[1]), median(f.faults[1]), median(f.cpu[2]),
                    median(f.faults[2]));
    }
    std::printf("  the reader alone: %.1f ms (range %s ms)\n", f.readerMs, qPrintable(range(f.reader)));
    std::fflush(stdout);
    return f;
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

// The bench's own workbooks, built in `folder`.
bool buildBooks(const QString& folder, bool haveLibreOffice, QVector<Book>* books) {
    struct Courses {
        int sheets, perSheet;
        bool marks, xls, libreOffice;
    };
    const Courses courses[] = {
        {60, 100, true, true, true},    {40, 300, true, true, false}, {200, 30, true, true, false},
        {400, 30, true, true, false},   {1, 99000, false, false, false},
    };
    QStringList toXls;
    QVector<Book> xlsx;
    for (const Courses& c : courses) {
        const QString path = QDir(folder).filePath(QStringLiteral("courses-%1x%2.xlsx").arg(c.sheets).arg(c.perSheet));
        if (!QFileInfo::exists(path) && !buildCourses(path, c.sheets, c.perSheet, c.marks)) return false;
        xlsx.push_back({path, false, c.libreOffice});
        if (c.xls) toXls << path;
    }
    const QString tracks = QDir(folder).filePath(QStringLiteral("tracks-6000.xlsx"));
    if (!QFileInfo::exists(tracks) && !buildTracks(tracks, 6000, 60)) return false;
    xlsx.push_back({tracks, true, true});
    toXls << tracks;

    QStringList xls;
    QStringList missing;
    for (const QString& path : toXls) {
        const QString made = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                             QStringLiteral(".xls");
        xls << made;
        if (!QFileInfo::exists(made)) missing << path;
    }
    if (haveLibreOffice) {
        QString error;
        if (!missing.isEmpty() &&
            test::convertWithLibreOffice(missing, QStringLiteral("xls:MS Excel 97"), folder, &error, 600000)
                .contains(QString()))
            std::fprintf(stderr, "not every .xls made (LibreOffice: %s)\n", qPrintable(error));
    } else {
        std::printf("LibreOffice not installed: no .xls workbooks, no comparison\n");
    }
    // Each .xls beside its .xlsx.
    for (const Book& b : xlsx) {
        const int i = toXls.indexOf(b.path);
        // LibreOffice beside the courses .xls, not the tracks .xls (a minute saved).
        if (i >= 0 && QFileInfo::exists(xls[i])) books->push_back({xls[i], b.tracks, b.libreOffice && !b.tracks});
        books->push_back(b);
    }
    return true;
}

// The per-1,000-students times of the 400-sheet and 40-sheet courses
// workbooks of each format, set against each other.
void sheetsAgainstStudents(const QVector<Book>& books, const QVector<Figures>& figures) {
    for (const QString& suffix : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
        int many = -1, few = -1;
        for (int i = 0; i < books.size(); ++i) {
            const QString name = QFileInfo(books[i].path).fileName();
            if (name == QStringLiteral("courses-400x30.") + suffix) many = i;
            if (name == QStringLiteral("courses-40x300.") + suffix) few = i;
        }
        if (many < 0 || few < 0) continue;
        const auto per = [&](int i, double ms) { return ms * 1000.0 / std::max(1, figures[i].students); };
        const double warm = per(many, figures[many].wholeMs) / per(few, figures[few].wholeMs);
        std::printf("400 x 30 against 40 x 300 (.%s), per 1,000 students: warm %.1f / %.1f ms = %.2fx, "
                    "goal within 1.3x: %s",
                    qPrintable(suffix), per(many, figures[many].wholeMs), per(few, figures[few].wholeMs), warm,
                    warm <= 1.3 ? "met" : "NOT met");
        if (figures[many].firstMs > 0 && figures[few].firstMs > 0)
            std::printf("; first of a fresh process %.1f / %.1f ms = %.2fx", per(many, figures[many].firstMs),
                        per(few, figures[few].firstMs),
                        per(many, figures[many].firstMs) / per(few, figures[few].firstMs));
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
    selfProgram = QCoreApplication::applicationFilePath();
    int runs = 5;
    int firsts = 3;
    bool compare = true;
    QString keep;
    QList<Book> given;
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--first-import") && args.size() >= 2)
        return runFirstImport(args[1], args.contains(QStringLiteral("--tracks")), args.contains(QStringLiteral("--here")));
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--first") && i + 1 < args.size()) firsts = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--tracks") && i + 1 < args.size()) given.append({args[++i], true, true});
        else if (args[i] == QLatin1String("--without-libreoffice")) compare = false;
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) keep = args[++i];
        else if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: bench_import [--runs N] [--first N] [--without-libreoffice] "
                                 "[--keep FOLDER] [[--tracks] WORKBOOK...]\n");
            return 2;
        } else given.append({args[i], false, true});
    }

    QTemporaryDir scratch;
    const bool scratchHome = qEnvironmentVariableIsEmpty("VELMORA_HOME");
    // Set in the environment: the fresh processes use the same folder.
    if (scratchHome) qputenv("VELMORA_HOME", scratch.filePath("home").toUtf8());
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "program folder: %s\n", qPrintable(error));
        return 1;
    }
    const bool haveLibreOffice = !test::findSoffice().isEmpty();
    QVector<Book> books;
    if (given.isEmpty()) {
        const QString folder = keep.isEmpty() ? scratch.path() : QDir(keep).absolutePath();
        if (!QDir().mkpath(folder) || !buildBooks(folder, haveLibreOffice, &books)) {
            std::fprintf(stderr, "could not build the workbooks in %s\n", qPrintable(folder));
            return 1;
        }
    } else {
        books = QVector<Book>(given.begin(), given.end());
    }

    try {
        db::Connection connection;
        connection.Open(data::connectionText());
        std::printf("database %s%s\n", qPrintable(data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"))),
                    scratchHome ? " (VELMORA_HOME not set: removed at exit)" : "");
        std::printf("warm: medians of %d runs by turns; first of a fresh process: medians of %d by turns\n", runs,
                    firsts);
        std::fflush(stdout);
        QVector<Figures> figures;
        for (const Book& b : books) figures << measure(b, connection, runs, firsts);

        std::printf("\n%-22s %8s %10s %10s %9s %10s %10s %7s %10s %7s\n", "workbook", "students", "first ms",
                    "warm ms", "ms/1000", "in proc.", "1st here", "ratio", "reader ms", "import");
        for (int i = 0; i < books.size(); ++i) {
            const Book& b = books[i];
            const Figures& f = figures[i];
            const bool xls = b.path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
            const double goal = xls && !b.tracks ? 3.0 : 2.0;
            const double ratio = f.wholeMs / f.hereMs;
            const double ofReader = f.wholeMs / f.readerMs;
            std::printf("%-22s %8d %10.1f %10.1f %9.1f %10.1f %10.1f %6.2fx %10.1f %6.2fx  reader process within "
                        "1.2x: %s; import within %.0fx the reader: %s\n",
                        qPrintable(QFileInfo(b.path).fileName()), f.students, f.firstMs, f.wholeMs,
                        f.wholeMs * 1000.0 / std::max(1, f.students), f.hereMs, f.firstHereMs, ratio, f.readerMs,
                        ofReader, ratio <= 1.2 ? "met" : "NOT met", goal, ofReader <= goal ? "met" : "NOT met");
        }
        sheetsAgainstStudents(books, figures);
        if (haveLibreOffice && compare) {
            std::printf("LibreOffice headless, --convert-to csv of every sheet (median of 3 after a warm-up):\n");
            for (int i = 0; i < books.size(); ++i) {
                if (!books[i].libreOffice) continue;
                const double lo = libreOfficeCsvMs(books[i].path, scratch.filePath("csv"), 3);
                if (lo < 0) continue;
                std::printf("  %-26s LibreOffice %8.1f ms   whole import %8.1f ms   LibreOffice / import %.1fx\n",
                            qPrintable(QFileInfo(books[i].path).fileName()), lo, figures[i].wholeMs,
                            lo / figures[i].wholeMs);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
