// The courses and tracks imports without their windows: the whole resulting
// table for each fixture workbook, the rejections and failures that leave
// the stored lists as they were, and the rebuild of T1 from orig.
#include "ImportFixture.h"

#include "data/SectionList.h"
#include "platform/BidiText.h"
#include "platform/db/Collation.h"
#include "students/CoursesImport.h"
#include "students/OrigRebuild.h"
#include "students/TracksImport.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::students;
using velmora::test::fixture;
using Kind = ImportOutcome::Kind;

namespace {

// T1 after importing courses_ok: Sheet1 (names V, records W as numbers),
// Sheet2 (X/Y, records as text, teacher without the prefix), Sheet3 (Quran:
// T/U), Sheet4 (workshop: Q/U), Sheet5 (no students); Sheet6 has no name
// header and ends the scan, so Sheet7 is not read.
const QStringList CoursesOkT1 = {
    "1|أحمد محمد علي الغامدي|0|1100000001|0||الكيمياء 1|الشعبة 1",
    "2|خالد سعد ناصر القحطاني  |0|1100000002|0||الكيمياء 1|الشعبة 1",
    "3|سلمان فهد عبدالله العتيبي|0||0||الكيمياء 1|الشعبة 1",
    "0|أ.عبدالرحمن بن عبدالعزيز بن عبدالله بن محمد آل سعو|1|عدد الطلاب 3|0||الكيمياء 1|الشعبة 1",
    "1|أحمد محمد علي الغامدي|0|1100000001|0||الفيزياء 1|الشعبة 1",
    "2|خالد سعد ناصر القحطاني  |0|1100000002|0||الفيزياء 1|الشعبة 1",
    "0|عبدالله بن سالم الشهري|1|2|0||الفيزياء 1|الشعبة 1",
    "1|فيصل عمر حسن الزهراني|0|1100000010|0||القرآن الكريم وتفسيره 1|الشعبة 2 ",
    "2|ماجد علي سعيد الدوسري|0|1100000011|0||القرآن الكريم وتفسيره 1|الشعبة 2 ",
    "0|أ.يوسف إبراهيم المالكي|1||0||القرآن الكريم وتفسيره 1|الشعبة 2 ",
    "1|نواف بندر سعود الشمري|0|1100000020|0||الورشة المهنية|الشعبة 2 ",
    "0|أ.ناصر الحربي|1||0||الورشة المهنية|الشعبة 2 ",
    "0|أ.سامي|1|0|0||اللغة الإنجليزية 1| الشعبة 3",
};

// masarat after importing tracks_ok: rows in workbook order, numbered in
// name order within each class; the row where B is empty ends the list.
const QStringList TracksOkMasarat = {
    "04|يزيد خالد محمد العمري|1200000003|الأول الثانوي -1",
    "01|بندر سعد علي الحارثي|1200000001|الأول الثانوي -1",
    "03|عمر  ناصر السبيعي|1200000002|الأول الثانوي -1",
    "02|زياد فهد سالم القرني|1200000005|الثاني الثانوي -2",
    "01|أنس ماجد حمد البقمي|1200000004|الثاني الثانوي -2",
    "02|حسن علي حسين الأحمدي|1200000006|الأول الثانوي -1",
};

} // namespace

class CoursesImportTest : public test::ImportFixture {};

TEST_F(CoursesImportTest, EveryFormatOfTheSameWorkbookGivesTheSameTable) {
    for (const char* name : {"courses_ok.xls", "courses_ok.xlsx", "courses_ok_biff5.xls"}) {
        QStringList statuses;
        const ImportOutcome outcome =
            CoursesImport::run(fixture(name), conn(), [&](const QString& s) { statuses << s; });
        ASSERT_EQ(outcome.kind, Kind::Imported) << name << " " << outcome.error.toStdString();
        EXPECT_EQ(outcome.sheetLayouts, "19,v,w|19,x,y|19,t,u|19,q,u|19,g,n|");
        EXPECT_EQ(outcome.sections, 5);
        EXPECT_EQ(outcome.students, 8);
        EXPECT_EQ(t1(), CoursesOkT1) << name;
        EXPECT_EQ(masarat(), test::KeptMasarat);
        EXPECT_EQ(statuses.value(0), QStringLiteral(" تجهيز الشعبة 1 الكيمياء 1"));
        EXPECT_EQ(statuses.value(2), QStringLiteral("الشعبة 1 - الكيمياء 1] 2 خالد سعد ناصر القحطاني  ]"));
    }
    // The section list after the import: each section once, then the track classes, "-" kept.
    conn().Execute(data::InsertClassRowSql, data::ClassListRow{"01", "س", "1", "-"}.values());
    const QStringList entries = data::buildSectionEntries(conn(), /*skipDash=*/false);
    EXPECT_EQ(entries.size(), 5);
    EXPECT_TRUE(entries.contains(QStringLiteral("الشعبة 1")));
    EXPECT_TRUE(entries.contains(QStringLiteral("الشعبة 2 ")));
    EXPECT_TRUE(entries.contains(QStringLiteral(" الشعبة 3")));
    EXPECT_EQ(entries.mid(3), QStringList({"-", QStringLiteral("الأول الثانوي -9")}));
}

TEST_F(CoursesImportTest, ScanEndsWhereASheetIsMissing) {
    const ImportOutcome outcome = CoursesImport::run(fixture("courses_gap.xlsx"), conn());
    ASSERT_EQ(outcome.kind, Kind::Imported);
    EXPECT_EQ(outcome.sheetLayouts, "19,l,q|19,n,r|");
    EXPECT_EQ(t1(), QStringList({"1|بدر|0|11|0||الكيمياء 1|الشعبة 1", "0|أ.أ|1|x|0||الكيمياء 1|الشعبة 1",
                                 "1|تركي|0|12|0||الفيزياء 1|الشعبة 1", "0|أ.ب|1|y|0||الفيزياء 1|الشعبة 1"}));
    EXPECT_EQ(data::buildSectionEntries(conn(), /*skipDash=*/false),
              QStringList({QStringLiteral("الشعبة 1"), QStringLiteral("الأول الثانوي -9")}));
}

TEST_F(CoursesImportTest, RejectedOrFailingWorkbooksLeaveT1AsItWas) {
    velmora::test::ScopedHome scratch;
    const QString missing = scratch.file("missing.xls");
    struct Case {
        QString path;
        Kind kind;
        QString layouts;
        QString error; // start of the error text
    } cases[] = {
        {fixture("courses_rejected.xls"), Kind::Rejected, "NO Names", {}},
        {fixture("courses_rejected.xlsx"), Kind::Rejected, "NO Names", {}},
        {fixture("courses_noheader.xls"), Kind::Rejected, "", {}},     // title matches, no name header
        {fixture("tracks_ok.xls"), Kind::Rejected, "NO Names", {}},    // another kind of workbook
        {fixture("courses_ok_truncated.xls"), Kind::Failed, {}, QStringLiteral("ملف الإكسل تالف أو غير مكتمل")},
        {fixture("courses_ok_truncated.xlsx"), Kind::Failed, {}, QStringLiteral("ملف الإكسل تالف أو غير مكتمل")},
        {fixture("courses_ok_corrupted.xls"), Kind::Failed, {}, QStringLiteral("ملف الإكسل تالف أو غير مكتمل")},
        {fixture("not_a_workbook.xls"), Kind::Failed, {}, QStringLiteral("الملف ليس ملف إكسل")},
        {fixture("reader_cases.xlsx"), Kind::Failed, {}, QStringLiteral("لا توجد في ملف الإكسل ورقة باسم ") + velmora::isolated("Sheet1")},
        {missing, Kind::Failed, {}, QStringLiteral("الملف غير موجود")},
        {QString(), Kind::Failed, {}, QStringLiteral("لم يتم اختيار ملف")},
    };
    for (const Case& c : cases) {
        const ImportOutcome outcome = CoursesImport::run(c.path, conn());
        EXPECT_EQ(outcome.kind, c.kind) << c.path.toStdString();
        if (c.kind == Kind::Rejected) {
            EXPECT_EQ(outcome.sheetLayouts, c.layouts) << c.path.toStdString();
        }
        EXPECT_TRUE(outcome.error.startsWith(c.error)) << outcome.error.toStdString();
        EXPECT_EQ(t1(), test::KeptT1) << c.path.toStdString();
    }
    // Without its reader the program reads no workbook, says so in its own
    // words, and writes nothing: a test program has none beside it, though
    // the build's is at hand, and the program's own lookup finds no other.
    workbook::detail::setReaderCommand({});
    for (const char* name : {"courses_ok.xls", "courses_ok.xlsx"}) {
        const ImportOutcome outcome = CoursesImport::run(fixture(name), conn());
        EXPECT_EQ(outcome.kind, Kind::Failed);
        EXPECT_TRUE(outcome.error.contains(QStringLiteral("أعد تثبيت البرنامج"))) << outcome.error.toStdString();
        EXPECT_EQ(t1(), test::KeptT1);
    }
}

namespace {

// What a courses import run in a process of its own took: its peak memory
// (getrusage) is its own, and that of the process that read the workbook
// for it.
struct Measured {
    int kind = -1;
    int students = 0;
    long startKb = 0, peakKb = 0, readerPeakKb = 0;
    qint64 ms = 0;
    char error[512] = {};
};

// Its argument: the workbook, imported into the test's program folder.
const test::ChildJob ImportJob("courses-import", [](const QStringList& args) {
    Measured r;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly))
        r.startKb = statm.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
    db::Connection c;
    c.Open(data::connectionText());
    QElapsedTimer clock;
    clock.start();
    const ImportOutcome outcome = CoursesImport::run(args.value(0), c);
    r.ms = clock.elapsed();
    c.Close();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    r.peakKb = usage.ru_maxrss;
    // The reader that read it reaped (the import leaves it to be collected
    // later), so that its peak counts among this process's children.
    seams::resetAll();
    getrusage(RUSAGE_CHILDREN, &usage);
    r.readerPeakKb = usage.ru_maxrss;
    r.kind = int(outcome.kind);
    r.students = outcome.students;
    std::strncpy(r.error, outcome.error.toUtf8().constData(), sizeof r.error - 1);
    return test::answerOf(r);
});

Measured importInChild(const QString& path) { return test::inFreshProcess<Measured>("courses-import", {path}); }

void printMeasured(const QString& name, const Measured& m) {
    std::printf("%-20s %-9s %6lld ms, peak %6ld MB, grew %6ld MB, reading process %6ld MB\n", qPrintable(name),
                m.kind == int(Kind::Imported) ? "imported" : "refused", m.ms, m.peakKb / 1024,
                (m.peakKb - m.startKb) / 1024, m.readerPeakKb / 1024);
}

const QString TooLargeText = workbook::WorkbookError::make(workbook::WorkbookError::Kind::TooLarge).message();

} // namespace

// The reader's budget: a workbook past any of its bounds (long texts, one
// long shared text in many cells, many sheets, many cells), in either
// format, is refused with the one message and T1 stays as it was; one just
// within it is imported. The growth of the importing process past what it
// started with stays small for a refusal and within what leaves the program
// under 250 MB for the largest import; the reading process stays under
// 250 MB as well.
TEST_F(CoursesImportTest, WorkbooksPastTheBudgetAreRefusedInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine make memory bounds meaningless";
#endif
    for (const char* kind : {"texts", "shared", "sheets", "cells", "rows", "edge"}) {
        for (const char* ext : {".xls", ".xlsx"}) {
            const QString name = QString::fromLatin1(kind) + QString::fromLatin1(ext);
            SCOPED_TRACE(name.toStdString());
            const QString path = test::largeWorkbook(name);
            ASSERT_FALSE(path.isEmpty());
            const Measured m = importInChild(path);
            printMeasured(name, m);
            EXPECT_LT(m.peakKb, 250 * 1024);
            EXPECT_LT(m.readerPeakKb, 250 * 1024);
            if (QByteArray(kind) == "edge") {
                EXPECT_EQ(m.kind, int(Kind::Imported)) << m.error;
                EXPECT_EQ(m.students, 95000);
                EXPECT_LT(m.peakKb - m.startKb, 120 * 1024); // with the window and its record browser, under 250 MB
                continue;
            }
            EXPECT_EQ(m.kind, int(Kind::Failed));
            EXPECT_EQ(QString::fromUtf8(m.error), TooLargeText);
            EXPECT_LT(m.peakKb - m.startKb, 64 * 1024);
            EXPECT_EQ(t1(), test::KeptT1);
        }
    }
}

// XML that costs far more than its size (24 MB of it in a few kilobytes):
// nesting in a sheet and in workbook.xml, a DOCTYPE declaring entities, one
// long comment, CDATA section or processing instruction, a namespace
// declared at every level, millions of empty shared strings or empty cells.
// Each workbook bears a courses sheet's title, so that only the reader's
// bounds stand between it and the import. Each is refused with the one
// too-large message, T1 stays as it was, neither the importing process nor
// the reading one comes near 250 MB, and the refusal comes well within the
// reading's time limit.
TEST_F(CoursesImportTest, HostileXmlIsRefusedInBoundedMemoryAndTime) {
    for (const char* kind : {"nest_sheet", "nest_workbook", "doctype", "comment", "cdata", "pi", "namespaces",
                             "strings", "elements"}) {
        const QString name = QString::fromLatin1(kind) + QStringLiteral(".xlsx");
        SCOPED_TRACE(name.toStdString());
        const QString path = test::hostileWorkbook(name);
        ASSERT_FALSE(path.isEmpty());
        const Measured m = importInChild(path);
        printMeasured(name, m);
        EXPECT_EQ(m.kind, int(Kind::Failed));
        EXPECT_EQ(QString::fromUtf8(m.error), TooLargeText);
        EXPECT_EQ(t1(), test::KeptT1);
        EXPECT_LT(m.ms, 10000);
#if !defined(__SANITIZE_ADDRESS__) // its shadow memory and quarantine make memory bounds meaningless
        EXPECT_LT(m.peakKb - m.startKb, 64 * 1024);
        EXPECT_LT(m.readerPeakKb, 250 * 1024);
#endif
    }
}

// Beneath the counting the reader's own limits hold: with the budget
// lifted, the empty shared strings outgrow a reader's memory limit of 32 MB,
// and the workbook is refused as too large all the same.
TEST_F(CoursesImportTest, TheReadersMemoryLimitHoldsBeneathTheCounting) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine make memory limits meaningless";
#endif
    using workbook::WorkbookReader;
    constexpr qint64 Lifted = std::numeric_limits<qint64>::max() / 4;
    WorkbookReader::setBudget({Lifted, Lifted, Lifted, Lifted, Lifted, Lifted, Lifted, Lifted, Lifted});
    workbook::detail::setReaderLimits(32LL * 1024 * 1024, 10);
    const ImportOutcome outcome = CoursesImport::run(test::hostileWorkbook(QStringLiteral("strings.xlsx")), conn());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.error, TooLargeText);
    EXPECT_EQ(t1(), test::KeptT1);
}

// An import's work grows with its students, not with its sheets: taking
// the same 12,000 students from 400 sheets of 30 costs about the processor
// time that 40 sheets of 300 cost (a list grown sheet by sheet to its exact
// size copies every row read so far at each sheet, and made the 400 sheets
// ten times as slow). Both workbooks are read first; then the import's own
// work on each, by turns, three times: the least of each against a wide
// margin, in processor time rather than by the clock, so that neither a
// busy machine nor the heap's first growth decides.
TEST_F(CoursesImportTest, ManySheetsCostWhatFewDoWithTheSameStudents) {
    struct Book {
        int sheets;
        workbook::WorkbookReader reader;
        double leastMs = std::numeric_limits<double>::max();
    } books[2] = {{400, {}}, {40, {}}};
    for (Book& b : books) {
        const QString path = test::sheetsWorkbook(QStringLiteral("courses_%1x%2.xlsx").arg(b.sheets).arg(12000 / b.sheets));
        ASSERT_FALSE(path.isEmpty());
        b.reader.open(path);
    }
    for (int round = 0; round < 3; ++round) {
        for (Book& b : books) {
            timespec start{}, end{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
            const CoursesImport::Workbook book = CoursesImport::read(b.reader, {});
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
            EXPECT_EQ(book.sheets, b.sheets);
            EXPECT_EQ(book.students, 12000);
            EXPECT_EQ(book.rows.size(), 12000 + b.sheets); // each sheet's teacher row too
            b.leastMs = std::min(b.leastMs, (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6);
        }
    }
    std::printf("12,000 students: 400 sheets %.1f ms, 40 sheets %.1f ms of processor time\n", books[0].leastMs,
                books[1].leastMs);
    EXPECT_LT(books[0].leastMs, 2 * books[1].leastMs);
}

TEST_F(CoursesImportTest, FailureWhileWritingLeavesT1AsItWas) {
    // The database refuses the ninth row: nothing of the import stays.
    conn().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T1 WHEN NEW.d1 = 'ماجد علي سعيد الدوسري' "
                                  "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    // T1's indexes are made again after the rows: a failure keeps them too.
    const auto indexes = [&] {
        QStringList sql;
        const db::Recordset rs = conn().query(
            "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'T1' AND sql IS NOT NULL ORDER BY name");
        for (int i = 0; i < rs.recordCount(); ++i) sql << rs.valueAt(i, 0).toString();
        return sql;
    };
    const QStringList before = indexes();
    ASSERT_EQ(before.size(), 2);
    const ImportOutcome outcome = CoursesImport::run(fixture("courses_ok.xlsx"), conn());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_TRUE(outcome.error.startsWith(ImportTexts::StoreFailed));
    EXPECT_TRUE(outcome.error.contains("injected"));
    EXPECT_EQ(t1(), test::KeptT1);
    EXPECT_EQ(indexes(), before);
    conn().Execute(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_EQ(CoursesImport::run(fixture("courses_ok.xlsx"), conn()).kind, Kind::Imported);
    EXPECT_EQ(t1(), CoursesOkT1);
    EXPECT_EQ(indexes(), before);
}

// An import leaves the reader of the next workbook to start once the
// program is idle again: not beside its own work, and ready for the next.
TEST_F(CoursesImportTest, TheNextReaderStartsOnceTheProgramIsIdle) {
    ASSERT_EQ(CoursesImport::run(fixture("courses_ok.xlsx"), conn()).kind, Kind::Imported);
    EXPECT_EQ(test::readersWaiting(), QList<pid_t>());
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    while (test::readersWaiting().isEmpty() && clock.elapsed() < 5000) QThread::msleep(5);
    EXPECT_EQ(test::readersWaiting().size(), 1);
}

TEST(CoursesImportRules, TeacherNameAndRecordColumn) {
    EXPECT_EQ(CoursesImport::teacherName(QStringLiteral("اسم المعلم محمد")), QStringLiteral("أ.محمد"));
    EXPECT_EQ(CoursesImport::teacherName(QStringLiteral("المعلم: محمد")), QStringLiteral("المعلم: محمد"));
    EXPECT_EQ(CoursesImport::teacherName(QString(60, QChar(u'س'))).size(), 50);
    EXPECT_EQ(CoursesImport::recordColumnFor("x", QStringLiteral("الرياضيات")), "y");
    EXPECT_EQ(CoursesImport::recordColumnFor("q", QStringLiteral("الرياضيات")), "S");
    EXPECT_EQ(CoursesImport::recordColumnFor("t", QStringLiteral("تلاوة قرآن")), "u");
    EXPECT_EQ(CoursesImport::recordColumnFor("v", QStringLiteral("الورشة 2")), "u");
}

class TracksImportTest : public test::ImportFixture {};

TEST_F(TracksImportTest, EveryFormatOfTheSameWorkbookGivesTheSameTable) {
    for (const char* name : {"tracks_ok.xls", "tracks_ok.xlsx"}) {
        QStringList statuses;
        const ImportOutcome outcome =
            TracksImport::run(fixture(name), conn(), [&](const QString& s) { statuses << s; });
        ASSERT_EQ(outcome.kind, Kind::Imported) << name << " " << outcome.error.toStdString();
        EXPECT_EQ(outcome.sections, 2);
        EXPECT_EQ(outcome.students, 6);
        EXPECT_EQ(masarat(), TracksOkMasarat) << name;
        EXPECT_EQ(t1(), test::KeptT1);
        EXPECT_EQ(statuses, QStringList({
            QStringLiteral(" تجهيز  "),
            QStringLiteral("الأول الثانوي -1 - ] 1 يزيد خالد محمد العمري]"),
            QStringLiteral("الأول الثانوي -1 - ] 2 بندر سعد علي الحارثي]"),
            QStringLiteral("الأول الثانوي -1 - ] 3 عمر  ناصر السبيعي]"),
            QStringLiteral("الثاني الثانوي -2 - ] 1 زياد فهد سالم القرني]"),
            QStringLiteral("الثاني الثانوي -2 - ] 2 أنس ماجد حمد البقمي]"),
            QStringLiteral("الأول الثانوي -1 - ] 1 حسن علي حسين الأحمدي]"),
        }));
    }
}

TEST_F(TracksImportTest, CasesOfTheTracksWorkbook) {
    // D5 empty: rejected, masarat untouched.
    ImportOutcome outcome = TracksImport::run(fixture("tracks_rejected.xls"), conn());
    EXPECT_EQ(outcome.kind, Kind::Rejected);
    EXPECT_EQ(masarat(), test::KeptMasarat);
    // No Sheet3, or not a workbook: the error names what failed; masarat untouched.
    outcome = TracksImport::run(fixture("tracks_nosheet3.xlsx"), conn());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.error, QStringLiteral("لا توجد في ملف الإكسل ورقة باسم ") + velmora::isolated("Sheet3"));
    outcome = TracksImport::run(fixture("not_a_workbook.xls"), conn());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(masarat(), test::KeptMasarat);
    // A failing write keeps the old rows.
    conn().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON masarat WHEN NEW.d3 = '1200000004' "
                                  "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    outcome = TracksImport::run(fixture("tracks_ok.xlsx"), conn());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(masarat(), test::KeptMasarat);
    conn().Execute(QStringLiteral("DROP TRIGGER refuse"));
    // D5 filled but B5 empty: an empty list.
    outcome = TracksImport::run(fixture("tracks_b5empty.xlsx"), conn());
    EXPECT_EQ(outcome.kind, Kind::Imported);
    EXPECT_EQ(outcome.students, 0);
    EXPECT_EQ(masarat(), QStringList());
    EXPECT_EQ(t1(), test::KeptT1);
    EXPECT_EQ(data::buildSectionEntries(conn(), /*skipDash=*/false), QStringList({QStringLiteral("الشعبة 9")}));
}

TEST_F(TracksImportTest, NumbersPast99) {
    const ImportOutcome outcome = TracksImport::run(fixture("tracks_big.xlsx"), conn());
    ASSERT_EQ(outcome.kind, Kind::Imported);
    EXPECT_EQ(outcome.students, 105);
    EXPECT_EQ(outcome.sections, 2);
    const QStringList big = rows(QStringLiteral(
        "SELECT d0 FROM masarat WHERE d7 = 'الثاني الثانوي -3' ORDER BY CAST(d0 AS INTEGER)"));
    QStringList expected;
    for (int n = 1; n <= 103; ++n) expected << TracksImport::classNumber(n);
    EXPECT_EQ(big, expected);
    EXPECT_EQ(expected.mid(8, 3), QStringList({"09", "10", "11"}));
    EXPECT_EQ(expected.last(), "103");
    EXPECT_EQ(rows(QStringLiteral("SELECT d0, d1 FROM masarat WHERE d7 = 'الأول الثانوي -4' ORDER BY d0")),
              QStringList({"01|باسل علي سعد الغامدي", "02|ياسر علي سعد الغامدي"}));
    // Name order inside the big class: each number follows the one before in text order.
    const QStringList names = rows(QStringLiteral(
        "SELECT d1 FROM masarat WHERE d7 = 'الثاني الثانوي -3' ORDER BY CAST(d0 AS INTEGER)"));
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LE(db::compareArabic(names[i - 1], names[i]), 0) << names[i].toStdString();
}

TEST_F(TracksImportTest, ReadsRowsFiveTo50000AndNoFurther) {
    // B is filled down to row 50001; D5 holds the number 0, which is not
    // empty text. Row 50001 belongs to another class and is not read.
    const ImportOutcome outcome = TracksImport::run(fixture("tracks_full.xlsx"), conn());
    ASSERT_EQ(outcome.kind, Kind::Imported) << outcome.error.toStdString();
    EXPECT_EQ(outcome.students, 49996);
    EXPECT_EQ(outcome.sections, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT d7, COUNT(*), MAX(CAST(d0 AS INTEGER)) FROM masarat GROUP BY d7")),
              QStringList({QStringLiteral("الأول الثانوي -1|49996|49996")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT d1, d3 FROM masarat WHERE rowid = (SELECT MIN(rowid) FROM masarat)")),
              QStringList({QStringLiteral("0   |7")}));
}

class OrigRebuildTest : public test::ImportFixture {};

TEST_F(OrigRebuildTest, NumbersEachGradeAndClassInNameOrder) {
    struct Row { const char* d1; const char* d2; const char* d3; const char* d4; };
    const Row origRows[] = {
        {"سعد", "الصف الأول", "2", "12"},
        {"أحمد", "الصف الأول", "1", "11"},
        {"", "الصف الأول", "1", "10"},        // no name: numbered, not copied, class not taken
        {"خالد", "الصف الأول", "1", "13"},
        {"بدر", "الصف الثاني", "2", "21"},    // same class number, next grade: starts at 1
        {"تركي", "الصف الثاني", "2", "22"},
    };
    for (const Row& r : origRows)
        conn().Execute(QStringLiteral("INSERT INTO orig (d0, d1, d2, d3, d4) VALUES ('x', ?, ?, ?, ?)"),
                       {QString::fromUtf8(r.d1), QString::fromUtf8(r.d2), QString::fromUtf8(r.d3), QString::fromUtf8(r.d4)});
    QStringList statuses;
    EXPECT_EQ(OrigRebuild::run(conn(), [&](const QString& s) { statuses << s; }), 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT d0, d1, d2, d3 FROM orig ORDER BY rowid")),
              QStringList({"1|سعد|الصف الأول|2", "1|أحمد|الصف الأول|1", "1||الصف الأول|1", "2|خالد|الصف الأول|1",
                           "1|بدر|الصف الثاني|2", "2|تركي|الصف الثاني|2"}));
    EXPECT_EQ(t1(), QStringList({"1|أحمد|الصف الأول|1|11|<null>|<null>|<null>",
                                 "2|خالد|الصف الأول|1|13|<null>|<null>|<null>",
                                 "1|سعد|الصف الأول|2|12|<null>|<null>|<null>",
                                 "1|بدر|الصف الثاني|2|21|<null>|<null>|<null>",
                                 "2|تركي|الصف الثاني|2|22|<null>|<null>|<null>"}));
    EXPECT_EQ(statuses.mid(0, 2), QStringList({OrigRebuild::ClearingStatus, OrigRebuild::ReorderingStatus}));
    EXPECT_EQ(statuses.last(), QStringLiteral("تركي"));
}

// A database damaged inside a table page (its schema still reads) is not
// written to: the import fails with the damaged-file message and the file
// stays byte for byte as it was.
TEST_F(CoursesImportTest, DamagedTablePageIsNotWrittenTo) {
    {
        db::Transaction tx(conn());
        for (int i = 0; i < 300; ++i)
            conn().Execute(data::InsertCourseRowSql,
                           data::CourseListRow::student("1", QString(200, QChar(0x0627)), "9", "مادة", "الشعبة 8").values());
        tx.commit();
    }
    conn().Close();
    const QString path = data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"));
    QByteArray bytes = test::readFile(path);
    const int page = int(bytes.size() / 4096) - 2;
    for (int i = page * 4096 + 8; i < (page + 1) * 4096; ++i) bytes[i] = char((i * 37) & 0xff);
    test::writeFile(path, bytes);

    db::Connection importConnection;
    const ImportOutcome outcome = CoursesImport::run(fixture("courses_ok.xlsx"), [&]() -> db::Connection& {
        importConnection.Open(data::connectionText());
        return importConnection;
    });
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("ملف قاعدة البيانات تالف"))) << outcome.error.toStdString();
    EXPECT_EQ(test::readFile(path), bytes);
}
