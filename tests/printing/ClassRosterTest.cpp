// The class roster: which rows a class gets, its teacher, failures, and the
// export requests of the lists panel.
#include "RosterFixture.h"

#include "printing/ClassRoster.h"

#include "data/SharedState.h"
#include "platform/db/DbError.h"

using namespace velmora;
using namespace velmora::printing;

namespace {

// Reads by row index through a const reference, so a later position() check still sees where the
// load left the cursor. No rows give an empty list.
QStringList column(const db::RowData& rows, const QString& field) {
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r) out << rows.valueAt(r, field).toString();
    return out;
}

} // namespace

// Each case drives the free function Header_Click and reads its result from shared state: the rows
// and kind from classRoster(), the teacher from data::CurrentTeacherName.
TEST(ClassRoster, RowsAndTeacherOfAClass) {
    test::RosterDatabase db;
    // The teacher cases stand on both sides of a length limit: a name of 10 characters gives the
    // placeholder, one of 11 is shown. A fixture name of another length would make them prove
    // nothing, so the test stops here.
    ASSERT_EQ(test::Teacher10.size(), 10);
    ASSERT_EQ(test::Teacher11.size(), 11);
    struct Case {
        const char* what;
        QString section, subject;
        ClassRoster::Kind kind;
        QStringList names; // d1, in roster order
        QString teacher;
    };
    const Case cases[] = {
        {"course section, record-number order, exact section and subject", test::Section1, test::Maths,
         ClassRoster::Kind::Course, {"طالب أ", "طالب ب", "طالب ج"}, test::Teacher11},
        {"the longer section is its own class", test::Section12, test::Maths, ClassRoster::Kind::Course,
         {"طالب من الشعبة 12"}, "أ. معلم الشعبة الأخرى"},
        {"a teacher of 10 characters gives the placeholder", test::Section1, test::Physics,
         ClassRoster::Kind::Course, {"طالب أ"}, TeacherPlaceholder},
        {"no teacher row: the students still load", test::Section1, test::Chemistry,
         ClassRoster::Kind::Course, {"طالب أ", "طالب د"}, TeacherPlaceholder},
        {"an apostrophe in the section", test::Quoted, test::Maths, ClassRoster::Kind::Course,
         {"طالب هـ"}, "أ. عبدالله الزهراني"},
        {"track class, serial order", test::Track1, QString(), ClassRoster::Kind::Track,
         {"طالب مسار أ", "طالب مسار ب", "طالب مسار ج"}, TeacherPlaceholder},
        {"an empty subject matches no subject", test::Section1, QString(), ClassRoster::Kind::Course, {},
         TeacherPlaceholder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start from another class so that nothing of it may stay.
        data::CurrentTeacherName = "أ. معلم الفصل السابق";
        // This load leaves one row and a teacher of its own, so a case that expects no rows or the
        // placeholder passes only if the next load replaces both.
        Header_Click(db.conn, test::Section12, test::Maths);
        Header_Click(db.conn, c.section, c.subject);
        const ClassRoster& roster = classRoster();
        EXPECT_EQ(roster.kind(), c.kind);
        EXPECT_EQ(column(roster.rows(), "d1"), c.names);
        EXPECT_EQ(data::CurrentTeacherName, c.teacher);
        if (c.kind == ClassRoster::Kind::Course) {
            EXPECT_EQ(roster.rows().fieldCount(), 8);
            // Teacher rows carry '1' in this column, so a "0" in every row shows that none of them
            // got in among the students.
            EXPECT_EQ(column(roster.rows(), "D2"), QStringList(c.names.size(), "0"));
        } else {
            // A track row has no d2, hence the separate check. The three serials fit the single
            // track case above; a track case with another number of students would need its own
            // list.
            EXPECT_EQ(roster.rows().fieldNames(), QStringList({"d0", "d1", "d3", "d7"}));
            EXPECT_EQ(column(roster.rows(), "d0"), QStringList({"01", "02", "03"}));
        }
        if (!c.names.isEmpty()) {
            EXPECT_EQ(roster.rows().position(), 0);
            // Course and track rows have different columns, but both keep the name at index 1, so
            // code may read it by index whatever the kind.
            EXPECT_EQ(roster.rows().fieldName(1).toLower(), "d1"); // the name is the second column
        }
    }
}

TEST(ClassRoster, PressingTwiceGivesTheSameRowsFromTheFirst) {
    test::RosterDatabase db;
    Header_Click(db.conn, test::Section1, test::Maths);
    const QStringList first = column(classRoster().rows(), "d3");
    // Takes the cursor off the first row, so that position 0 at the end can only come from the
    // second load.
    classRoster().rows().MoveLast();
    classRoster().rows().MoveNext();
    Header_Click(db.conn, test::Section1, test::Maths);
    EXPECT_EQ(column(classRoster().rows(), "d3"), first);
    // The literal values keep two equally empty lists from passing as the same rows.
    EXPECT_EQ(first, QStringList({"1100000010", "1100000020", "1100000030"}));
    EXPECT_EQ(classRoster().rows().position(), 0);
}

// The section's teacher rows are read once for all its subjects: what is
// written to them meanwhile is seen at the next load, and of two teacher
// rows of one subject the first by record number is the teacher.
TEST(ClassRoster, TeacherFollowsWhatIsWrittenToTheTeacherRows) {
    test::RosterDatabase db;
    Header_Click(db.conn, test::Section1, test::Maths);
    EXPECT_EQ(data::CurrentTeacherName, test::Teacher11);
    const QString renamed = QStringLiteral("أ. معلم الرياضيات الجديد");
    // Only the row with d2 = '1' is renamed. The new name is longer than 10 characters, otherwise
    // the placeholder would hide the change.
    db.conn.Execute("UPDATE T1 SET d1 = ? WHERE d2 = '1' AND d6 = ? AND d7 = ?", {renamed, test::Maths, test::Section1});
    // Physics has the 10-character teacher, so the placeholder shows that the renamed maths
    // teacher does not spill over to another subject of the section.
    Header_Click(db.conn, test::Section1, test::Physics);
    EXPECT_EQ(data::CurrentTeacherName, TeacherPlaceholder);
    Header_Click(db.conn, test::Section1, test::Maths);
    EXPECT_EQ(data::CurrentTeacherName, renamed);
    const QString earlier = QStringLiteral("أ. معلم سابق في السجل");
    // Record number '0' puts this row first although it is inserted last, so the order of
    // insertion does not decide the teacher.
    db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', ?, '1', '', '0', '', ?, ?)",
                    {earlier, test::Maths, test::Section1});
    Header_Click(db.conn, test::Section1, test::Maths);
    EXPECT_EQ(data::CurrentTeacherName, earlier);
}

TEST(ClassRoster, FailedLoadLeavesNoRowsOfThePreviousClass) {
    test::RosterDatabase db;
    Header_Click(db.conn, test::Section1, test::Maths);
    // Without rows loaded here, the zero counts below would hold even if a failed load cleared
    // nothing.
    ASSERT_EQ(classRoster().rows().recordCount(), 3);

    // No class chosen.
    EXPECT_THROW(Header_Click(db.conn, QString(), QString()), RosterError);
    EXPECT_EQ(classRoster().rows().recordCount(), 0);
    EXPECT_EQ(classRoster().kind(), ClassRoster::Kind::None);

    // A database failure.
    Header_Click(db.conn, test::Section1, test::Maths);
    // The same call succeeded just before, so the roster is filled again and the missing table is
    // what makes the next load fail.
    db.conn.Execute("DROP TABLE T1");
    EXPECT_THROW(Header_Click(db.conn, test::Section1, test::Maths), db::DbError);
    EXPECT_EQ(classRoster().rows().recordCount(), 0);
    EXPECT_EQ(data::CurrentTeacherName, TeacherPlaceholder);
}

TEST(ClassRoster, ExportRequestsAreTakenBeforeTheExportRuns) {
    test::RosterDatabase db;
    QList<ExportKind> runs;
    bool failExport = false;
    setExportRunner([&](ExportKind kind) {
        // Recorded before the possible throw, so a failed export counts as a run too.
        runs << kind;
        // Every request has already been cleared when the export runs.
        EXPECT_FALSE(data::ExportToExcel);
        EXPECT_FALSE(data::ExportToWord);
        if (failExport) throw std::runtime_error("export failed");
    });

    data::ExportToExcel = true;
    data::ExportToWord = true;
    Header_Click(db.conn, test::Section1, test::Maths);
    // With both requests set only Excel runs, and the Word request is dropped rather than kept:
    // the next load adds no run.
    EXPECT_EQ(runs, QList<ExportKind>({ExportKind::Excel}));
    Header_Click(db.conn, test::Section1, test::Maths);
    EXPECT_EQ(runs.size(), 1) << "a served request ran again";

    // A failed export does not run again on a later load.
    data::ExportToWord = true;
    failExport = true;
    // The runner's exception passes through Header_Click to the caller.
    EXPECT_THROW(Header_Click(db.conn, test::Section1, test::Maths), std::runtime_error);
    failExport = false;
    // The runner would succeed now, so a Word request still pending would show up as a third
    // entry.
    Header_Click(db.conn, test::Track1, QString());
    EXPECT_EQ(runs, QList<ExportKind>({ExportKind::Excel, ExportKind::Word}));

    // A failed load drops the request as well.
    data::ExportToExcel = true;
    EXPECT_THROW(Header_Click(db.conn, QString(), QString()), RosterError);
    Header_Click(db.conn, test::Section1, test::Maths);
    // Still the Excel and Word runs from above: the load that threw ran no export, and the good
    // load after it found no request.
    EXPECT_EQ(runs.size(), 2);
}
