// The exam timetable board, loaded as the tests press its load: cards with
// counts and sections, the twenty slots and their sections lines, the day
// names beside the slot rows, and drops between cards and slots.
#include "BoardFixture.h"

using namespace velmora;
using exams::BoardDrag;
using exams::DragKind;
using velmora::test::SecA;
using velmora::test::SecB;
using velmora::test::Track;

namespace {

// Each test gets its board by storing class rows, starting the main window, then building the
// board and calling Form_Load. The rows have to come first, since the cards are made from them.
class ScheduleBoard : public test::BoardFixture {
protected:
    // Courses: 0 research, 1 maths (two sections), 2 physics.
    exams::schedule* open() {
        // Maths has a student and a teacher row in each of two sections, so its count is 4.
        // Physics has its student in one section and its teacher in the other, so it counts 2 and
        // still lists both.
        student("1", "أحمد", "رياضيات 1", SecA);
        teacher("أ.سعد", "رياضيات 1", SecA);
        student("2", "خالد", "رياضيات 1", SecB);
        teacher("أ.ماجد", "رياضيات 1", SecB);
        student("1", "أحمد", "فيزياء 1", SecA);
        teacher("أ.هند", "فيزياء 1", SecB);
        student("2", "خالد", "البحث ومصادر المعلومات", SecA);
        // This course is left out of the board: four courses are stored, but the tests expect
        // three cards.
        student("3", "سالم", "التربية البدنية", SecB);
        addTrackRow(Track);
        main = start();
        auto* b = new exams::schedule;
        b->Form_Load();
        return b;
    }
    // QMap iterates in ascending key order, so position i in the result is the text of the i-th
    // lowest index, whatever order the labels were created in.
    QStringList texts(const QMap<int, exams::BoardLabel*>& labels) {
        QStringList out;
        for (auto* l : labels) out << l->text();
        return out;
    }
    MainForm* main = nullptr;
};

TEST_F(ScheduleBoard, LoadBuildsOneCardPerCourseWithCountAndSections) {
    exams::schedule* b = open();
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->objectName(), "schedule");
    EXPECT_EQ(b->windowTitle(), "جدول الاختبارات");
    EXPECT_EQ(main->Sho3bah_1->listText(), Track);
    EXPECT_EQ(b->subjects->entries(), QStringList({"البحث ومصادر المعلومات", "رياضيات 1", "فيزياء 1"}));
    // The list entries keep the full research name while its card shows the short one. The double
    // blank after the count is the separator plus the blank left in front of each section number.
    EXPECT_EQ(texts(b->subject_source),
              QStringList({"البحث : (1)  101", "رياضيات 1: (4)  101- 102", "فيزياء 1: (2)  101- 102"}));
    EXPECT_EQ(b->lb_subjects_count->text(), "عدد المواد:3");
    // Cards run from right to left, three places from 12500: index 2 stands at 12500 - 7170 =
    // 5330.
    EXPECT_EQ(b->subject_source[2]->geometry(), at(12500 - 2 * 3585, 6000, 3585, 420));
    EXPECT_TRUE(messages.isEmpty());
    // The window stands on the screen.
    EXPECT_TRUE(b->screen()->availableGeometry().contains(b->geometry().topLeft()));

    // The section word and the last hyphen go, but the blank after the word stays. The third case
    // has no such word, so no leading blank.
    struct {
        QString sections, shown;
    } shown[] = {{"الشعبة 101-الشعبة 102-", " 101- 102"}, {"", ""}, {"أ-", "أ"}};
    for (const auto& s : shown) EXPECT_EQ(exams::schedule::shownSections(s.sections), s.shown);
}

TEST_F(ScheduleBoard, FiveCoursesStartASecondRowOfCards) {
    // Teacher rows alone are enough to give a course its card.
    for (int i = 0; i < 5; ++i) teacher("أ.معلم", QString("مادة %1").arg(i), SecA);
    main = start();
    auto* b = new exams::schedule;
    b->Form_Load();
    ASSERT_EQ(b->subject_source.size(), 5);
    EXPECT_EQ(b->subject_source[3]->geometry(), at(12500 - 3 * 3585, 6000, 3585, 420));
    // Index 3 still fits at 1745, so the fifth card returns to the right edge, one card height
    // lower (6000 + 420).
    EXPECT_EQ(b->subject_source[4]->geometry(), at(12500, 6420, 3585, 420));
}

TEST_F(ScheduleBoard, SlotsSectionsLinesAndDayNamesLineUp) {
    exams::schedule* b = open();
    ASSERT_EQ(b->subject_target.size(), 20);
    ASSERT_EQ(b->all_sho.size(), 20);
    const int rowTops[] = {825, 1665, 2505, 3345, 4185};
    for (int j = 0; j < 20; ++j) {
        // Slot j lies in row j / 4 and column j % 4, counted from the right; slot 7 is row 1, left
        // 12500 - 6930 = 5570. Only slot 0 is off the grid, by 20.
        const int left = j == 0 ? 12480 : 12500 - 2310 * (j % 4);
        EXPECT_EQ(b->subject_target[j]->geometry(), at(left, rowTops[j / 4], 2310, 420)) << j;
        EXPECT_EQ(b->all_sho[j]->geometry(), at(left, rowTops[j / 4] + 440, 2310, 420)) << j;
        EXPECT_EQ(b->subject_target[j]->text(), "-");
        EXPECT_EQ(b->all_sho[j]->text(), "");
    }
    // One day name per slot row, at the row's height, whatever the number of sections.
    ASSERT_EQ(b->Sho3bah.size(), 5);
    const QStringList days = {"الأحد", "الاثنين", "الثلاثاء", "الأربعاء", "الخميس"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b->Sho3bah[i]->text(), days[i]);
        EXPECT_EQ(b->Sho3bah[i]->y(), ui::tw(rowTops[i] + 300)) << i;
        EXPECT_EQ(b->Sho3bah[i]->x(), ui::tw(14970));
    }
}

TEST_F(ScheduleBoard, DropsMoveCoursesBetweenCardsAndSlotsWithoutLosingAny) {
    exams::schedule* b = open();
    const QVector<int> all{0, 1, 2};
    b->subject_target_DragDrop(0, b->cardDrag(1));
    EXPECT_EQ(b->subject_target[0]->text(), "رياضيات 1");
    EXPECT_EQ(b->all_sho[0]->text(), " 101- 102");
    EXPECT_EQ(b->subject_source[1]->text(), "-");

    b->subject_target_DragDrop(0, b->cardDrag(2)); // onto an occupied slot: swap
    EXPECT_EQ(b->subject_target[0]->text(), "فيزياء 1");
    // Maths left slot 0 for card 2, where the dragged physics came from, not for its own first
    // card. Card 1 stays empty until the drop further down.
    EXPECT_EQ(b->subject_source[2]->text(), "رياضيات 1: (4)  101- 102");

    b->subject_target_DragDrop(7, b->slotDrag(0)); // slot to slot
    EXPECT_EQ(b->subject_target[0]->text(), "-");
    EXPECT_EQ(b->all_sho[0]->text(), "");
    EXPECT_EQ(b->subject_target[7]->text(), "فيزياء 1");

    b->subject_target_DragDrop(3, b->cardDrag(0)); // the research course, shown short
    EXPECT_EQ(b->subject_target[3]->text(), "البحث ");
    EXPECT_EQ(b->all_sho[3]->text(), " 101");

    b->subject_source_DragDrop(1, b->slotDrag(7)); // back onto the emptied card, with count and sections
    EXPECT_EQ(b->subject_source[1]->text(), "فيزياء 1: (2)  101- 102");
    EXPECT_EQ(b->subject_target[7]->text(), "-");
    // Cards 1 and 2 now hold courses 2 and 1, and slot 3 holds course 0, so the match with 0, 1, 2
    // shows that allCourses lists by course number, not by place.
    EXPECT_EQ(b->placement().allCourses(), all);

    const QStringList cards = texts(b->subject_source), slotTexts = texts(b->subject_target);
    // Each drag has one reason to be refused. The first names slot 3, which is occupied, but by
    // its sections line; the last names card 1, which holds physics, but carries another board's
    // identity.
    const BoardDrag ignored[] = {
        {DragKind::Sections, 0, 3, quintptr(b)},
        {DragKind::Card, 0, 0, quintptr(b)}, // an emptied card
        {DragKind::Cell, 0, 5, quintptr(b)}, // an empty slot
        {DragKind::Card, 0, 1, quintptr(b) + 1},
    };
    b->subject_source_DragDrop(2, b->cardDrag(1)); // a card onto a card
    for (const BoardDrag& d : ignored) {
        // Slot 9 is empty and card 2 holds maths, so a wrongly accepted drag would show as a
        // changed text in one of the two snapshots.
        b->subject_target_DragDrop(9, d);
        b->subject_source_DragDrop(2, d);
    }
    EXPECT_EQ(texts(b->subject_source), cards);
    EXPECT_EQ(texts(b->subject_target), slotTexts);
    EXPECT_EQ(b->placement().allCourses(), all);
}

} // namespace
