/*
 * Builds the exam-hall board and moves courses between cards and slot cells by dragging. showBoard
 * creates the window and calls Form_Load, which reads the halls, collects the courses and makes
 * the cards before the grid. A drop handler asks placement_ to move a course; if that succeeds,
 * refreshTexts rewrites the labels from placement_ and checkRows looks for clashes in the rows
 * concerned. The labels only mirror placement_, so a move has to be made there first. Rows count
 * from 1 in the handlers and cell maps, but from 0 in placement_ and pic_day.
 */
#include "exams/classes.h"

#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "exams/ExamDatabase.h"
#include "exams/TimetableQueries.h"
#include "platform/Seams.h"
#include "platform/desktop/Shell.h"
#include "platform/log/Log.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"
#include "platform/BidiText.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace velmora::exams {

namespace {

seams::Window<classes> loadedBoard("exams: classes");

// Window geometry, in twips.
constexpr int BoardWidth = 21500;
constexpr int BoardHeight = 13440;
constexpr int HeaderLeft = 13600;
constexpr int ColumnStep = 1550;
// The tops lie 750 twips apart, less than the row height of 820, so neighbouring rows overlap by
// 70. The step from 4320 to 5220 is 900 and leaves a gap instead.
constexpr int RowTops[classes::SlotRows] = {1320, 2070, 2820, 3570, 4320, 5220, 5970, 6720};
constexpr int PanelLeft = -105;
constexpr int PanelTop = 8520;
constexpr int PanelWidth = 15615;
constexpr int CardLeft = 13350;
constexpr int CardTop = 700;
constexpr int CardStepX = 2210;
constexpr int CardStepY = 410;
constexpr int CardsPerRow = 7;
constexpr quint32 TitleBarColor = 0x80000002;

const QString MainFont = QStringLiteral("Al Murn Cool");

// The palette colour alone is not painted by a child widget; autoFillBackground makes Qt fill it.
void setBack(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The message of a failure of the board (`lead` and the reason), logged as
// `what` failing.
QString failureText(const QString& what, const QString& lead, const std::exception& e) {
    log::failure(lcExams(), what, log::reasonOf(e));
    return lead + QStringLiteral("\n") + log::reasonOf(e);
}

} // namespace

classes* classes::existing() { return loadedBoard; }

classes* classes::showBoard() {
    const bool fresh = !loadedBoard;
    // Data is read for a new board only. A board already loaded is just shown and raised, with its
    // placement and scroll position kept.
    if (fresh) {
        loadedBoard = new classes;
        loadedBoard->Form_Load();
    }
    loadedBoard->show();
    // On a screen narrower than the board, start at its right end, where the
    // first halls, the cards and the findings stand.
    if (fresh) {
        QScrollBar* bar = loadedBoard->scrollArea()->horizontalScrollBar();
        bar->setValue(bar->maximum());
    }
    loadedBoard->raise();
    loadedBoard->activateWindow();
    return loadedBoard;
}

// Makes the controls that do not depend on data. Cards, slot cells and further hall headers come
// later from Form_Load, but header 0 is made here, so the board has one column even when no hall
// can be read.
classes::classes() {
    setObjectName(QStringLiteral("classes"));
    // Closing the window deletes the object, and the placement goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("قاعات الدراسة"));
    setLayoutDirection(Qt::RightToLeft);
    setBack(surface(), QColor(212, 208, 200));
    const QFont font = ui::vbFont(MainFont, 12);
    QWidget* s = surface();

    auto* header = makeCell(s, QStringLiteral("Sho3bah(0)"), ui::SysWindow, false);
    // The board's own address travels with each drag, so that the drop handlers can turn away a
    // drag that began on another board.
    header->setDragSource({DragKind::Header, 0, 0, quintptr(this)});
    Sho3bah[0] = header;

    auto* cap = new QLabel(QStringLiteral("القاعات الحالية:"), s);
    cap->setObjectName(QStringLiteral("la_cap"));
    cap->setFont(font);
    // In a right-to-left layout Qt mirrors AlignRight to the left side; AlignAbsolute keeps the
    // text at the right.
    cap->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    la_cap[0] = cap;

    class_name = new QLineEdit(s);
    class_name->setObjectName(QStringLiteral("class_name"));
    class_name->setFont(font);
    class_name->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    ui::keepTextWhole(class_name);
    add_class = new QPushButton(QStringLiteral("add_class"), s);
    add_class->setObjectName(QStringLiteral("add_class"));
    connect(add_class, &QPushButton::clicked, this,
            ui::guard(lcExams(), "classes::add_class_Click", [this] { add_class_Click(); }));
    Check_for_conflict = new QPushButton(QStringLiteral("Check"), s);
    Check_for_conflict->setObjectName(QStringLiteral("Check_for_conflict"));
    connect(Check_for_conflict, &QPushButton::clicked, this,
            ui::guard(lcExams(), "classes::Check_for_conflict_Click", [this] { Check_for_conflict_Click(); }));
    New_day = new QPushButton(QStringLiteral("New_day"), s);
    New_day->setObjectName(QStringLiteral("New_day"));
    // The button stays hidden; Form_Load and add_class_Click call its handler directly.
    New_day->hide();
    connect(New_day, &QPushButton::clicked, this,
            ui::guard(lcExams(), "classes::New_day_Click", [this] { New_day_Click(); }));

    List1 = new QListWidget(s);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(font);
    List1->setLayoutDirection(Qt::RightToLeft);
    subjects = new ui::SelectorCombo(s);
    subjects->setObjectName(QStringLiteral("subjects"));
    subjects->hide();

    // Creation order matters: a later sibling is stacked above an earlier one, so each row covers
    // the foot of the row before it, which layoutBoard counts on. The card panel is made after the
    // rows and therefore lies over them when dragged up.
    for (int r = 0; r < SlotRows; ++r) {
        auto* row = new QFrame(s);
        row->setObjectName(QStringLiteral("pic_day"));
        setBack(row, ui::vbColor(ui::SysWindow));
        pic_day[r] = row;
    }
    Pic_subjects = new QFrame(s);
    Pic_subjects->setObjectName(QStringLiteral("Pic_subjects"));
    Pic_subjects->setFrameShape(QFrame::Box);
    setBack(Pic_subjects, QColor(212, 208, 200));
    auto* title = new QLabel(QStringLiteral("المواد"), Pic_subjects);
    title->setObjectName(QStringLiteral("la_cap"));
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    setBack(title, ui::vbColor(TitleBarColor));
    la_cap[1] = title;
    // Dragging either caption moves the card panel.
    ui::makeDragHandle(la_cap[0], Pic_subjects);
    ui::makeDragHandle(la_cap[1], Pic_subjects);
}

classes::~classes() = default;

void classes::closeEvent(QCloseEvent* event) {
    ui::guarded(lcExams(), "classes::closeEvent", [&] {
        connection_.Close();
        event->accept();
    });
}

// A backColor with the top bit set is a system colour and goes through ui::vbColor. Any other
// value is read as plain RGB, so 0x00E0E0E0 gives an opaque grey of 224, 224, 224.
BoardLabel* classes::makeCell(QWidget* parent, const QString& name, quint32 backColor, bool border) {
    auto* l = new BoardLabel(parent);
    l->setObjectName(name);
    l->setFont(ui::vbFont(MainFont, 12));
    l->setAlignment(Qt::AlignCenter);
    if (border) {
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
    }
    setBack(l, backColor & 0x80000000u ? ui::vbColor(backColor) : QColor(backColor));
    // A child added to a window that is already visible stays hidden until shown, as happens with
    // the cells of a newly added hall.
    l->show();
    return l;
}

// The order counts: the headers must exist before New_day_Click counts them, and the cards and
// placement_ must be ready before it lays out the board and writes the texts.
void classes::Form_Load() {
    GetClasses();

    // The course list behind the cards.
    courses_ = collectCourses(data::mainShell());
    subjects->clearEntries();
    for (const SectionCourse& c : courses_) subjects->addEntry(c.course);
    if (subjects->entryCount() > 0) subjects->setListIndex(0);

    // One card per course of each section, with its teacher.
    QString failure;
    // shortNames_, teachers_ and subject share the index of courses_. Each pass adds one entry to
    // each of them, even when the teacher cannot be read.
    for (int i = 0; i < courses_.size(); ++i) {
        shortNames_ << shortCourseName(courses_[i].course);
        try {
            GetTeacher(courses_[i].course, courses_[i].section);
        } catch (const std::exception& e) {
            // GetTeacher leaves the old value in place when its query throws; without the clearing
            // this card would show the teacher of the card before it.
            subject_teacher.clear();
            const QString text = failureText(QStringLiteral("reading the teacher of %1").arg(courses_[i].course),
                                             QStringLiteral("تعذر قراءة معلمي المواد:"), e);
            // Each failure is logged, but only the first is kept for the message, so a lost
            // database does not bring up one box per course.
            if (failure.isEmpty()) failure = text;
        }
        teachers_ << subject_teacher;
        auto* card = makeCell(Pic_subjects, QStringLiteral("subject(%1)").arg(i), ui::SysWindow, true);
        card->setDragSource({DragKind::Card, 0, i, quintptr(this)});
        card->setDropHandler([this, i](const BoardDrag& d) { subject_DragDrop(i, d); });
        subject[i] = card;
    }
    // Starts with no columns; New_day_Click adds them to match the headers.
    placement_.reset(int(courses_.size()), SlotRows, 0);
    New_day_Click();
    if (!failure.isEmpty()) ShowMessage(QStringLiteral("تنبيه"), failure, 1, 1);
    fitToScreen(300);
}

// Headers are keyed by the hall's position in the list read, not by its id. When reading fails or
// finds no halls, the present headers stay untouched. The return value is empty on each path, so
// callers learn nothing from it.
QString classes::GetClasses() {
    QVector<ExamHall> halls;
    try {
        ExamDatabase::open(connection_);
        halls = ExamDatabase::halls(connection_);
        connection_.Close();
    } catch (const std::exception& e) {
        connection_.Close();
        ShowMessage(QStringLiteral("تنبيه"),
                    failureText(QStringLiteral("reading the exam halls"),
                                QStringLiteral("تعذر قراءة القاعات من قاعدة بيانات الاختبارات ") + isolated(QStringLiteral("Schedual.mdb")),
                                e),
                    1, 1);
        return QString();
    }
    if (halls.isEmpty()) return QString();
    // Header 0 is reused and the others are deleted and made again. erase returns the next
    // iterator, so the loop steps forward itself only for the header it keeps.
    for (auto it = Sho3bah.begin(); it != Sho3bah.end();) {
        if (it.key() == 0) {
            ++it;
            continue;
        }
        delete it.value();
        it = Sho3bah.erase(it);
    }
    for (int k = 0; k < halls.size(); ++k) {
        if (!Sho3bah.contains(k)) {
            auto* h = makeCell(surface(), QStringLiteral("Sho3bah(%1)").arg(k), ui::SysWindow, false);
            h->setDragSource({DragKind::Header, 0, k, quintptr(this)});
            Sho3bah[k] = h;
        }
        Sho3bah[k]->setToolTip(halls[k].title);
    }
    // Must come before the names are set: a new header has its final size only after the layout,
    // and setFittedText fits the name to that size.
    layoutBoard();
    // Each name whole in its header, at the header's size.
    for (int k = 0; k < halls.size(); ++k) Sho3bah[k]->setFittedText(halls[k].title);
    return QString();
}

QString classes::GetCount(const QString& subject) {
    subjectCount = TimetableQueries::count(subject);
    return QString();
}

// The answer goes into subject_teacher; the returned string is empty. If the query throws, the
// field keeps its earlier value.
QString classes::GetTeacher(const QString& subject, const QString& section) {
    subject_teacher = TimetableQueries::teacher(subject, section);
    return QString();
}

// Rows that already have a cell in column k are skipped, so the call can be repeated without harm
// to existing cells. A slot cell and its teacher cell are always made as a pair, which layoutBoard
// and refreshTexts rely on when they look up one by the key of the other.
void classes::addColumn(int k) {
    for (int r = 1; r <= SlotRows; ++r) {
        if (in_sch[r].contains(k)) continue;
        auto* cell = makeCell(pic_day[r - 1], QStringLiteral("in_sch_%1(%2)").arg(r).arg(k), TitleBarColor, true);
        cell->setDragSource({DragKind::Cell, r, k, quintptr(this)});
        cell->setDropHandler([this, r, k](const BoardDrag& d) { in_sch_DragDrop(r, k, d); });
        in_sch[r][k] = cell;
        auto* t = makeCell(pic_day[r - 1], QStringLiteral("teacher_%1(%2)").arg(r).arg(k), 0x00E0E0E0, true);
        // A teacher cell can be dragged, but in_sch_DragDrop and subject_DragDrop ignore that
        // kind, so nothing moves.
        t->setDragSource({DragKind::Teacher, r, k, quintptr(this)});
        teacher[r][k] = t;
    }
}

// Grows the grid to one column per header and never shrinks or clears it. With three columns built
// and a fourth header added, placement_ gains one column and addColumn(3) makes eight slot cells
// and eight teacher cells; the first three columns stay as they were.
void classes::New_day_Click() {
    const int columns = std::max(1, int(Sho3bah.size()));
    while (placement_.columnCount() < columns) placement_.addColumn();
    for (int k = 0; k < columns; ++k) addColumn(k);
    layoutBoard();
    refreshTexts();
}

// The division rounds down: 20 cards give 1560 + 410 * 2 = 2380 twips. The last card row then ends
// at 700 + 820 + 360 = 1880, inside the panel.
int classes::panelHeight() const { return 1560 + CardStepY * (int(subject.size()) / CardsPerRow); }

void classes::layoutBoard() {
    // Halls from the tenth on would lie left of the window's edge: everything
    // moves right by what they need, and the surface grows and scrolls.
    const int columns = std::max({1, int(Sho3bah.size()), placement_.columnCount()});
    const int oldShift = shift_;
    // Nine columns need 1550 * 8 = 12400, below 13510, so the shift is 0. Ten need 13950, so the
    // shift is 440 and the leftmost header lands at 440 + 13600 - 13950 = 90.
    shift_ = std::max(0, ColumnStep * (columns - 1) - (HeaderLeft - 90));
    const int x = shift_;

    // Columns run from right to left: hall 0 stands at 13600 and hall 1 at 12050, plus the shift.
    for (auto it = Sho3bah.begin(); it != Sho3bah.end(); ++it)
        ui::place(it.value(), x + HeaderLeft - ColumnStep * it.key(), 855, 1500, 420);
    ui::place(la_cap[0], x + 15870, 840, 1290, 360);
    la_cap[0]->adjustSize();
    ui::place(class_name, x + 15630, 105, 1560, 420);
    ui::place(add_class, x + 14520, 105, 990, 360);
    ui::place(Check_for_conflict, x + 855, 45, 990, 360);
    ui::place(New_day, x + 18045, 720, 1350, 405);
    ui::place(List1, x + 15825, 6600, 4485, 5820);
    ui::place(subjects, x + 0, 12420, 2805, 480);
    for (int r = 0; r < SlotRows; ++r) ui::place(pic_day[r], 0, RowTops[r], 15405 + x, 820);
    for (int r = 0; r < SlotRows; ++r) {
        // The rows overlap: each lies over the foot of the one above it, and
        // a slot cell's top edge lies above its row. A cell draws its box
        // and sets its text in the part a person sees.
        const int nextTop = r + 1 < SlotRows ? pic_day[r + 1]->y() - pic_day[r]->y() : pic_day[r]->height();
        for (auto it = in_sch[r + 1].begin(); it != in_sch[r + 1].end(); ++it) {
            const int left = x + HeaderLeft - ColumnStep * it.key();
            BoardLabel* cell = it.value();
            ui::place(cell, left, -10, 1500, 420);
            // The cell starts above its row, which clips it. Moving the frame down by the hidden
            // part keeps the upper line of the box visible.
            cell->setFrameRect(cell->rect().adjusted(0, std::max(0, -cell->y()), 0, 0));
            BoardLabel* under = teacher[r + 1][it.key()];
            ui::place(under, it.key() == 0 ? left + 5 : left, 420, 1500, 400);
            // The label ends at 820 twips while the next row mostly begins at 750, so the frame is
            // shortened by the covered part. Before the 900-twip step, and in the last row,
            // nothing needs cutting. The + 1 is there because QRect::bottom() names the last pixel
            // inside the rectangle.
            under->setFrameRect(under->rect().adjusted(0, 0, 0, -std::max(0, under->geometry().bottom() + 1 - nextTop)));
        }
    }
    // The panel keeps wherever the user has moved it.
    if (panelPlaced_) panelOffset_ = Pic_subjects->pos() - QPoint(ui::tw(oldShift + PanelLeft), ui::tw(PanelTop));
    const int height = panelHeight();
    ui::place(Pic_subjects, x + PanelLeft, PanelTop, PanelWidth, height);
    // The offset was measured from the panel's home under the old shift and is added to its home
    // under the new one. A panel dragged 40 pixels left thus stays 40 pixels left of home when a
    // new hall moves the board.
    Pic_subjects->move(Pic_subjects->pos() + panelOffset_);
    panelPlaced_ = true;
    ui::place(la_cap[1], 0, 0, 16380, 360);
    for (auto it = subject.begin(); it != subject.end(); ++it) {
        const int i = it.key();
        ui::place(it.value(), CardLeft - CardStepX * (i % CardsPerRow), CardTop + CardStepY * (i / CardsPerRow), 2160,
                  360);
    }
    // The panel outgrows the standard height from 56 cards on: its height is then 4840, and 8520 +
    // 4840 + 150 = 13510 exceeds 13440.
    setSurfaceSize(BoardWidth + x, std::max(BoardHeight, PanelTop + height + 150));
    // Hall 0 and the cards stand at the right: show that end first.
    if (shift_ != oldShift) scrollArea()->horizontalScrollBar()->setValue(scrollArea()->horizontalScrollBar()->maximum());
}

// An index outside the course list gives an empty text; refreshTexts counts on this for a card
// that holds no course.
QString classes::cardText(int course) const {
    if (course < 0 || course >= courses_.size()) return QString();
    return shortNames_[course] + QStringLiteral(":") + QStringLiteral("  ") + teachers_[course];
}

QString classes::cellCourse(int row, int index) const {
    const int c = placement_.cell(row - 1, index);
    return c == Placement::Empty ? QString() : courses_[c].course;
}

// Yields the same value the card carries as its drag source, so passing it to a drop handler acts
// like a real drag.
BoardDrag classes::cardDrag(int index) const { return {DragKind::Card, 0, index, quintptr(this)}; }

BoardDrag classes::cellDrag(int row, int index) const { return {DragKind::Cell, row, index, quintptr(this)}; }

// Rewrites the text and tooltip of each card and cell, so it can follow any move without knowing
// which labels changed.
void classes::refreshTexts() {
    for (auto it = subject.begin(); it != subject.end(); ++it) {
        // The course is looked up by card position, since a card need not hold the course it was
        // created for.
        const int c = placement_.card(it.key());
        it.value()->setFittedText(cardText(c));
        it.value()->setToolTip(c == Placement::Empty ? QString() : courses_[c].course + QStringLiteral(" - ") + courses_[c].section);
    }
    for (int r = 1; r <= SlotRows; ++r) {
        for (auto it = in_sch[r].begin(); it != in_sch[r].end(); ++it) {
            const int c = placement_.cell(r - 1, it.key());
            const bool empty = c == Placement::Empty;
            it.value()->setFittedText(empty ? QString() : shortNames_[c]);
            it.value()->setToolTip(empty ? QString() : courses_[c].course + QStringLiteral(" - ") + courses_[c].section);
            teacher[r][it.key()]->setFittedText(empty ? QString() : QStringLiteral("  ") + teachers_[c]);
        }
    }
}

// Moves a card or another cell's course into this cell, then checks the rows whose courses may
// have changed.
void classes::in_sch_DragDrop(int row, int index, const BoardDrag& source) {
    if (source.board != quintptr(this)) return;
    bool moved = false;
    QList<int> touched{row};
    if (source.kind == DragKind::Card) {
        moved = placement_.cardToCell(source.index, row - 1, index);
    } else if (source.kind == DragKind::Cell) {
        moved = placement_.cellToCell(source.row - 1, source.index, row - 1, index);
        // A move from row 3 to row 5 checks both rows, 3 first; a move within row 5 checks it
        // once.
        if (source.row != row) touched.prepend(source.row);
    }
    // A refused move leaves DropRow alone, so the Check button keeps to the last successful drop.
    if (!moved) return;
    DropRow = row;
    DropHall = index;
    // Comes before the check, so the move is already on the labels if the check stops to show an
    // error.
    refreshTexts();
    checkRows(touched);
}

// Takes a course back from a slot cell; a card dropped on a card does nothing. DropRow is not
// changed here, so the Check button still refers to the last drop on a slot cell.
void classes::subject_DragDrop(int index, const BoardDrag& source) {
    if (source.board != quintptr(this) || source.kind != DragKind::Cell) return;
    if (!placement_.cellToCard(source.row - 1, source.index, index)) return;
    refreshTexts();
    checkRows({source.row});
}

// Since checkRows clears the list, this leaves the findings of row DropRow alone: after a move
// from row 3 to row 5, those of row 3 disappear.
QString classes::GetRepeated() {
    if (DropRow == 0) return QString();
    checkRows({DropRow});
    return QString();
}

void classes::Check_for_conflict_Click() { GetRepeated(); }

// Takes rows counted from 1 and checks each by itself, so courses in different rows are never
// compared with each other.
void classes::checkRows(QList<int> rows) {
    // The findings always describe the board as it is now.
    List1->clear();
    List1->hide();
    QStringList findings;
    try {
        for (int r : rows) {
            QStringList names;
            for (int c : placement_.rowCourses(r - 1)) names << courses_[c].course;
            // Fewer than two courses cannot clash, so such a row needs no query and does not open
            // the connection.
            if (names.size() < 2) continue;
            // Opened at the first row that needs it and shared by the rows after it; both paths
            // below close it again.
            if (!connection_.isOpen()) connection_.Open(data::connectionText());
            findings << TimetableQueries::clashes(connection_, names);
        }
        connection_.Close();
    } catch (const std::exception& e) {
        connection_.Close();
        ShowMessage(QStringLiteral("تنبيه"),
                    failureText(QStringLiteral("checking the subjects for clashes"),
                                QStringLiteral("تعذر فحص تعارض المواد:"), e),
                    1, 1);
    }
    // Runs after a failure too, so findings from rows checked before the error are still listed.
    for (const QString& f : findings) {
        List1->addItem(f);
        desktop::beep();
    }
    if (List1->count() > 0) List1->show();
}

// A name that is blank after trimming is refused before the database is opened. A failed insert
// returns early and leaves the headers and the grid as they were.
void classes::add_class_Click() {
    const QString name = class_name->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("تنبيه"), QStringLiteral("اكتب اسم القاعة أولا"), 1, 0);
        return;
    }
    try {
        ExamDatabase::open(connection_);
        ExamDatabase::addHall(connection_, name);
        connection_.Close();
    } catch (const std::exception& e) {
        connection_.Close();
        ShowMessage(QStringLiteral("تنبيه"),
                    failureText(QStringLiteral("adding the hall %1").arg(name), QStringLiteral("تعذر إضافة القاعة:"), e),
                    1, 1);
        return;
    }
    // Has to precede New_day_Click, which takes the number of columns from the headers made here.
    // It opens connection_ itself, after the insert above has closed it.
    GetClasses();
    // The new hall gets its column at once; the placed courses stay.
    New_day_Click();
    ShowMessage(QString(), QStringLiteral("تمت الإضافة"), 1, 0);
}

} // namespace velmora::exams
