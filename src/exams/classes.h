#pragma once
// The exam-hall board "قاعات الدراسة": one column per stored hall, eight slot
// rows of a slot cell (the course) over a teacher cell, and a panel of cards,
// one per course of each course section with its teacher. Cards are dragged
// onto slot cells and back; after each move the board lists the students who
// would sit two courses of the same slot. The placement lives only in the
// window; its one write is a new hall.
#include "exams/BoardItems.h"
#include "exams/CourseCollection.h"
#include "exams/Placement.h"
#include "platform/db/Connection.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora::ui {
class SelectorCombo;
}

namespace velmora::exams {

class classes : public BoardWindow {
    Q_OBJECT
public:
    static constexpr int SlotRows = 8;

    // What the main window's Command8 does: loads the board when it is not
    // loaded, then shows it modeless, without an owner.
    static classes* showBoard();
    // The loaded board, or null.
    static classes* existing();
    ~classes() override;

    // ---- Public routines ----
    // Reads the halls (classes of Schedual.mdb, by id) into the headers.
    QString GetClasses();
    // The row count of a course, kept in subjectCount (not shown).
    QString GetCount(const QString& subject);
    // The teacher of a course in a section, kept in subject_teacher.
    QString GetTeacher(const QString& subject, const QString& section);
    // The clash check of slot row DropRow; nothing before the first drop.
    QString GetRepeated();

    // ---- Event routines ----
    void Form_Load();
    void New_day_Click(); // builds the grid
    void add_class_Click();
    void Check_for_conflict_Click();
    // A drop on slot cell `index` of slot row `row` (1..8) / on card `index`.
    // Both act on what was dragged; a drop of any other kind is ignored.
    void in_sch_DragDrop(int row, int index, const BoardDrag& source);
    void subject_DragDrop(int index, const BoardDrag& source);

    // The courses behind the cards (full names) and where they stand.
    const QVector<SectionCourse>& courses() const { return courses_; }
    const Placement& placement() const { return placement_; }
    // The course a card or slot cell holds, as stored (empty when none).
    QString cellCourse(int row, int index) const;
    BoardDrag cardDrag(int index) const;
    BoardDrag cellDrag(int row, int index) const;
    int hallCount() const { return Sho3bah.size(); }

    // ---- State ----
    int DropRow = 0;  // slot row of the last drop on a slot cell
    int DropHall = 0; // its column
    int subjectCount = 0;
    QString subject_teacher;

    // ---- Controls (objectName = the control's name) ----
    QMap<int, BoardLabel*> Sho3bah; // hall headers
    QMap<int, QLabel*> la_cap;
    QLineEdit* class_name = nullptr;
    QPushButton* add_class = nullptr;
    QPushButton* Check_for_conflict = nullptr;
    QPushButton* New_day = nullptr;
    QListWidget* List1 = nullptr;
    ui::SelectorCombo* subjects = nullptr;
    QMap<int, QFrame*> pic_day;                 // slot rows 0..7
    QMap<int, QMap<int, BoardLabel*>> in_sch;   // [row 1..8][column]
    QMap<int, QMap<int, BoardLabel*>> teacher;  // [row 1..8][column]
    QFrame* Pic_subjects = nullptr;
    QMap<int, BoardLabel*> subject;             // cards

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    classes();
    BoardLabel* makeCell(QWidget* parent, const QString& name, quint32 backColor, bool border);
    void addColumn(int column);
    void layoutBoard();
    void refreshTexts();
    void checkRows(QList<int> rows);
    QString cardText(int course) const;
    int panelHeight() const;

    QVector<SectionCourse> courses_;
    QStringList shortNames_;
    QStringList teachers_;
    Placement placement_;
    db::Connection connection_;
    int shift_ = 0; // twips added to every Left so that far halls stay on the surface
    QPoint panelOffset_; // how far the user has moved the card panel, in pixels
    bool panelPlaced_ = false;
};

} // namespace velmora::exams
