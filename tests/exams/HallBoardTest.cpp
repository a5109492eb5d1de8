// The exam-hall board: its load from the halls and the main window's
// selectors, its geometry, drops, clash check and added halls, and the main
// window's hidden Command8 that opens it.
#include "BoardFixture.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

using namespace velmora;
using exams::BoardDrag;
using exams::DragKind;
using velmora::test::SecA;
using velmora::test::SecB;
using velmora::test::Track;

namespace {

const QString Research = "البحث ومصادر المعلومات";
const QString Math = "رياضيات 1";
const QString Physics = "فيزياء 1";

class HallBoard : public test::BoardFixture {
protected:
    // Cards: 0 research (no teacher), 1 maths of 101, 2 physics, 3 maths of 102.
    exams::classes* open(const QStringList& halls = {"قاعة 1", "قاعة 2", "قاعة 3"}) {
        for (const QString& h : halls) hall(h);
        student("1001", "أحمد", Math, SecA);
        student("1001", "أحمد", Physics, SecA);
        teacher("أ.سعد بن علي", Math, SecA);
        teacher("أ.هند فهد", Physics, SecA);
        student("1002", "خالد", Math, SecB);
        teacher("أ.ماجد العتيبي", Math, SecB);
        student("1002", "خالد", Research, SecA);
        student("1003", "سالم", "اللغة العربية 1", SecA);
        addTrackRow(Track);
        main = start();
        main->Command8->click();
        return exams::classes::existing();
    }
    QStringList cardTexts(exams::classes* b) {
        QStringList out;
        for (auto* c : b->subject) out << c->text();
        return out;
    }
    QStringList rowTexts(exams::classes* b, int r) {
        QStringList out;
        for (int k = 0; k < b->hallCount(); ++k) out << b->in_sch[r][k]->text() + "|" + b->teacher[r][k]->text();
        return out;
    }
    QStringList findings(exams::classes* b) {
        QStringList out;
        for (int i = 0; i < b->List1->count(); ++i) out << b->List1->item(i)->text();
        return out;
    }
    MainForm* main = nullptr;
};

TEST_F(HallBoard, Command8OpensOneBoardBesideAnEnabledMainWindow) {
    exams::classes* b = open();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(main->Command8->isHidden());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->objectName(), "classes");
    EXPECT_EQ(b->windowTitle(), "قاعات الدراسة");
    EXPECT_EQ(b->parentWidget(), nullptr);
    EXPECT_TRUE(main->isEnabled());
    main->Command8->click();
    EXPECT_EQ(exams::classes::existing(), b);
    // The board stepped the section selector to its last entry.
    EXPECT_EQ(main->Sho3bah_1->listText(), Track);
    EXPECT_TRUE(messages.isEmpty());

    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exams::classes::existing(), nullptr);
    main->Command8->click();
    ASSERT_NE(exams::classes::existing(), nullptr);
    EXPECT_EQ(exams::classes::existing()->subject.size(), 4);
}

TEST_F(HallBoard, LoadsHallsCardsAndAnEmptyGridInPlace) {
    exams::classes* b = open();
    ASSERT_EQ(b->hallCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(b->Sho3bah[k]->text(), QString("قاعة %1").arg(k + 1));
        EXPECT_EQ(b->Sho3bah[k]->geometry(), at(13600 - 1550 * k, 855, 1500, 420)) << k;
    }
    // Eight slot rows of three columns, a slot cell over a teacher cell.
    const int tops[] = {1320, 2070, 2820, 3570, 4320, 5220, 5970, 6720};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(b->pic_day[r - 1]->geometry(), at(0, tops[r - 1], 15405, 820)) << r;
        ASSERT_EQ(b->in_sch[r].size(), 3);
        EXPECT_EQ(b->in_sch[r][2]->geometry(), at(13600 - 3100, -10, 1500, 420));
        EXPECT_EQ(b->teacher[r][0]->geometry(), at(13605, 420, 1500, 400));
        EXPECT_EQ(b->teacher[r][1]->geometry(), at(12050, 420, 1500, 400));
        EXPECT_EQ(rowTexts(b, r), QStringList({"|", "|", "|"}));
    }
    // One card per course of each course section, excluded words left out,
    // the teacher of that section, the research course shortened.
    EXPECT_EQ(cardTexts(b), QStringList({"البحث :  ", "رياضيات 1:  علي", "فيزياء 1:  فهد", "رياضيات 1:  العتيبي"}));
    EXPECT_EQ(b->subjects->entries(), QStringList({Research, Math, Physics, Math}));
    EXPECT_TRUE(b->subjects->isHidden());
    EXPECT_EQ(b->subject[1]->geometry(), at(13350 - 2210, 700, 2160, 360));
    EXPECT_EQ(b->Pic_subjects->geometry(), at(-105, 8520, 15615, 1560));
    EXPECT_TRUE(b->List1->isVisible());
    EXPECT_EQ(b->List1->count(), 0);
    EXPECT_TRUE(b->New_day->isHidden());
    EXPECT_EQ(b->DropRow, 0);
}

TEST_F(HallBoard, PanelHeightAndCardRowsFollowTheNumberOfCards) {
    hall("قاعة");
    for (int i = 0; i < 6; ++i) teacher("أ.معلم " + QString::number(i), QString("مادة %1").arg(i), SecA);
    main = start();
    for (int n : {6, 7, 8}) {
        if (n > 6) teacher("أ.معلم", QString("مادة %1").arg(n - 1), SecA);
        delete exams::classes::existing();
        main->Command8->click();
        exams::classes* b = exams::classes::existing();
        ASSERT_EQ(b->subject.size(), n);
        EXPECT_EQ(b->Pic_subjects->height(), ui::tw(n < 7 ? 1560 : 1970)) << n;
        EXPECT_EQ(b->subject[5]->geometry(), at(13350 - 5 * 2210, 700, 2160, 360)) << n;
        if (n >= 7) {
            EXPECT_EQ(b->subject[6]->geometry(), at(90, 700, 2160, 360));
        }
        if (n == 8) {
            EXPECT_EQ(b->subject[7]->geometry(), at(13350, 1110, 2160, 360));
        }
    }
}

TEST_F(HallBoard, WithoutHallsOneColumnAndFromTheTenthTheSurfaceScrolls) {
    exams::classes* b = open({});
    EXPECT_EQ(b->hallCount(), 1);
    EXPECT_EQ(b->Sho3bah[0]->text(), "");
    EXPECT_EQ(b->in_sch[8].size(), 1);
    b->in_sch_DragDrop(1, 0, b->cardDrag(1));
    EXPECT_EQ(b->in_sch[1][0]->text(), Math);
    delete b;

    for (int k = 0; k < 11; ++k) hall(QString("ق%1").arg(k));
    main->Command8->click();
    b = exams::classes::existing();
    ASSERT_EQ(b->hallCount(), 11);
    // The last hall stands inside the surface, which grows to the right.
    const int shift = 1550 * 10 - 13510;
    EXPECT_EQ(b->Sho3bah[10]->geometry(), at(90, 855, 1500, 420));
    EXPECT_EQ(b->in_sch[4][10]->geometry(), at(90, -10, 1500, 420));
    EXPECT_EQ(b->Sho3bah[0]->geometry(), at(13600 + shift, 855, 1500, 420));
    EXPECT_EQ(b->surface()->width(), ui::tw(21500 + shift));
    // The window never exceeds the screen.
    EXPECT_LE(b->width(), b->screen()->availableGeometry().width());
}

TEST_F(HallBoard, DropsPlaceSwapAndReturnCoursesWithoutLosingAny) {
    exams::classes* b = open();
    const auto& p = b->placement();
    const QVector<int> all{0, 1, 2, 3};

    b->in_sch_DragDrop(2, 0, b->cardDrag(1)); // place
    EXPECT_EQ(rowTexts(b, 2), QStringList({Math + "|  علي", "|", "|"}));
    EXPECT_EQ(b->subject[1]->text(), "");
    EXPECT_EQ(b->DropRow, 2);
    EXPECT_EQ(b->DropHall, 0);
    EXPECT_EQ(b->cellCourse(2, 0), Math);

    b->in_sch_DragDrop(2, 0, b->cardDrag(2)); // onto an occupied cell: swap
    EXPECT_EQ(rowTexts(b, 2), QStringList({Physics + "|  فهد", "|", "|"}));
    EXPECT_EQ(b->subject[2]->text(), "رياضيات 1:  علي");

    b->in_sch_DragDrop(3, 1, b->cellDrag(2, 0)); // a cell to another row
    EXPECT_EQ(rowTexts(b, 2), QStringList({"|", "|", "|"}));
    EXPECT_EQ(rowTexts(b, 3), QStringList({"|", Physics + "|  فهد", "|"}));

    b->subject_DragDrop(1, b->cellDrag(3, 1)); // back onto the emptied card
    EXPECT_EQ(b->subject[1]->text(), "فيزياء 1:  فهد");
    EXPECT_EQ(rowTexts(b, 3), QStringList({"|", "|", "|"}));

    // The research course keeps its full name as data behind the short text.
    b->in_sch_DragDrop(8, 2, b->cardDrag(0));
    EXPECT_EQ(b->in_sch[8][2]->text(), "البحث ");
    EXPECT_EQ(b->cellCourse(8, 2), Research);
    b->subject_DragDrop(3, b->cellDrag(8, 2)); // onto a card holding a course: swap
    EXPECT_EQ(b->subject[3]->text(), "البحث :  ");
    EXPECT_EQ(b->in_sch[8][2]->text(), Math);
    EXPECT_EQ(b->teacher[8][2]->text(), "  العتيبي");
    EXPECT_EQ(p.allCourses(), all);

    // Ignored: a drag of the wrong kind, an empty source, another board's item.
    const QStringList cards = cardTexts(b);
    const int dropRow = b->DropRow;
    const BoardDrag ignored[] = {
        {DragKind::Header, 0, 0, quintptr(b)},
        {DragKind::Teacher, 8, 2, quintptr(b)},
        {DragKind::Card, 0, 0, quintptr(b)}, // card 0 is empty now... onto a cell
        {DragKind::Cell, 1, 0, quintptr(b)}, // an empty cell
        {DragKind::Card, 0, 1, quintptr(b) + 1},
        {DragKind::None, 0, 1, quintptr(b)},
    };
    b->subject_DragDrop(0, b->cardDrag(1)); // a card onto a card
    for (const BoardDrag& d : ignored) {
        b->in_sch_DragDrop(5, 1, d);
        b->subject_DragDrop(0, d);
    }
    EXPECT_EQ(cardTexts(b), cards);
    EXPECT_EQ(rowTexts(b, 5), QStringList({"|", "|", "|"}));
    EXPECT_EQ(b->DropRow, dropRow);
    EXPECT_EQ(p.allCourses(), all);
    EXPECT_EQ(beeps, 0);
}

TEST_F(HallBoard, ClashesAreListedForTheRowsAMoveTouchesAndNeverStale) {
    exams::classes* b = open();
    b->Check_for_conflict->click(); // before any drop: nothing
    EXPECT_TRUE(b->List1->isVisible());
    EXPECT_EQ(beeps, 0);

    b->in_sch_DragDrop(1, 0, b->cardDrag(1));
    EXPECT_EQ(findings(b), QStringList());
    b->in_sch_DragDrop(1, 1, b->cardDrag(2)); // Ahmad sits maths and physics at once
    EXPECT_EQ(findings(b), QStringList({"2أحمد"}));
    EXPECT_TRUE(b->List1->isVisible());
    EXPECT_EQ(beeps, 1);
    b->in_sch_DragDrop(1, 2, b->cardDrag(3)); // the same course in another hall: no new finding
    EXPECT_EQ(findings(b), QStringList({"2أحمد"}));
    EXPECT_EQ(beeps, 2);

    b->in_sch_DragDrop(4, 0, b->cardDrag(0)); // another row: the list shows row 4 only
    EXPECT_EQ(findings(b), QStringList());
    EXPECT_TRUE(b->List1->isHidden());
    b->Check_for_conflict->click(); // checks row 4, the last drop
    EXPECT_EQ(findings(b), QStringList());

    b->in_sch_DragDrop(4, 1, b->cellDrag(1, 1)); // physics leaves row 1 for row 4
    EXPECT_EQ(findings(b), QStringList());
    b->in_sch_DragDrop(1, 1, b->cellDrag(4, 1)); // and comes back: both rows checked
    EXPECT_EQ(findings(b), QStringList({"2أحمد"}));
    b->subject_DragDrop(2, b->cellDrag(1, 1)); // returned to its card: the finding goes
    EXPECT_EQ(findings(b), QStringList());
    EXPECT_TRUE(b->List1->isHidden());
    EXPECT_EQ(beeps, 3);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(HallBoard, AddedHallIsStoredTrimmedAndGetsItsColumnAtOnce) {
    exams::classes* b = open({"قاعة 1"});
    b->in_sch_DragDrop(1, 0, b->cardDrag(1));

    b->class_name->setText("   ");
    b->add_class->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "اكتب اسم القاعة أولا");
    EXPECT_EQ(b->hallCount(), 1);

    b->class_name->setText("  قاعة 'المختبر'  ");
    b->add_class->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].title, "");
    EXPECT_EQ(messages[1].text, "تمت الإضافة");
    EXPECT_EQ(b->class_name->text(), "  قاعة 'المختبر'  ");
    ASSERT_EQ(b->hallCount(), 2);
    EXPECT_EQ(b->Sho3bah[1]->text(), "قاعة 'المختبر'");
    EXPECT_EQ(b->Sho3bah[1]->geometry(), at(13600 - 1550, 855, 1500, 420));
    ASSERT_EQ(b->in_sch[8].size(), 2);
    EXPECT_EQ(b->in_sch[1][0]->text(), Math);
    b->in_sch_DragDrop(1, 1, b->cardDrag(2));
    EXPECT_EQ(b->in_sch[1][1]->text(), Physics);

    db::Connection c;
    c.Open(data::connectionText("Schedual.mdb"));
    EXPECT_EQ(test::rowTexts(c.query("SELECT id, title FROM classes ORDER BY id")),
              QStringList({"1|قاعة 1", "2|قاعة 'المختبر'"}));
}

TEST_F(HallBoard, AnUnreadableExamDatabaseIsReportedAndTheBoardStillOpens) {
    test::writeFile(home.file("Database/Schedual.mdb"), "damaged");
    exams::classes* b = open({});
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("تعذر قراءة القاعات")) << messages[0].text.toStdString();
    EXPECT_EQ(b->hallCount(), 1);
    EXPECT_EQ(b->subject.size(), 4);
    b->class_name->setText("قاعة");
    b->add_class->click();
    ASSERT_GE(messages.size(), 2);
    EXPECT_TRUE(messages[1].text.startsWith("تعذر إضافة القاعة")) << messages[1].text.toStdString();
    EXPECT_EQ(test::readFile(home.file("Database/Schedual.mdb")), "damaged");
}

} // namespace

#include <QMouseEvent>

namespace {

TEST_F(HallBoard, DraggingEitherCaptionMovesTheCardPanelWhichKeepsItsPlaceWhenAHallIsAdded) {
    exams::classes* b = open({"قاعة 1"});
    const QPoint start = b->Pic_subjects->pos();
    auto drag = [](QWidget* handle, QPoint from, QPoint to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
    };
    drag(b->la_cap[1], {100, 5}, {70, 45}); // the panel's title bar
    EXPECT_EQ(b->Pic_subjects->pos(), start + QPoint(-30, 40));
    drag(b->la_cap[0], {10, 5}, {30, 5}); // the caption beside the hall name
    EXPECT_EQ(b->Pic_subjects->pos(), start + QPoint(-10, 40));

    b->class_name->setText("قاعة 2");
    b->add_class->click();
    EXPECT_EQ(b->Pic_subjects->pos(), start + QPoint(-10, 40));
}

} // namespace

#include "support/Pictures.h"

#include <QImage>

namespace {

// The ring of pixels just inside a label's box (its frame, or its edge when
// it has none), on the window's picture: a letter, dot or mark that touches
// the box leaves ink there.
QStringList inkOnTheRing(QWidget* window, const QImage& shot, const QList<exams::BoardLabel*>& labels) {
    QStringList touching;
    for (exams::BoardLabel* l : labels) {
        if (l->text().trimmed().isEmpty()) continue;
        const int frame = l->frameShape() == QFrame::NoFrame ? 0 : l->lineWidth();
        const QRect ring = l->frameRect().adjusted(frame, frame, -frame, -frame).translated(l->mapTo(window, QPoint()));
        const QRgb back = l->palette().color(QPalette::Window).rgb();
        int marked = 0;
        for (int x = ring.left(); x <= ring.right(); ++x)
            for (int y : {ring.top(), ring.bottom()}) marked += (shot.pixel(x, y) | 0xFF000000u) != (back | 0xFF000000u);
        for (int y = ring.top(); y <= ring.bottom(); ++y)
            for (int x : {ring.left(), ring.right()}) marked += (shot.pixel(x, y) | 0xFF000000u) != (back | 0xFF000000u);
        if (marked > 0) touching << QString("%1 \"%2\" (%3 pixels)").arg(l->objectName(), l->text()).arg(marked);
    }
    return touching;
}

// Every name on the board reads whole, its dots clear of its box: hall names
// in their headers, courses and teachers on the cards and in the grid, whose
// teacher cells lie partly under the next slot row (all but the fifth and
// the last). A name stays at the board's size when it fits, else it is set
// smaller, else on two lines.
TEST_F(HallBoard, NamesStandWholeAndClearOfTheirBoxes) {
    const QStringList halls = {"المختبر 2", "قاعة الأندلس الكبرى", "قاعة الملك عبدالعزيز للاختبارات"};
    for (const QString& h : halls) hall(h);
    const QString shortCourse = "رياضيات 1", longer = "الدراسات الاجتماعية 1-1",
                  longest = "التفكير الناقد والمواطنة الرقمية 2-1";
    for (const QString& course : {shortCourse, longer, longest}) {
        student("1001", "يحيى", course, SecA);
        teacher(course == shortCourse ? "أ.سعد بن علي" : "أ.عبدالرحمن بن عبدالعزيز الشمراني", course, SecA);
    }
    main = start();
    main->Command8->click();
    exams::classes* b = exams::classes::existing();
    ASSERT_EQ(b->subject.size(), 3);
    ASSERT_EQ(b->hallCount(), 3);
    const auto card = [&](const QString& course) {
        for (auto it = b->subject.cbegin(); it != b->subject.cend(); ++it)
            if (it.value()->text().startsWith(course + ":")) return it.key();
        return -1;
    };
    const int shortCard = card(shortCourse), longerCard = card(longer), longestCard = card(longest);
    ASSERT_TRUE(shortCard >= 0 && longerCard >= 0 && longestCard >= 0);

    // A name that fits stays at the board's size; a longer one is smaller on
    // one line, or on two where one line would be too small to read.
    const double own = 12;
    EXPECT_EQ(b->Sho3bah[0]->font().pointSizeF(), own);
    EXPECT_LT(b->Sho3bah[1]->font().pointSizeF(), own);
    EXPECT_FALSE(b->Sho3bah[1]->wordWrap());
    EXPECT_TRUE(b->Sho3bah[2]->wordWrap());
    EXPECT_GE(b->subject[longerCard]->font().pointSizeF(), 8.0);

    // The board at its own size, as a screen of 1600 by 1000 shows it.
    b->setFixedSize(b->surface()->size());
    QList<exams::BoardLabel*> labels = b->Sho3bah.values() + b->subject.values();
    test::Shows names;
    for (int k = 0; k < halls.size(); ++k) names.texts << test::Text{QStringLiteral("Sho3bah(%1)").arg(k), halls[k]};
    names.texts << test::Text{QStringLiteral("subject(%1)").arg(shortCard), shortCourse + ":  علي"}
                << test::Text{QStringLiteral("subject(%1)").arg(longerCard), longer + ":  الشمراني"}
                << test::Text{QStringLiteral("subject(%1)").arg(longestCard), longest + ":  الشمراني"};
    QImage shot = test::checkWindow(b, "hall-board-long-names", names);
    EXPECT_EQ(inkOnTheRing(b, shot, labels).join("; ").toStdString(), "");

    // In the grid: the first row's teacher cells lie partly under the second
    // row, the fifth row's do not.
    b->in_sch_DragDrop(1, 0, b->cardDrag(shortCard));
    b->in_sch_DragDrop(1, 2, b->cardDrag(longestCard));
    b->in_sch_DragDrop(5, 0, b->cardDrag(longerCard));
    EXPECT_EQ(b->teacher[1][0]->text(), "  علي");
    shot = test::checkWindow(b, "hall-board-long-names-placed",
                             {{},
                              {{"in_sch_1(0)", shortCourse},
                               {"in_sch_5(0)", longer},
                               {"in_sch_1(2)", longest},
                               {"teacher_1(0)", "  علي"},
                               {"teacher_5(0)", "  الشمراني"}}});
    labels.clear();
    for (int r : {1, 5}) labels << b->in_sch[r].values() << b->teacher[r].values();
    EXPECT_EQ(inkOnTheRing(b, shot, labels).join("; ").toStdString(), "");
}

} // namespace
