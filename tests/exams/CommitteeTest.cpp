// The committee rules without a window: seat numbers and their prefix, the
// students a seat run takes, continued numbering, pairing into SeatRows, the
// receipt caption and the receipt's subject heads.
#include "data/DataRoot.h"
#include "exams/Committee.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::exams;

namespace {

TEST(SeatNumbers, PrefixAndCounterWithAtLeastTwoDigits) {
    struct Case {
        QString prefix;
        int counter;
        QString expected;
    } cases[] = {{"1", 7, "107"}, {"", 7, "07"}, {"", 99, "99"}, {"", 100, "100"},
                 {"3", 99, "399"}, {"3", 100, "3100"}, {"2", 123, "2123"}, {"", 0, "00"}};
    for (const Case& c : cases) EXPECT_EQ(seatNumber(c.prefix, c.counter), c.expected) << c.counter;

    struct Prefix {
        QString classText, expected;
    } prefixes[] = {{"عام-الأول-1", "1"}, {"عام-أول ثانوي-1", "1"}, {"عام-الثاني-2", "2"}, {"عام-ثالث-3", "3"},
                    {"الأول والثاني", "2"}, {"الثالث ثم الأول", "3"}, {"عام-خاص-4", ""}, {"", ""}};
    for (const Prefix& p : prefixes) EXPECT_EQ(seatPrefix(p.classText), p.expected) << p.classText.toStdString();
}

TEST(SeatNumbers, PairsTwoStudentsToARowAndLeavesTheLastHalfEmpty) {
    SeatRows rows;
    QVector<SeatStudent> five;
    for (int i = 1; i <= 5; ++i) five.append({QStringLiteral("طالب %1").arg(i), QString::number(i)});
    rows.fill(five, "1", 98, "لجنة 3", "قاعة النور");
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.fieldNames(), QStringList({"d0", "d1", "d2", "d3", "d4", "d5", "d6"}));
    auto row = [&](int r) {
        QStringList out;
        for (int f = 0; f < 7; ++f) out << rows.valueAt(r, f).toString();
        return out;
    };
    EXPECT_EQ(row(0), QStringList({"", "طالب 1", "طالب 2", "199", "قاعة النور", "1100", "لجنة 3"}));
    EXPECT_EQ(row(1), QStringList({"", "طالب 3", "طالب 4", "1101", "قاعة النور", "1102", "لجنة 3"}));
    // The fifth student alone: no seat for a student who does not exist.
    EXPECT_EQ(row(2), QStringList({"", "طالب 5", "", "1103", "قاعة النور", "", "لجنة 3"}));
    rows.fill({}, "", 0, "", "");
    EXPECT_EQ(rows.recordCount(), 0);
}

class SeatQueries : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data::DataRoot::ensureCreated());
        conn.Open(data::connectionText());
    }
    void row(const QString& name, const QString& record, const QString& kind, const QString& d5, const QString& d6,
             const QString& d7) {
        conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('1', ?, ?, ?, '0', ?, ?, ?)",
                     {name, kind, record, d5, d6, d7});
    }
    QStringList names(const std::array<QString, 3>& parts) {
        QStringList out;
        for (const SeatStudent& s : readSeatStudents(conn, parts)) out << s.name;
        return out;
    }
    test::ScopedHome home;
    db::Connection conn;
};

// Students only, one per record number; the class part and the track part
// match by containment (a "%" is no wildcard), the grade exactly; a course
// track orders by record number, any other by name.
TEST_F(SeatQueries, StudentsOnlyOncePerRecordInTheTrackOrder) {
    row("سعد", "30", "0", "عام", "رياضيات 1", "1");
    row("أحمد", "20", "0", "عام", "رياضيات 1", "1");
    row("أحمد", "20", "0", "عام", "رياضيات 1", "1");  // a copy of the same student
    row("خالد", "10", "-", "عام", "رياضيات 1", "1");  // the editor's copy
    row("المعلم", "0", "1", "عام", "رياضيات 1", "1"); // the teacher row
    row("بدر", "40", "0", "عام", "رياضيات 1", "2");   // another grade
    row("زياد", "50", "0", "مقررات", "رياضيات 1", "1");
    row("تركي", "15", "0", "مقررات", "رياضيات 1", "1");
    row("نسبة", "60", "0", "عام", "50% خصم", "1");
    EXPECT_EQ(names({"عام", "رياضيات", "1"}), QStringList({"أحمد", "سعد"}));
    EXPECT_EQ(countSeatStudents(conn, {"عام", "رياضيات", "1"}), 2);
    EXPECT_EQ(names({"مقررات", "رياضيات", "1"}), QStringList({"تركي", "زياد"}));
    EXPECT_EQ(names({"عام", "رياضيات", "2"}), QStringList({"بدر"}));
    EXPECT_EQ(names({"عام", "50%", "1"}), QStringList({"نسبة"}));
    EXPECT_EQ(names({"عام", "_0%", "1"}), QStringList());
    EXPECT_EQ(countSeatStudents(conn, {"عام", "رياضيات", "'; DROP TABLE T1; --"}), 0);
}

// The counter before the first seat: the start number, or with continued
// numbering the students of the group's earlier classes, each counted by
// its own query.
TEST_F(SeatQueries, ContinuedNumberingCountsTheEarlierClassesOfTheGroup) {
    for (int i = 0; i < 25; ++i) row(QStringLiteral("أ%1").arg(i), QStringLiteral("1%1").arg(i), "0", "عام", "الأول", "A");
    for (int i = 0; i < 27; ++i) row(QStringLiteral("ب%1").arg(i), QStringLiteral("2%1").arg(i), "0", "عام", "الأول", "B");
    for (int i = 0; i < 4; ++i) row(QStringLiteral("ج%1").arg(i), QStringLiteral("3%1").arg(i), "0", "عام", "الأول", "C");
    const QStringList entries = {"عام-الثاني-A", "عام-الأول-A", "عام-الأول-B", "عام-الأول-C"};
    auto count = [this](const std::array<QString, 3>& p) { return countSeatStudents(conn, p); };

    CommitteeSettings series;
    series.classSeries = true;
    series.classText = entries[3];
    // The group starts at the first entry holding "عام-الأول": 25 + 27.
    EXPECT_EQ(seatCounterStart(series, entries, 3, count), 52);
    EXPECT_EQ(seatNumber(seatPrefix(series.classText), 52 + 1), "153");
    EXPECT_EQ(seatCounterStart(series, entries, 2, count), 25);
    // The group's first class starts at 0, even past a start number.
    series.allSeries = true;
    series.start = 5;
    EXPECT_EQ(seatCounterStart(series, entries, 1, count), 0);
    // Position 0 keeps the start number.
    EXPECT_EQ(seatCounterStart(series, entries, 0, count), 4);
    // Without continued numbering: the start number, or 0.
    CommitteeSettings plain;
    EXPECT_EQ(seatCounterStart(plain, entries, 3, count), 0);
    plain.allSeries = true;
    plain.start = 5;
    EXPECT_EQ(seatCounterStart(plain, entries, 3, count), 4);
    // A failing count reaches the caller.
    EXPECT_THROW(seatCounterStart(series, entries, 3, [](const std::array<QString, 3>&) -> int {
                     throw db::DbError(db::ErrorKind::Io, "x");
                 }),
                 db::DbError);
}

TEST(ReceiptCaption, PartsCheckOneAndShortEntries) {
    struct Case {
        QString entry;
        bool check1;
        QString caption;
    } cases[] = {
        {"عام-الأول-1", false, "عام-عام الأول   [  1  ]"},
        {"عام-الأول-1", true, "عام-عام-عام الأول   [  1  ]"},
        {"-الأول-1", false, "-الأول   [  1  ]"},
        {"-الأول-1", true, "--الأول   [  1  ]"},
        // Fewer than three parts: nothing of the earlier class stays.
        {"رياضيات", false, "رياضيات-رياضيات    [    ]"},
        {"", false, "-   [    ]"},
    };
    for (const Case& c : cases) {
        std::array<QString, 3> entryParts = {"قديم", "قديم", "قديم"};
        EXPECT_EQ(receiptCaption(c.entry, c.check1, entryParts), c.caption) << c.entry.toStdString();
        EXPECT_FALSE(entryParts[2].contains("قديم"));
    }
}

TEST(ReceiptCaption, CommitteeGradeClass) {
    EXPECT_EQ(committeeGradeClass(" الأول - 1 -عام"), "الأول  -  1");
    EXPECT_EQ(committeeGradeClass("الأول"), "");
    EXPECT_EQ(committeeGradeClass(""), "");
}

// Heads are "-" before each class and stop at eight; the name and number
// heads are never touched.
TEST(ReceiptHeads, EightAtMostAndResetForEachClass) {
    std::unique_ptr<report::ReportLayout> l = report::LayoutLoader::loadStored("ExSign");
    auto heads = [&] {
        QStringList out;
        for (int k = 5; k <= 12; ++k) out << l->control("Section2", QStringLiteral("Label%1").arg(k)).Caption();
        return out;
    };
    EXPECT_EQ(heads(), QStringList(8, "-"));
    QStringList nine;
    for (int i = 1; i <= 9; ++i) nine << QStringLiteral("مادة %1").arg(i);
    setReceiptHeads(*l, nine);
    EXPECT_EQ(heads(), nine.mid(0, 8));
    EXPECT_EQ(l->control("Section2", "Label13").Caption(), "الاسم");
    EXPECT_EQ(l->control("Section2", "Label17").Caption(), "الرقم");
    setReceiptHeads(*l, {"لغتي", "علوم", "رياضيات"});
    EXPECT_EQ(heads(), QStringList({"لغتي", "علوم", "رياضيات", "-", "-", "-", "-", "-"}));
    setReceiptHeads(*l, {});
    EXPECT_EQ(heads(), QStringList(8, "-"));
}

} // namespace
