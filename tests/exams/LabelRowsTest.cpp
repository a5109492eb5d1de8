// Which students the labels window prints, and how LabelRows pairs them.
#include "LabelsFixture.h"

#include "exams/LabelRows.h"

using namespace velmora;
using namespace velmora::exams;

namespace {

// The apostrophe, percent sign and underscore carry meaning in SQL strings and LIKE patterns; here
// they are plain text and have to reach d1 and d5 of a sticker row unchanged.
const QString Committee = QStringLiteral("لجنة 'أ' 100% _1");
const QString Sec = QStringLiteral("الشعبة 7");

// The number is padded to two digits behind a fixed prefix, so student(5) has record 1100000005.
// From 100 on the record would grow by a digit.
LabelStudent student(int i) {
    return {QString::number(i), QStringLiteral("طالب %1").arg(i), QStringLiteral("11000000%1").arg(i, 2, 10, QLatin1Char('0')),
            Sec};
}

QVector<LabelStudent> students(int n) {
    QVector<LabelStudent> out;
    for (int i = 1; i <= n; ++i) out << student(i);
    return out;
}

// Keeps the order of the list, so comparing the result checks sorting as well as content. The
// section is left out and has to be checked separately.
QStringList serials(const QVector<LabelStudent>& list) {
    QStringList out;
    for (const LabelStudent& s : list) out << s.serial + QLatin1Char(':') + s.name + QLatin1Char(':') + s.record;
    return out;
}

} // namespace

// Sticker rows hold serial, committee line, record and name twice, in d0 to d3 and d4 to d7.
// Name-list rows are not symmetrical: the first student is serial, record, name in d0 to d2, the
// second is record, name, serial in d3 to d5, and d6 and d7 stay empty.
TEST(LabelRows, PairsTwoStudentsToARow) {
    enum Kind { Stickers, Names };
    // fillStickers receives the committee alone, so the section before the hyphen has to come from
    // the student records.
    const QString cc = Sec + "-" + Committee; // committee line of a course section
    const QString ck = Committee;             // of a track class
    auto row = [](QStringList fields) { return fields.join('|'); };
    struct Case {
        int count;
        Kind kind;
        LabelMode mode;
        QStringList rows;
    };
    // An odd count leaves the second half of the last row empty, its committee line included: five
    // students give three rows, the third with student 5 alone. No students give no row, not a
    // blank one.
    const Case cases[] = {
        {0, Stickers, LabelMode::Course, {}},
        {0, Stickers, LabelMode::Track, {}},
        {0, Names, LabelMode::Course, {}},
        {0, Names, LabelMode::Track, {}},
        {1, Stickers, LabelMode::Course, {row({"1", cc, "1100000001", "طالب 1", "", "", "", ""})}},
        {1, Stickers, LabelMode::Track, {row({"1", ck, "1100000001", "طالب 1", "", "", "", ""})}},
        {1, Names, LabelMode::Course, {row({"1", "1100000001", "طالب 1", "", "", "", "", ""})}},
        {1, Names, LabelMode::Track, {row({"1", "1100000001", "طالب 1", "", "", "", "", ""})}},
        {2, Stickers, LabelMode::Course,
         {row({"1", cc, "1100000001", "طالب 1", "2", cc, "1100000002", "طالب 2"})}},
        {2, Stickers, LabelMode::Track,
         {row({"1", ck, "1100000001", "طالب 1", "2", ck, "1100000002", "طالب 2"})}},
        {2, Names, LabelMode::Track, {row({"1", "1100000001", "طالب 1", "1100000002", "طالب 2", "2", "", ""})}},
        {5, Stickers, LabelMode::Course,
         {row({"1", cc, "1100000001", "طالب 1", "2", cc, "1100000002", "طالب 2"}),
          row({"3", cc, "1100000003", "طالب 3", "4", cc, "1100000004", "طالب 4"}),
          row({"5", cc, "1100000005", "طالب 5", "", "", "", ""})}},
        {5, Stickers, LabelMode::Track,
         {row({"1", ck, "1100000001", "طالب 1", "2", ck, "1100000002", "طالب 2"}),
          row({"3", ck, "1100000003", "طالب 3", "4", ck, "1100000004", "طالب 4"}),
          row({"5", ck, "1100000005", "طالب 5", "", "", "", ""})}},
        {5, Names, LabelMode::Course,
         {row({"1", "1100000001", "طالب 1", "1100000002", "طالب 2", "2", "", ""}),
          row({"3", "1100000003", "طالب 3", "1100000004", "طالب 4", "4", "", ""}),
          row({"5", "1100000005", "طالب 5", "", "", "", "", ""})}},
    };
    // One object serves all cases, so rows left over from an earlier fill would show up in a later
    // comparison.
    LabelRows rows;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.kind == Stickers ? " stickers" : " names")
                                        << (c.mode == LabelMode::Course ? " course" : " track"));
        // Start from a set filled by the other print: nothing of it may stay.
        rows.fillStickers(students(3), LabelMode::Course, QStringLiteral("قديمة"));
        // The mode matters to stickers only; fillNameList takes none, which is why the
        // single-student name rows are alike for both modes.
        if (c.kind == Stickers) rows.fillStickers(students(c.count), c.mode, Committee);
        else rows.fillNameList(students(c.count));
        // Checked for the empty cases too: the eight fields exist even when there are no rows.
        EXPECT_EQ(rows.fieldNames(), QStringList({"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"}));
        EXPECT_EQ(test::rowTexts(rows), c.rows);
        EXPECT_TRUE(rows.hasField("D7")); // layouts bind D3, D7 and the like
    }
}

TEST(LabelRows, FieldsHaveNoLengthLimit) {
    LabelRows rows;
    const QString longName = QString(300, QChar(0x0645));
    LabelStudent s = student(1);
    s.name = longName;
    // Track mode puts the committee alone in d1, hence exactly 200 characters below; course mode
    // would add the section and a hyphen.
    rows.fillStickers({s}, LabelMode::Track, QString(200, QChar(0x0644)));
    EXPECT_EQ(rows.valueAt(0, "d3").toString(), longName);
    EXPECT_EQ(rows.valueAt(0, "d1").toString().size(), 200);
}

class LabelReads : public test::LabelsFixture {};

TEST_F(LabelReads, StudentsOfACourseAndOfATrackClass) {
    seed();
    struct Case {
        const char* what;
        LabelMode mode;
        QString section, course;
        QStringList students; // serial:name:record
    };
    // In the first case the records ascend from 1100000010 to 1100000040 while the serials read 2,
    // 3, 1, 4, so ordering by serial would fail.
    const Case cases[] = {
        {"course: record-number order, namesakes both kept, a row stored twice once (its first copy), no "
         "teacher row and no editor's copy; the apostrophe is just a character",
         LabelMode::Course, test::Quoted, test::Maths,
         {"2:خالد سعد:1100000010", "3:" + test::Namesake + ":1100000020", "1:" + test::Namesake + ":1100000030",
          "4:فهد ناصر:1100000040"}},
        {"a section that contains the chosen one is another section", LabelMode::Course, test::Quoted1, test::Maths,
         {"1:طالب الشعبة الأخرى:1100000005"}},
        {"a course whose only row is the teacher's", LabelMode::Course, test::S1, test::Physics, {}},
        {"a \"-\" section is a section like any other", LabelMode::Course, "-", test::Maths,
         {"1:طالب بلا شعبة:1100000070"}},
        {"track class: number order, the course not used", LabelMode::Track, test::Track, test::Maths,
         {"01:طالب مسار أ:1200000001", "02:طالب مسار ب:1200000002", "03:" + test::Namesake + ":1200000003"}},
        {"a course-section text in track mode matches nothing", LabelMode::Track, test::Quoted, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVector<LabelStudent> got = readLabelStudents(conn(), c.mode, c.section, c.course);
        EXPECT_EQ(serials(got), c.students);
        // serials() omits the section, yet course stickers build their committee line from it.
        for (const LabelStudent& s : got) EXPECT_EQ(s.section, c.section);
    }
}

TEST_F(LabelReads, SectionListsAndCourses) {
    seed();
    // Every section of T1, "-" included, in the main window's order.
    const QStringList sections = readLabelSections(conn(), LabelMode::Course);
    EXPECT_TRUE(sections.contains("-"));
    EXPECT_TRUE(sections.contains(test::Quoted));
    EXPECT_TRUE(sections.contains(test::Quoted1));
    QStringList sorted = sections;
    // Sorting a copy that is already in order changes nothing, so equality proves the order
    // returned.
    data::sortSectionTexts(sorted);
    EXPECT_EQ(sections, sorted);
    // removeDuplicates edits the list it is called on and returns how many entries it dropped,
    // hence the temporary copy and the expected zero.
    EXPECT_EQ(QStringList(sections).removeDuplicates(), 0);
    QStringList classes = {test::K1, test::Track};
    // Sorting the expected pair keeps the test independent of the order written above. The exact
    // match also shows that no course section slips in.
    data::sortSectionTexts(classes);
    EXPECT_EQ(readLabelSections(conn(), LabelMode::Track), classes);
    // Maths appears once although several students of this section take it.
    EXPECT_EQ(readSectionCourses(conn(), test::Quoted), QStringList({test::Maths, test::Physics}));
}
