// The workbook reader against the committed fixtures: the same sheets saved
// as Excel 97-2003, Excel 5.0/95 and .xlsx give the same cell texts; the
// .xlsx parts openpyxl never writes; damaged files give errors.
#include "platform/BidiText.h"
#include "platform/reader/Reading.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace velmora::workbook;
using velmora::test::fixture;
using Kind = WorkbookError::Kind;

namespace {

Kind errorKind(const std::function<void()>& f) {
    try {
        f();
    } catch (const WorkbookError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e.kind();
    }
    ADD_FAILURE() << "no WorkbookError";
    return Kind::NotOpen;
}

// What a workbook gives: its error, or each sheet's name and every cell of
// it (or the sheet's error).
QStringList contentsOf(const QString& path) {
    QStringList out;
    try {
        WorkbookReader r;
        r.open(path);
        for (const QString& sheet : r.sheetNames()) {
            out << sheet;
            try {
                r.selectSheet(sheet);
            } catch (const WorkbookError& e) {
                out << QStringLiteral("sheet error %1").arg(int(e.kind()));
                continue;
            }
            for (int row = 1; row <= r.rowCount(); ++row)
                for (int col = 1; col <= r.columnCount(); ++col) out << r.cell(row, col);
        }
    } catch (const WorkbookError& e) {
        out << QStringLiteral("error %1").arg(int(e.kind()));
    }
    return out;
}

} // namespace

class SameCellsInEveryFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(SameCellsInEveryFormat, ReadsCoursesWorkbook) {
    WorkbookReader r;
    r.open(fixture(GetParam()));
    EXPECT_EQ(r.sheetNames(), QStringList({"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5", "Sheet6", "Sheet7"}));
    EXPECT_TRUE(r.hasSheet("sheet3"));
    EXPECT_FALSE(r.hasSheet("Sheet8"));

    r.selectSheet("Sheet1");
    EXPECT_EQ(r.activeSheet(), "Sheet1");
    struct Case { const char* address; QString text; } cases[] = {
        {"I17", QStringLiteral("كشف رصد درجات_مقررات")},
        {"C8", QStringLiteral("الكيمياء 1")},
        {"v20", QStringLiteral("أحمد محمد علي الغامدي")},              // column letters in lower case
        {"V21", QStringLiteral("خالد سعد ناصر القحطاني  ")},           // trailing blanks kept
        {"W20", QStringLiteral("1100000001")},                          // a number: digits, no ".0"
        {"A20", QStringLiteral("1")},                                   // a small integer
        {"W22", QString()},                                             // empty cell inside the range
        {"B5", QString()},
        {"ZZ20", QString()},                                            // past the used columns
        {"V900", QString()},                                            // past the used rows
        {"20V", QString()},                                             // not an address
    };
    for (const Case& c : cases) EXPECT_EQ(r.cell(QString::fromLatin1(c.address)), c.text) << c.address;
    EXPECT_EQ(r.cell("w", 21), "1100000002");
    EXPECT_EQ(r.cell(24, 6), QStringLiteral("اسم المعلم عبدالرحمن بن عبدالعزيز بن عبدالله بن محمد آل سعود الحربي"));
    EXPECT_EQ(r.rowCount(), 24);
    EXPECT_EQ(r.columnCount(), 25);

    r.selectSheet("Sheet2");
    EXPECT_EQ(r.cell("Y20"), "1100000001"); // the same number stored as text
    EXPECT_EQ(r.cell("C12"), QStringLiteral("الشعبة 1"));
    r.selectSheet("Sheet5");
    EXPECT_EQ(r.cell("C12"), QStringLiteral(" الشعبة 3")); // leading blank kept
    EXPECT_EQ(r.cell("C20"), "0");
}

INSTANTIATE_TEST_SUITE_P(Formats, SameCellsInEveryFormat,
                         ::testing::Values("courses_ok.xls", "courses_ok.xlsx", "courses_ok_biff5.xls"));

// Read by the reader, as the program reads, and in this process, as the
// fuzz target reads: the same cells.
TEST(WorkbookReader, ReadsXlsxPartsThatOpenpyxlNeverWrites) {
    for (const bool here : {false, true}) {
        SCOPED_TRACE(here ? "read here" : "read by the reader");
        if (here) detail::setReadHere(nullptr, detail::readXlsx);
        WorkbookReader r;
        r.open(fixture("reader_cases.xlsx"));
        detail::setReadHere(nullptr, nullptr);
        EXPECT_EQ(r.format(), WorkbookReader::Format::Xlsx);
        EXPECT_EQ(r.sheetNames(), QStringList({QStringLiteral("بيانات"), "Sheet2"}));
        r.selectSheet(QStringLiteral("بيانات"));
        const std::pair<const char*, QString> cases[] = {
            {"A1", QStringLiteral("  نص مشترك  ")}, // shared string, blanks kept
            {"B1", QStringLiteral("غني ومتعدد")},   // rich-text runs joined, phonetic run left out
            {"C1", QString()},                       // an empty shared string
            {"A2", QStringLiteral("مضمن ")},        // inline string
            {"B2", "1100000001"},
            {"C2", "12"},                            // stored as 12.0
            {"D2", "2.5"},
            {"E2", "True"},
            {"F2", "#N/A"},
            {"G2", "2"},                             // formula: its cached value
            {"H2", "ab"},
            {"I2", QString()},                       // styled cell without a value
            {"J2", "-7"},
            {"K2", "1E+20"},
            {"L2", "0.1"},
            {"A3", "31"},                            // row and cells without "r"
            {"B3", QStringLiteral("جزءان")},
            {"AA10", QStringLiteral("بعيد")},
        };
        for (const auto& c : cases) EXPECT_EQ(r.cell(QString::fromLatin1(c.first)), c.second) << c.first;
        EXPECT_EQ(r.rowCount(), 10);
        EXPECT_EQ(r.columnCount(), 27);

        r.selectSheet("sheet2"); // name without regard to case; target given as an absolute part name
        EXPECT_EQ(r.activeSheet(), "Sheet2");
        EXPECT_EQ(r.cell("D5"), QStringLiteral("ثانية"));
        EXPECT_EQ(r.cell("A1"), QString());
    }
}

TEST(WorkbookReader, ReportsFilesItCannotRead) {
    velmora::test::ScopedHome home;
    const QString cut = home.file("cut.xls");
    velmora::test::writeFile(cut, velmora::test::readFile(fixture("courses_ok.xls")).left(600));
    const QString empty = home.file("empty.xlsx");
    velmora::test::writeFile(empty, QByteArray());
    const QString zipOnly = home.file("other.xlsx"); // a zip that is no workbook
    velmora::test::writeFile(zipOnly, QByteArray::fromHex(
        "504b0506000000000000000000000000000000000000")); // empty zip: only the end record
    const QString zipped = home.file("zipped.xlsx");
    velmora::test::writeFile(zipped, velmora::test::readFile(fixture("reader_cases.xlsx")));

    const std::pair<QString, Kind> cases[] = {
        {home.file("missing.xls"), Kind::NotFound},
        {home.path(), Kind::NotAFile},                         // a folder
        {fixture("not_a_workbook.xls"), Kind::NotAWorkbook},
        {empty, Kind::NotAWorkbook},
        {fixture("courses_ok_truncated.xls"), Kind::Damaged},
        {fixture("courses_ok_truncated.xlsx"), Kind::Damaged},
        {fixture("courses_ok_corrupted.xls"), Kind::Damaged}, // makes FreeXL itself crash
        {cut, Kind::Damaged},
    };
    for (const auto& c : cases) {
        WorkbookReader r;
        EXPECT_EQ(errorKind([&] { r.open(c.first); }), c.second) << qPrintable(c.first);
        EXPECT_FALSE(r.isOpen());
    }
    WorkbookReader r;
    EXPECT_NE(errorKind([&] { r.open(zipOnly); }), Kind::NotOpen);
}

TEST(WorkbookReader, DamagedSheetAndMissingSheetLeaveTheRestReadable) {
    WorkbookReader r;
    r.open(fixture("damaged_sheet_xml.xlsx"));
    EXPECT_EQ(errorKind([&] { r.cell("A1"); }), Kind::NotOpen);      // no sheet selected yet
    EXPECT_EQ(errorKind([&] { r.selectSheet(QStringLiteral("بيانات")); }), Kind::Damaged);
    EXPECT_EQ(r.activeSheet(), QString());
    EXPECT_EQ(errorKind([&] { r.selectSheet("Sheet3"); }), Kind::NoSuchSheet);
    r.selectSheet("Sheet2");
    EXPECT_EQ(r.cell("D5"), QStringLiteral("ثانية"));
}

TEST(WorkbookReader, DamagedBytesNeverCrash) {
    // Bytes overwritten at random in both formats: each file either opens
    // and reads or gives a WorkbookError.
    velmora::test::ScopedHome home;
    QRandomGenerator random(20240611);
    for (const char* name : {"courses_ok.xls", "courses_ok.xlsx", "courses_ok_biff5.xls"}) {
        const QByteArray original = velmora::test::readFile(fixture(name));
        for (int round = 0; round < 40; ++round) {
            QByteArray bytes = original;
            for (int k = 0; k < 8; ++k)
                bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
            const QString path = home.file(QStringLiteral("f%1.bin").arg(round));
            velmora::test::writeFile(path, bytes);
            WorkbookReader r;
            try {
                r.open(path);
                for (const QString& sheet : r.sheetNames()) {
                    r.selectSheet(sheet);
                    for (int row = 1; row <= r.rowCount(); ++row)
                        for (int col = 1; col <= r.columnCount(); ++col) r.cell(row, col);
                }
            } catch (const WorkbookError&) {
            }
        }
    }
}

// The reader reads an .xls from memory (mapped) when it is within a
// quarter of the reader's memory, otherwise through its descriptor: every
// .xls fixture, sound, damaged or cut short, gives the same sheets and
// cells, or the same error, both ways.
TEST(XlsReader, MappedOrThroughItsDescriptorReadsTheSame) {
    const QStringList names = QDir(velmora::test::fixturesDir()).entryList({QStringLiteral("*.xls")}, QDir::Files);
    ASSERT_GE(names.size(), 10);
    int large = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        detail::setReaderLimits(160LL * 1024 * 1024, 10);
        const std::string mapped = contentsOf(fixture(name)).join(u'|').toStdString();
        // Only files of up to 8 KB are mapped within this.
        detail::setReaderLimits(32 * 1024, 10);
        EXPECT_EQ(contentsOf(fixture(name)).join(u'|').toStdString(), mapped);
        if (QFileInfo(fixture(name)).size() > 8 * 1024) ++large;
    }
    EXPECT_GE(large, 4);
}

TEST(WorkbookReader, RefusesSheetsBeyondItsMemoryLimit) {
    WorkbookReader::Budget small;
    small.sheetCells = 10;
    WorkbookReader::setBudget(small);
    for (const char* name : {"courses_ok.xls", "courses_ok.xlsx"}) {
        WorkbookReader r;
        r.open(fixture(name));
        EXPECT_EQ(errorKind([&] { r.selectSheet("Sheet1"); }), Kind::TooLarge) << name;
    }
    small = {};
    small.strings = 2;
    WorkbookReader::setBudget(small);
    WorkbookReader r;
    EXPECT_EQ(errorKind([&] { r.open(fixture("reader_cases.xlsx")); }), Kind::TooLarge); // three shared strings
}

TEST(WorkbookReader, OpeningAnotherWorkbookReplacesTheFirst) {
    WorkbookReader r;
    r.open(fixture("courses_ok.xlsx"));
    r.selectSheet("Sheet1");
    r.open(fixture("tracks_ok.xls"));
    EXPECT_EQ(r.activeSheet(), QString());
    r.selectSheet("Sheet3");
    EXPECT_EQ(r.cell("D5"), QStringLiteral("يزيد"));
    EXPECT_EQ(r.cell("J8"), "2");
}

TEST(CellText, AddressesAndNumbers) {
    int row = 0, col = 0;
    EXPECT_TRUE(parseAddress(u"XFD1048576", &row, &col));
    EXPECT_EQ(row, 1048576);
    EXPECT_EQ(col, 16384);
    for (const char* bad : {"", "A", "12", "A0", "XFE1", "A1048577", "A-1", "A1B"})
        EXPECT_FALSE(parseAddress(QString::fromLatin1(bad), &row, &col)) << bad;
    EXPECT_EQ(columnNumber(u"aa"), 27);
    EXPECT_EQ(columnLetters(28), "AB");

    const std::pair<double, const char*> numbers[] = {
        {0.0, "0"}, {-0.0, "0"}, {1100000001.0, "1100000001"}, {-3.0, "-3"}, {2.5, "2.5"},
        {0.1 + 0.2, "0.3"}, {1e15, "1E+15"}, {123456789012345.0, "123456789012345"}, {1.5e-7, "1.5E-07"},
    };
    for (const auto& n : numbers) EXPECT_EQ(numberText(n.first), QString::fromLatin1(n.second)) << n.second;
}

// ---------------------------------------------------------------- the reader

namespace {
QStringList probe(const char* mode) { return {QStringLiteral(VELMORA_READER_PROBE), QString::fromLatin1(mode)}; }
} // namespace

// A few kilobytes whose sheets claim gigabytes: the reader runs into its
// memory limit and the workbook is refused within seconds, while timers of
// the waiting process keep running.
TEST(XlsReader, MemoryBombIsRefusedQuicklyWhileEventsRun) {
    const velmora::test::TimerTicks ticks(50);
    QElapsedTimer clock;
    clock.start();
    WorkbookReader r;
    EXPECT_EQ(errorKind([&] { r.open(fixture("memory_bomb.xls")); }), Kind::Damaged);
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(ticks.keptUpWith(clock.elapsed())) << "events did not run while the reader read";
    EXPECT_FALSE(r.isOpen());
}

// However the reader ends without its own end record, in full and last, the
// workbook is damaged: a crash, an odd exit, a clean exit with nothing
// sent, an end record with another number, records that make no sense. A
// reader that uses processor time without end is ended by its limit, and
// one that waits for nothing by the backstop: the workbook is too large to
// read.
TEST(Reader, AReaderThatDoesNotFinishItsWordIsDamaged) {
    struct Case {
        const char* mode;
        Kind expected;
    };
    const Case cases[] = {
        {"segfault", Kind::Damaged}, {"abort", Kind::Damaged},        {"exit1", Kind::Damaged},
        {"exit0", Kind::Damaged},    {"other-number", Kind::Damaged}, {"garbage", Kind::Damaged},
        {"spin", Kind::TooLarge},    {"hang", Kind::TooLarge},
    };
    detail::setReaderLimits(512LL * 1024 * 1024, 1);
    detail::setReaderBackstop(2);
    for (const char* name : {"tracks_ok.xls", "tracks_ok.xlsx"}) {
        for (const Case& c : cases) {
            const bool waits = c.expected == Kind::TooLarge;
            if (waits && QByteArray(name).endsWith(".xls")) continue; // one format is enough to wait for
            detail::setReaderCommand(probe(c.mode));
            WorkbookReader r;
            QElapsedTimer clock;
            clock.start();
            EXPECT_EQ(errorKind([&] { r.open(fixture(name)); }), c.expected) << name << " " << c.mode;
            EXPECT_LT(clock.elapsed(), 4000) << c.mode;
            EXPECT_FALSE(r.isOpen());
        }
    }
    // The same files read by the same reader left alone.
    detail::setReaderCommand(probe("read"));
    for (const char* name : {"tracks_ok.xls", "tracks_ok.xlsx"}) {
        WorkbookReader r;
        r.open(fixture(name));
        r.selectSheet("Sheet3");
        EXPECT_EQ(r.cell("D5"), QStringLiteral("يزيد"));
    }
}

// A reader that is missing, cannot be run, or ends by itself before it says
// it has started is the program's fault, not the workbook's: its own
// message, which names where it was looked for, never "damaged" or "too
// large", and says why on a line of its own, in Arabic.
TEST(Reader, AMissingOrBrokenReaderIsToldAsSuch) {
    velmora::test::ScopedHome home;
    const QString notProgram = home.file("velmora-reader");
    velmora::test::writeFile(notProgram, "not a program");
    QFile::setPermissions(notProgram, QFile::permissions(notProgram) | QFile::ExeOwner);
    const QString sentence = QStringLiteral(
        "جزء البرنامج الذي يقرأ ملفات الإكسل مفقود أو لا يعمل، فلم يقرأ الملف ولم يتغير شيء من البيانات. أعد تثبيت "
        "البرنامج\nمكانه ");
    const std::pair<QString, QString> cases[] = {
        {home.file("missing/velmora-reader"), QStringLiteral("الملف غير موجود")},
        {home.path(), QStringLiteral("لا يسمح النظام بتشغيله")}, // a folder
        {notProgram, QStringLiteral("الملف ليس برنامجًا يعمل على هذا الجهاز")},
        {QStringLiteral("/bin/true"), QStringLiteral("انتهى بالرمز 0 قبل أن يبدأ القراءة")}, // ends without a word
    };
    for (const auto& [program, reason] : cases) {
        detail::setReaderCommand({program});
        for (const char* name : {"courses_ok.xls", "courses_ok.xlsx"}) {
            WorkbookReader r;
            try {
                r.open(fixture(name));
                ADD_FAILURE() << "read without a reader: " << name;
            } catch (const WorkbookError& e) {
                EXPECT_EQ(e.kind(), Kind::ReaderMissing) << qPrintable(program) << " " << name;
                EXPECT_EQ(e.message(), sentence + velmora::isolatedPath(program) + QLatin1Char('\n') + reason);
            }
            EXPECT_FALSE(r.isOpen());
        }
    }
}

// The program starts only the reader beside it, or the one its installation
// puts in <prefix>/libexec/velmora beside <prefix>/bin; never one elsewhere,
// such as the build's.
TEST(Reader, TheProgramStartsOnlyTheReaderBesideItOrInstalledWithIt) {
    velmora::test::ScopedHome home;
    const QString bin = home.file("bin");
    const QString beside = bin + "/velmora-reader";
    const QString installed = home.file("libexec/velmora/velmora-reader");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(QFileInfo(installed).path()));
    EXPECT_EQ(detail::readerCandidates(bin + "/"), QStringList({beside, installed}));
    EXPECT_EQ(detail::readerProgram(bin), beside); // none: the first, which the start fails to find
    ASSERT_TRUE(QDir().mkpath(beside));            // a folder of its name is no reader
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_READER), installed));
    EXPECT_EQ(detail::readerProgram(bin), installed);
    ASSERT_TRUE(QDir(beside).removeRecursively() && QFile::copy(QStringLiteral(VELMORA_READER), beside));
    EXPECT_EQ(detail::readerProgram(bin), beside);

    // This test program has no reader beside it or installed with it, though
    // the build's is at hand: with the program's own lookup nothing is read,
    // and the message names where the reader should be.
    const QStringList candidates = detail::readerCandidates();
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates.first(), QCoreApplication::applicationDirPath() + "/velmora-reader");
    ASSERT_TRUE(QFile::exists(QStringLiteral(VELMORA_READER)));
    detail::setReaderCommand({});
    for (const char* name : {"courses_ok.xls", "courses_ok.xlsx"}) {
        WorkbookReader r;
        try {
            r.open(fixture(name));
            ADD_FAILURE() << "read with a reader from elsewhere: " << name;
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.kind(), Kind::ReaderMissing) << name;
            EXPECT_TRUE(velmora::withoutDirectionMarks(e.message()).contains(candidates.first()))
                << qPrintable(e.message());
        }
        EXPECT_FALSE(r.isOpen());
    }
}

// A cell text past the bound makes the workbook damaged, in both formats.
TEST(WorkbookReader, OverLongCellTextIsDamaged) {
    for (const char* name : {"tracks_long_name.xls", "tracks_long_name.xlsx", "tracks_endless_name.xlsx"}) {
        WorkbookReader r;
        EXPECT_EQ(errorKind([&] {
                      r.open(fixture(name));
                      r.selectSheet("Sheet3");
                  }),
                  Kind::Damaged)
            << name;
    }
}

TEST(WorkbookError, PathsAreIsolatedInTheMessage) {
    const QString path = QStringLiteral("/home/user/Noor 2.xls");
    const WorkbookError e = WorkbookError::make(Kind::NotFound, path);
    EXPECT_EQ(e.message(), QStringLiteral("الملف غير موجود ") + velmora::isolatedPath(path));
    // A folder named like a workbook is no file.
    velmora::test::ScopedHome home;
    const QString folder = home.file("Noor.xls");
    ASSERT_TRUE(QDir().mkpath(folder));
    try {
        WorkbookReader().open(folder);
        ADD_FAILURE() << "a folder opened";
    } catch (const WorkbookError& f) {
        EXPECT_EQ(f.kind(), Kind::NotAFile);
        EXPECT_EQ(f.message(), QStringLiteral("المسار مجلد وليس ملفا ") + velmora::isolatedPath(folder));
    }
}

// The budget covers the workbook as a whole, in both formats, which are read
// whole at open: a workbook just within it opens; with one cell or one sheet
// less in the budget it is refused at open, with the one too-large message.
TEST(WorkbookReader, BudgetCountsTheWholeWorkbook) {
    for (const char* name : {"courses_ok.xls", "courses_ok.xlsx"}) {
        SCOPED_TRACE(name);
        WorkbookReader r;
        r.open(fixture(name));
        qint64 cells = 0;
        for (const QString& sheet : r.sheetNames()) {
            r.selectSheet(sheet);
            for (int row = 1; row <= r.rowCount(); ++row)
                for (int column = 1; column <= r.columnCount(); ++column) cells += !r.cell(row, column).isEmpty();
        }
        ASSERT_GT(cells, 50);
        WorkbookReader::Budget budget;
        budget.cells = cells;
        WorkbookReader::setBudget(budget);
        r.open(fixture(name));
        r.selectSheet("Sheet7");
        budget.cells = cells - 1;
        WorkbookReader::setBudget(budget);
        try {
            r.open(fixture(name));
            ADD_FAILURE() << "past the budget";
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.kind(), Kind::TooLarge);
            EXPECT_EQ(e.message(),
                      QStringLiteral("ملف الإكسل أكبر من أي ملف يصدره نظام نور، فلم يقرأ ولم يتغير شيء من البيانات"));
        }
        EXPECT_FALSE(r.isOpen());
        budget = WorkbookReader::Budget();
        budget.sheets = 6; // seven sheets
        WorkbookReader::setBudget(budget);
        EXPECT_EQ(errorKind([&] { r.open(fixture(name)); }), Kind::TooLarge);
        WorkbookReader::setBudget({});
    }
}
