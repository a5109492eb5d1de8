/*
 * Builds the exam timetable board and moves courses between cards and twenty slots by dragging.
 * Form_Load collects the distinct courses, reads their counts and sections into caption lists,
 * creates the boxes and then shows the window. After that, a drop changes placement_ and
 * refreshTexts redraws the boxes from it. The caption lists share the index of courses_, and that
 * index is also what placement_ hands back for a card or slot. The slots form a single placement
 * row, so the row passed to placement_ is 0 throughout.
 */
#include "exams/schedule.h"

#include "data/MainShell.h"
#include "exams/TimetableQueries.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"

#include <QLabel>

namespace velmora::exams {

namespace {

// Positions are in twips. Cards and slots start at their Left value and step leftwards from there,
// to suit right-to-left reading.
constexpr int BoardWidth = 17880;
constexpr int BoardHeight = 10020;
constexpr int CardLeft = 12500;
constexpr int CardTop = 6000;
constexpr int CardWidth = 3585;
constexpr int CardHeight = 420;
constexpr int SlotLeft = 12500;
constexpr int SlotTop = 825;
constexpr int SlotWidth = 2310;
constexpr int SlotHeight = 420;
constexpr int DayLeft = 14970;
constexpr int DayTop = 1125;

const QString MainFont = QStringLiteral("Al Murn Cool");

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its five names match the 20 / 4 slot rows.
const QStringList& scheduleDayNames() {
    static const QStringList names = {QStringLiteral("الأحد"), QStringLiteral("الاثنين"), QStringLiteral("الثلاثاء"),
                                      QStringLiteral("الأربعاء"), QStringLiteral("الخميس")};
    return names;
}

// Leaves the board without cards or slots; Form_Load has to follow, and it also shows the window.
schedule::schedule() {
    setObjectName(QStringLiteral("schedule"));
    // Qt deletes the object when the window closes, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("جدول الاختبارات"));
    setLayoutDirection(Qt::RightToLeft);
    QWidget* s = surface();
    // Never visible, but Form_Load reads the course names and their number back from it.
    subjects = new ui::SelectorCombo(s);
    subjects->setObjectName(QStringLiteral("subjects"));
    subjects->hide();
    lb_subjects_count = new QLabel(s);
    lb_subjects_count->setObjectName(QStringLiteral("lb_subjects_count"));
    lb_subjects_count->setFont(ui::vbFont(MainFont, 12));
}

schedule::~schedule() = default;

// A transparent box gets no fill, so the surface shows through it; the others are painted in the
// button face colour.
BoardLabel* schedule::makeBox(const QString& name, bool transparent) {
    auto* l = new BoardLabel(surface());
    l->setObjectName(name);
    l->setFont(ui::vbFont(MainFont, 12));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    if (!transparent) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, ui::vbColor(ui::SysButtonFace));
        l->setPalette(p);
        l->setAutoFillBackground(true);
    }
    l->show();
    return l;
}

// The number goes into subject_count and the returned string is empty. When the query throws, the
// field keeps its former value.
QString schedule::GetCount(const QString& subject) {
    subject_count = TimetableQueries::count(subject);
    return QString();
}

QString schedule::Get_all_shobah(const QString& subject) {
    subject_sections = TimetableQueries::sections(subject);
    return QString();
}

// The text is taken by value, so the caller's copy stays whole. After the word is removed, the
// last character is cut whatever it is: "1-2-" becomes "1-2". Running the result through again
// would therefore lose part of a section.
QString schedule::shownSections(QString sections) {
    sections.remove(QStringLiteral("الشعبة"));
    if (!sections.isEmpty()) sections.chop(1);
    return sections;
}

// An index outside the list gives an empty string.
QString schedule::cardCaption(int course) const { return captions_.value(course); }

void schedule::Form_Load() {
    // One card per course, whatever the number of sections taking it.
    courses_.clear();
    // The first entry of each course name is kept, so a course taken by three sections gets one
    // card.
    QStringList seen;
    for (const SectionCourse& c : collectCourses(data::mainShell())) {
        if (seen.contains(c.course)) continue;
        seen << c.course;
        courses_.append(c);
    }
    subjects->clearEntries();
    for (const SectionCourse& c : courses_) subjects->addEntry(c.course);

    QString failure;
    captions_.clear();
    slotSections_.clear();
    for (int i = 0; i < courses_.size(); ++i) {
        // Selecting entry i makes listText return course i, because the entries were added in the
        // order of courses_.
        subjects->setListIndex(i);
        const QString course = subjects->listText();
        // Reset before the queries, so that a course whose reading fails shows (0) and no sections
        // instead of the figures of the course before it.
        subject_count = 0;
        subject_sections.clear();
        try {
            GetCount(course);
            Get_all_shobah(course);
        } catch (const std::exception& e) {
            log::failure(lcExams(), QStringLiteral("reading the sections of %1").arg(course), log::reasonOf(e));
            if (failure.isEmpty()) failure = QStringLiteral("تعذر قراءة بيانات المواد:\n") + log::reasonOf(e);
        }
        // A count of 30 and the sections "1-2-" give the short name followed by ": (30) 1-2".
        captions_ << shortCourseName(course) + QStringLiteral(": (") + QString::number(subject_count) +
                         QStringLiteral(") ") + shownSections(subject_sections);
        slotSections_ << shownSections(subject_sections);

        auto* card = makeBox(QStringLiteral("subject_source"), true);
        card->setDragSource(cardDrag(i));
        card->setDropHandler([this, i](const BoardDrag& d) { subject_source_DragDrop(i, d); });
        // Four cards to a line, from right to left: card 5 stands at left 12500 - 3585 = 8915 and
        // top 6000 + 420 = 6420.
        ui::place(card, CardLeft - CardWidth * (i % 4), CardTop + CardHeight * (i / 4), CardWidth, CardHeight);
        subject_source[i] = card;
    }
    // One row of SlotCount cells. It must be done before refreshTexts asks for the course of a
    // card or slot.
    placement_.reset(int(courses_.size()), 1, SlotCount);

    for (int j = 0; j < SlotCount; ++j) {
        const int row = j / SlotsPerRow, column = j % SlotsPerRow;
        const int left = j == 0 ? SlotLeft - 20 : SlotLeft - SlotWidth * column;
        // Two slot heights per row leave room for the sections line below each slot. Slot 6 is in
        // row 1, column 2, so it stands at left 12500 - 4620 = 7880 and top 825 + 840 = 1665.
        const int top = SlotTop + 2 * SlotHeight * row;
        auto* slot = makeBox(QStringLiteral("subject_target"), true);
        slot->setDragSource(slotDrag(j));
        slot->setDropHandler([this, j](const BoardDrag& d) { subject_target_DragDrop(j, d); });
        ui::place(slot, left, top, SlotWidth, SlotHeight);
        subject_target[j] = slot;
        auto* line = makeBox(QStringLiteral("all_sho"), false);
        // This line can be dragged, but both drop handlers ignore its kind.
        line->setDragSource({DragKind::Sections, 0, j, quintptr(this)});
        ui::place(line, left, top + SlotHeight + 20, SlotWidth, SlotHeight);
        all_sho[j] = line;
    }
    // One day name beside each slot row.
    for (int i = 0; i < SlotCount / SlotsPerRow; ++i) {
        auto* day = new QLabel(scheduleDayNames().value(i), surface());
        day->setObjectName(QStringLiteral("Sho3bah"));
        day->setFont(ui::vbFont(MainFont, 12));
        day->move(ui::tw(DayLeft), ui::tw(DayTop + 2 * SlotHeight * i));
        day->adjustSize();
        day->show();
        Sho3bah[i] = day;
    }
    lb_subjects_count->setText(QStringLiteral("عدد المواد:") + QString::number(subjects->entryCount()));
    lb_subjects_count->move(ui::tw(2175), ui::tw(45));
    lb_subjects_count->adjustSize();

    // Adding 3 rounds up: 9 courses take 12 / 4 = 3 lines. From 33 courses on there are nine
    // lines, and 6000 + 3780 + 300 = 10080 exceeds the standard height.
    const int rows = (int(courses_.size()) + 3) / 4;
    setSurfaceSize(BoardWidth, std::max(BoardHeight, CardTop + CardHeight * rows + 300));
    // The boxes have no text until now; they are filled after placing, since the texts are fitted
    // to the boxes.
    refreshTexts();
    if (!failure.isEmpty()) ShowMessage(QStringLiteral("تنبيه"), failure, 1, 1);
    fitToScreen();
    show();
}

// An empty card or slot shows "-", while the sections line under an empty slot is blank. all_sho
// has the same keys as subject_target, so one loop serves both.
void schedule::refreshTexts() {
    for (auto it = subject_source.begin(); it != subject_source.end(); ++it) {
        const int c = placement_.card(it.key());
        it.value()->setFittedText(c == Placement::Empty ? QStringLiteral("-") : captions_[c]);
        it.value()->setToolTip(c == Placement::Empty ? QString() : courses_[c].course);
    }
    for (auto it = subject_target.begin(); it != subject_target.end(); ++it) {
        const int c = placement_.cell(0, it.key());
        it.value()->setFittedText(c == Placement::Empty ? QStringLiteral("-") : shortCourseName(courses_[c].course));
        it.value()->setToolTip(c == Placement::Empty ? QString() : courses_[c].course);
        all_sho[it.key()]->setFittedText(c == Placement::Empty ? QString() : slotSections_[c]);
    }
}

// Accepts a card or another slot of this same board. The texts are rewritten only if placement_
// reports a move.
void schedule::subject_target_DragDrop(int index, const BoardDrag& source) {
    if (source.board != quintptr(this)) return;
    bool moved = false;
    if (source.kind == DragKind::Card) moved = placement_.cardToCell(source.index, 0, index);
    else if (source.kind == DragKind::Cell) moved = placement_.cellToCell(0, source.index, 0, index);
    if (moved) refreshTexts();
}

// Returns a course from a slot to a card; dragging one card onto another has no effect.
void schedule::subject_source_DragDrop(int index, const BoardDrag& source) {
    if (source.board != quintptr(this) || source.kind != DragKind::Cell) return;
    if (placement_.cellToCard(0, source.index, index)) refreshTexts();
}

} // namespace velmora::exams
