// The timetable queries and the clash check over a small class list, the
// course collection's exclusion and shortening rules, and the placement of
// courses on a board.
#include "data/DataRoot.h"
#include "data/Rows.h"
#include "exams/CourseCollection.h"
#include "exams/Placement.h"
#include "exams/TimetableQueries.h"
#include "platform/db/Connection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using exams::TimetableQueries;

namespace {

const QString S1 = QStringLiteral("الشعبة 101");
const QString S2 = QStringLiteral("الشعبة 102");

class TimetableQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data::DataRoot::ensureCreated());
        conn.Open(data::connectionText());
    }
    void student(const QString& record, const QString& name, const QString& course, const QString& section,
                 const QString& kind = "0") {
        auto row = data::CourseListRow::student("1", name, record, course, section);
        row.d2 = kind;
        conn.Execute(data::InsertCourseRowSql, row.values());
    }
    void teacher(const QString& name, const QString& course, const QString& section, const QString& record = "77") {
        conn.Execute(data::InsertCourseRowSql, data::CourseListRow::teacher(name, record, course, section).values());
    }
    test::ScopedHome home;
    db::Connection conn;
};

TEST_F(TimetableQueriesTest, CountSectionsAndTeacherOfACourse) {
    for (const QString& s : {S2, S1}) {
        student("1", "أحمد", "فيزياء 1", s);
        student("2", "خالد", "فيزياء 1", s);
        teacher("أ.سعد بن علي", "فيزياء 1", s);
    }
    student("3", "سالم", "فيزياء 1", S1, "-"); // a copy made by the editor
    teacher("أ.منى صالح", "البحث ومصادر المعلومات", S2);
    teacher("أ.هند ", "كيمياء 1", S1); // a name ending in a blank
    student("4", "فهد", "أحياء 1", S1);   // no teacher row

    EXPECT_EQ(TimetableQueries::count("فيزياء 1"), 7); // students, teacher rows and the copy
    EXPECT_EQ(TimetableQueries::count("غير موجودة"), 0);

    struct {
        QString subject, sections;
    } sections[] = {
        {"فيزياء 1", S1 + "-" + S2 + "-"},
        {"البحث", S2 + "-"},
        {"  البحث ", S2 + "-"},
        {"البحث ومصادر المعلومات", S2 + "-"},
        {"غير موجودة", ""},
    };
    for (const auto& c : sections) EXPECT_EQ(TimetableQueries::sections(c.subject), c.sections) << c.subject.toStdString();

    struct {
        QString subject, section, teacher;
    } teachers[] = {
        {"فيزياء 1", S1, "علي"},
        {"البحث ومصادر المعلومات", S2, "صالح"},
        {"البحث ومصادر المعلومات", S1, ""}, // no teacher in that section
        {"أحياء 1", S1, ""},
        {"كيمياء 1", S1, ""},
    };
    for (const auto& c : teachers)
        EXPECT_EQ(TimetableQueries::teacher(c.subject, c.section), c.teacher) << c.subject.toStdString();
}

TEST_F(TimetableQueriesTest, ClashesListStudentsOfTwoDifferentCoursesOnly) {
    // 1001 takes A and B, 1002 takes A, B and C, 1003 has two rows of A only;
    // the teacher teaches A and B; a course name with a comma and a quote.
    const QString A = "رياضيات 1", B = "فيزياء 1", C = "كيمياء, 'عملية'";
    student("1001", "أحمد", A, S1);
    student("1001", "أحمد", B, S2);
    student("1002", "خالد", A, S1);
    student("1002", "خالد", B, S1);
    student("1002", "خالد", C, S2);
    student("1003", "سالم", A, S1);
    student("1003", "سالم", A, S2, "-");
    teacher("أ.سعد", A, S1, "9");
    teacher("أ.سعد", B, S1, "9");
    student("9", "أ.سعد", C, S1); // a teacher's name on a student row is still no student

    struct {
        QStringList courses, findings;
    } cases[] = {
        {{A}, {}},
        {{A, A}, {}},
        {{A, B}, {"2أحمد", "2خالد"}},
        {{A, B, C}, {"2أحمد", "3خالد"}},
        {{B, C}, {"2خالد"}},
        {{A, "", "غير موجودة"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimetableQueries::clashes(conn, c.courses), c.findings) << c.courses.join('|').toStdString();
}

TEST(CourseRulesTest, ExcludedWordsAndShortNames) {
    struct {
        QString course;
        bool excluded;
    } words[] = {
        {"القرآن الكريم", true},   {"الفقه", false},     {"التربية البدنية", true},
        {"اللغة العربية 1", true}, {"الحاسبات", true},      {"مهارات حياتية", true},
        {"رياضيات 1", false},      {"التربية الفنية", true}, {"مختبر عملي", true},
    };
    for (const auto& w : words) EXPECT_EQ(exams::isExcludedCourse(w.course), w.excluded) << w.course.toStdString();
    EXPECT_EQ(exams::excludingWords().size(), 10);

    struct {
        QString course, shortName;
    } names[] = {
        {"البحث ومصادر المعلومات", "البحث "},
        {"تربية نفسية وإجتماعية", "تربية "},
        {"البحث ومصادر المعلومات نفسية وإجتماعية", "البحث  "},
        {"رياضيات 1", "رياضيات 1"},
    };
    for (const auto& n : names) EXPECT_EQ(exams::shortCourseName(n.course), n.shortName);
}

TEST(PlacementTest, EveryMoveExchangesSoNoCourseIsLostOrDoubled) {
    exams::Placement p;
    p.reset(3, 2, 2);
    const QVector<int> all{0, 1, 2};
    EXPECT_TRUE(p.cardToCell(0, 0, 0));
    EXPECT_EQ(p.card(0), exams::Placement::Empty);
    EXPECT_FALSE(p.cardToCell(0, 0, 1)); // an emptied card moves nothing
    EXPECT_TRUE(p.cardToCell(1, 0, 0));  // onto an occupied cell: the course there goes to card 1
    EXPECT_EQ(p.cell(0, 0), 1);
    EXPECT_EQ(p.card(1), 0);
    EXPECT_TRUE(p.cellToCell(0, 0, 1, 1));
    EXPECT_EQ(p.rowCourses(0), QVector<int>());
    EXPECT_EQ(p.rowCourses(1), QVector<int>({1}));
    EXPECT_TRUE(p.cellToCard(1, 1, 2)); // onto a card holding course 2: course 2 takes the cell
    EXPECT_EQ(p.card(2), 1);
    EXPECT_EQ(p.cell(1, 1), 2);
    EXPECT_FALSE(p.cellToCard(0, 0, 0)); // an empty cell returns nothing
    EXPECT_FALSE(p.cellToCell(1, 1, 1, 1));
    EXPECT_FALSE(p.cardToCell(5, 0, 0));
    EXPECT_FALSE(p.cardToCell(1, 0, 7));
    p.addColumn();
    EXPECT_EQ(p.columnCount(), 3);
    EXPECT_TRUE(p.cellToCell(1, 1, 1, 2));
    EXPECT_EQ(p.allCourses(), all);
}

} // namespace

#include "exams/BoardItems.h"
#include <QMimeData>

namespace {

TEST(BoardDragTest, ADragCarriesWhatWasDraggedAndForeignDataIsNoBoardItem) {
    const exams::BoardDrag d{exams::DragKind::Cell, 3, 2, quintptr(0x1234)};
    QMimeData mime;
    mime.setData(exams::BoardMimeType, d.encode());
    const exams::BoardDrag back = exams::BoardDrag::decode(&mime);
    EXPECT_EQ(back.kind, exams::DragKind::Cell);
    EXPECT_EQ(back.row, 3);
    EXPECT_EQ(back.index, 2);
    EXPECT_EQ(back.board, quintptr(0x1234));

    QMimeData text;
    text.setText("رياضيات 1");
    EXPECT_EQ(exams::BoardDrag::decode(&text).kind, exams::DragKind::None);
    QMimeData broken;
    broken.setData(exams::BoardMimeType, "xx");
    EXPECT_EQ(exams::BoardDrag::decode(&broken).kind, exams::DragKind::None);
    EXPECT_EQ(exams::BoardDrag::decode(nullptr).kind, exams::DragKind::None);
}

} // namespace
