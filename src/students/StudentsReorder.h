#pragma once
// The student-list editor StudentsReorder: choose a course section or a track
// class, see its students, and add, edit, move (or copy), delete and renumber
// them, or add a class entry. One instance, created on first use (which runs
// its load step and disables the main window through a busy token) and
// destroyed when it is closed (which enables and shows the main window).
#include "students/StudentListOps.h"

#include "platform/ui/BusyToken.h"

#include <QMap>
#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace velmora::ui {
class HoverLabel;
class SelectorCombo;
} // namespace velmora::ui

namespace velmora::students {

class StudentsReorder : public QWidget {
    Q_OBJECT
public:
    // Creates the window on first use (load step); never shows it.
    static StudentsReorder* instance();
    // The window when it exists, else null.
    static StudentsReorder* existing();
    // The main-menu command: the window, shown and raised.
    static StudentsReorder* showEditor();

    // Pauses of the reloads (0.5 s, 0.1 s) are scaled by this factor; tests
    // set 0.
    static void setPauseScale(double scale);

    ~StudentsReorder() override;

    // Controls, named as in the window.
    QFrame* top_bar = nullptr;
    ui::HoverLabel* ImNew = nullptr;
    QFrame* MyBorder = nullptr;
    QFrame* PicNew = nullptr;
    ui::SelectorCombo* Sho3bah_1 = nullptr;
    ui::SelectorCombo* Sho3bah_2 = nullptr;
    QListWidget* SelectList = nullptr;
    QFrame* Picture2 = nullptr;
    QMap<int, ui::HoverLabel*> lab_move;  // 0, 1, 2, 4, 5, 6
    QMap<int, ui::HoverLabel*> Image5;    // 3, 4 (stored hidden)
    QPushButton* Command8 = nullptr;      // delete all (stored hidden)
    QCheckBox* Check1 = nullptr;          // saving flag (stored hidden)
    QPushButton* SaveIt = nullptr;        // (stored hidden)

    QFrame* Picture1 = nullptr; // move
    QLabel* Picture1Title = nullptr;
    ui::SelectorCombo* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr; // remove entry (stored hidden)
    QLabel* Label1 = nullptr;
    ui::HoverLabel* Image4 = nullptr;

    QFrame* PicAddClass = nullptr;
    QMap<int, QLineEdit*> text7; // 0 class name, 1 class number, 4 name, 5 record number (hidden)
    QPushButton* Command9 = nullptr;
    ui::HoverLabel* Image1 = nullptr;

    QFrame* PicAddStudent = nullptr;
    QMap<int, QLineEdit*> txAddNewName; // 0 name, 1 record number, 2 order number
    QPushButton* Command4 = nullptr;
    ui::HoverLabel* Image2 = nullptr;

    QFrame* Picture3 = nullptr; // delete
    QMap<int, QPushButton*> StuDelete;
    ui::HoverLabel* Image6 = nullptr;

    QFrame* PicRearrange = nullptr; // edit
    QLineEdit* student_order = nullptr;
    QPushButton* Command6 = nullptr;
    ui::HoverLabel* Image3 = nullptr;

    // Field captions of every panel; 2 holds the chosen student's name in
    // the delete panel.
    QMap<int, ui::HoverLabel*> Label4;

    // Event routines.
    void Sho3bah_1_Click();
    void Sho3bah_2_Click();
    void Combo1_Click();
    void lab_move_Click(int index);
    void SelectList_Click();
    void Label4_Click(int index);
    void Image5_Click(int index);
    void ImNew_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image4_Click();
    void Image6_Click();
    void Command4_Click(); // add a student
    void Command6_Click(); // edit a student
    void Command1_Click(); // move (or copy) the selected students
    void StuDelete_Click(int index);
    void Renumber();       // lab_move(6)
    void Command8_Click(); // delete all students
    void Command9_Click(); // add a class entry
    void Command2_Click(); // remove a class entry
    void SaveIt_Click();   // write SchoolInfo.ini

    // The mode of the listed class, and the listed students.
    ListMode mode() const { return mode_; }
    StudentItem itemAt(int row) const;
    QList<StudentItem> listedItems() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StudentsReorder();
    void buildControls();
    void Form_Load();
    QFrame* makePanel(const char* name, const QString& title, int height, ui::HoverLabel** closeImage,
                      QLabel** titleLabel = nullptr);
    ui::HoverLabel* makeCaption(QWidget* panel, int index, const QString& text, double left, double top,
                                double width);
    void showPanel(QFrame* panel);
    void fillList(const QList<StudentItem>& items);
    void clearList();
    // Reloads the section, then chooses the course that was chosen before.
    void reloadKeepingCourse();
    void pause(double seconds);
    // Runs an event routine started by a control; a close asked for
    // meanwhile happens when the outermost routine has finished.
    void run(const std::function<void()>& routine);
    bool hasCurrentRow() const;
    void refuse(const QString& text);
    // A database failure of `what` (for the log): told with its reason.
    void reportDbError(const char* what, const QString& reason);

    ui::BusyToken busy_;
    ListMode mode_ = ListMode::Track;
    StudentItem editItem_;
    ListMode editMode_ = ListMode::Track;
    // The student the delete panel names, with the class (and course) it
    // was opened on: a reload meanwhile does not change whom it deletes.
    StudentItem deleteItem_;
    ListMode deleteMode_ = ListMode::Track;
    QString deleteSection_;
    QString deleteCourse_;
    bool orderFromTarget_ = false;
    bool dataChanged_ = false;
    quint64 reloadSerial_ = 0; // section reloads started
    int depth_ = 0;           // event routines running (nested ones counted)
    bool closePending_ = false;
};

} // namespace velmora::students
