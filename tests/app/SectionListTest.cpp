// The section list: the course/track rule and the two grouped passes that
// fill the section selector.
#include "support/TestSupport.h"

#include "data/DataRoot.h"
#include "data/SectionList.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Checks how the section selector gets its entries, from the rule that tells courses from tracks,
// through the builder that drops nulls, dashes and repeats, to buildSectionEntries, which reads T1
// and masarat and puts course sections before track classes. The rule and the builder are tested
// without a database. The SectionPasses fixture opens a fresh one, and the table test refills both
// tables before each case.
struct ClassifyCase {
    QString entry;
    data::SectionKind kind;
    bool secondary;
};

// The expected values follow from cutting at single blanks and keeping empty pieces. The first
// piece must equal the course word whole, and the second piece decides the secondary flag, so a
// doubled blank moves that word to third place and the flag is false.
TEST(SectionRule, ClassifiesByFirstAndSecondWord) {
    const QList<ClassifyCase> cases = {
        {QStringLiteral("الشعبة 1/3 الأول متوسط"), data::SectionKind::Course, false},
        {QStringLiteral("الشعبة"), data::SectionKind::Course, false},
        {QStringLiteral(" الشعبة 1/3"), data::SectionKind::Track, false},   // leading blank: first piece empty
        {QStringLiteral("الشعبة1"), data::SectionKind::Track, false},
        {QStringLiteral("الصف الثانوي -1"), data::SectionKind::Track, true},
        {QStringLiteral("الأول  الثانوي -1"), data::SectionKind::Track, false}, // two blanks: second piece empty
        {QString(), data::SectionKind::Track, false},
    };
    for (const ClassifyCase& c : cases) {
        EXPECT_EQ(data::classifySection(c.entry), c.kind) << c.entry.toStdString();
        EXPECT_EQ(data::isSecondaryTrackClass(c.entry), c.secondary) << c.entry.toStdString();
    }
}

// Each value is compared with the last one taken. A refused null must not change that memory:
// after A, null, A the second A is still a repeat, and the result is A, B.
TEST(SectionListBuilder, NullNeitherTakenNorRemembered) {
    data::SectionListBuilder b;
    EXPECT_FALSE(b.add(QVariant()));          // null first
    EXPECT_FALSE(b.add(QString()));           // empty equals the empty start value
    EXPECT_TRUE(b.add(QStringLiteral("A")));
    EXPECT_FALSE(b.add(QVariant()));          // null between equal values
    EXPECT_FALSE(b.add(QStringLiteral("A")));
    EXPECT_FALSE(b.add(QStringLiteral("-")));
    EXPECT_TRUE(b.add(QStringLiteral("B")));
    EXPECT_EQ(b.entries(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
}

struct PassCase {
    const char* name;
    // The section comes first in the pair, the subject second; fill() swaps them to suit its
    // column order.
    QList<QPair<QVariant, QVariant>> t1; // d7, d6
    QVariantList masarat;                // d7
    bool skipDash;
    QStringList expected;
};

class SectionPasses : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(data::DataRoot::ensureCreated(&error)) << error.toStdString();
        conn.Open(data::connectionText());
    }
    // Both tables are emptied first, so a case sees its own rows and none of the case before. A
    // null QVariant in a case becomes a null column.
    void fill(const PassCase& c) {
        conn.Execute(QStringLiteral("DELETE FROM T1"));
        conn.Execute(QStringLiteral("DELETE FROM masarat"));
        for (const auto& r : c.t1)
            conn.Execute(QStringLiteral("INSERT INTO T1 (d0, d1, d2, d6, d7) VALUES ('1', 'x', '0', ?, ?)"),
                         {r.second, r.first});
        for (const QVariant& v : c.masarat)
            conn.Execute(QStringLiteral("INSERT INTO masarat (d0, d1, d7) VALUES ('01', 'x', ?)"), {v});
    }
    // Declared before conn, so on destruction the connection goes first and the home it was opened
    // in goes after it.
    test::ScopedHome home;
    db::Connection conn;
};

TEST_F(SectionPasses, Table) {
    const QString s1 = QStringLiteral("الشعبة 1/1 لغتي");
    const QString s2 = QStringLiteral("الشعبة 1/2 رياضيات");
    const QString k1 = QStringLiteral("أول ثانوي - 1");
    const QString k2 = QStringLiteral("ثاني ثانوي - 2");
    const QVariant nul;
    // The results come in sorted order, not in the order of the rows: s2 before s1 in T1 still
    // gives s1, s2. The memory of the last entry spans both passes, so s1 ending T1 and starting
    // masarat is listed once.
    const QList<PassCase> cases = {
        {"two subjects, dash, second section",
         {{s1, QStringLiteral("لغتي")}, {s1, QStringLiteral("علوم")}, {QStringLiteral("-"), QStringLiteral("لغتي")},
          {s2, QStringLiteral("رياضيات")}},
         {}, true, {s1, s2}},
        {"dash kept by the import rebuild",
         {{s1, QStringLiteral("لغتي")}, {QStringLiteral("-"), QStringLiteral("لغتي")}}, {}, false,
         {QStringLiteral("-"), s1}},
        {"null section and null class", {{nul, QStringLiteral("لغتي")}, {s1, QStringLiteral("لغتي")}}, {nul, k1},
         true, {s1, k1}},
        {"track classes after course sections", {{s2, QStringLiteral("a")}, {s1, QStringLiteral("b")}}, {k2, k1},
         true, {s1, s2, k1, k2}},
        {"value carried over between the passes", {{s1, QStringLiteral("a")}}, {s1, k1}, true, {s1, k1}},
        {"empty tables", {}, {}, true, {}},
        {"only track classes", {}, {k1, k1, k2}, true, {k1, k2}},
    };
    for (const PassCase& c : cases) {
        fill(c);
        EXPECT_EQ(data::buildSectionEntries(conn, c.skipDash), c.expected) << c.name;
    }
}

TEST_F(SectionPasses, MissingTableThrows) {
    // Dropping the second table shows that a failure there throws as well, instead of returning
    // the course sections alone. The fixture's database is made anew for each test, so the loss
    // stays here.
    conn.Execute(QStringLiteral("DROP TABLE masarat"));
    EXPECT_THROW(data::buildSectionEntries(conn), db::DbError);
}

} // namespace
