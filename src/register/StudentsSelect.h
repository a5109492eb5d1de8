#pragma once
// StudentsSelect: the absence, lateness and behaviour register, "غياب وتأخر
// الطلاب". A narrow window beside the main window with a menu of five labels
// (MainSelect) and one panel per item: daily entry (PicNew, with the entry
// panel Picture2), browsing and correcting (PicEdit), queries (PicFind),
// behaviour codes (PicConfig) and clearing (Picture1); a sixth panel edits
// the named dates (Picture7). One instance, created on first use (which runs
// its load and disables the main window through a busy token) and destroyed
// when it closes (which shows and enables the main window).
//
// Dates come from the calendar window: each request names the one field that
// asked (RegisterField), and the hand-back writes only that field and its
// weekday; closing the picker drops the request.
#include "calendar/PickTargets.h"
#include "data/RegisterWindow.h"
#include "platform/ui/BusyToken.h"
#include "platform/db/Recordset.h"
#include "register/RegisterStore.h"

#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace velmora::ui {
class HoverLabel;
class SelectorCombo;
} // namespace velmora::ui

namespace velmora::reg {

// The register as the window the lists panel's item "الغياب" opens
// (data::RegisterWindow); the program's wiring (app/Wiring.cpp) installs one.
class RegisterWindowOpener final : public data::RegisterWindow {
public:
    void openForMonthlyForm() override;
};

class StudentsSelect : public QWidget, public calendar::RegisterPickTarget {
    Q_OBJECT
public:
    // The window, created (and loaded) on first use; never shows it.
    static StudentsSelect* instance();
    // The window when it exists, else null.
    static StudentsSelect* existing();

    // The main window's openers.
    // Main menu "الغياب والسلوكيات": shows the register with its report
    // options; without classes in the main window says so and unloads it.
    static void openFromMainMenu();
    // Print menu "غياب وتأخر الطلاب": shows the register on its query panel.
    static void openFromPrintMenu();
    // Lists panel "الغياب" (the monthly form): prepares the query panel for
    // the monthly grid and asks the calendar for a day of the month; the
    // register shows itself when that day comes back.
    static void openForMonthlyForm();

    ~StudentsSelect() override;

    // ---- Event routines (named as the controls) ----
    void Form_Load();
    void cmdAddIdToEmploee_Click();
    void MainSelect_Click(int index);
    void MainSelect_MouseMove(int index);
    void Command9_Click();      // entry-date picker
    void Label5_Click();
    void Label6_Click();
    void Label8_Click();
    void Label13_Click();
    void Image8_Click();        // closes PicFind

    // Daily entry
    void Sho3bah_1_Click();
    void Sho3bah_2_Click();
    void AddAbcent_Click(int index);
    void Option2_Click(int index);
    void Check1_Click();
    void Command6_Click();      // saves an absence
    void Command1_Click();      // saves a lateness or behaviour
    void Command2_Click();      // next selected student
    void Image2_Click();        // cancels the walk / closes the entry panel
    void ImNew_Click();

    // Behaviour codes
    void ItemsLoad_Click();
    void ItemsAdd_Click();
    void Clasfi_DblClick();
    void RemoveIt_Click();
    void ImClass_Click();
    void Combo6_Click();

    // Named dates
    void Command4_Click();      // loads dates.ini
    void Combo2_Click();
    void Combo3_Click();
    void Command14_Click();     // adds a named date
    void Image5_Click();        // removes one
    void Image3_Click();        // saves and closes the editor

    // Browsing, correcting, deleting, clearing
    void ComEdit_Click() override;
    void Labedit_Click(int index);
    void Labedit_MouseMove(int index);
    void PicEdit_MouseMove();
    void Option1_Click(int index);
    void Option3_Click(int index);
    void Check6_Click();
    void Command11_Click();     // "تغيير"
    void ImEdit_Click();
    void Stu_Abcet_del_Click();
    void Command13_Click();
    void Command12_Click();
    void Image1_Click();
    void Kind_Click(int index);
    void Command18_Click();

    // Printed summaries
    void Command7_Click();      // the day, month or period list
    void Check3_Click();        // notice mode
    void SelectList_Click();    // in notice mode: the notice of the clicked student
    void Command8_Click();      // the notice, pressed by the list click
    void Command3_Click();      // class totals
    void Command10_Click();     // the monthly lateness grid
    // Selects a section and a class of the register's own selectors, when
    // it has them (the class the main window had chosen).
    void chooseClass(const QString& section, const QString& subject);

    // calendar::RegisterPickTarget
    QString fieldText(calendar::RegisterField field) const override;
    void setFieldText(calendar::RegisterField field, const QString& text) override;
    bool isEditPanelVisible() const override;
    bool isKindSelected(int index) const override;
    bool isCheck2Ticked() const override;
    void setCheck2Ticked(bool ticked) override;
    bool isRegisterVisible() const override;
    void showRegister() override;
    void enableRegister() override;
    void focusRegister() override;
    void pickHandedBack() override;
    void pickClosed() override;

    // The class whose students the entry panel lists ("subject - section"),
    // or empty: what a summary of those students is named after.
    QString listedClassName() const { return listedClass_; }
    // The field the pending calendar request is for, if any.
    std::optional<calendar::RegisterField> pendingPick() const { return pending_; }
    // Colour of a menu label (hover marking).
    QColor menuColor(int index) const;
    QColor rowColor(int index) const;

    // ---- Controls (objectName = the control's name; arrays "Name(i)") ----
    QPushButton* cmdAddIdToEmploee = nullptr;
    QMap<int, ui::HoverLabel*> MainSelect;

    // PicNew: daily entry
    QFrame* PicNew = nullptr;
    ui::HoverLabel* ImNew = nullptr;
    QFrame* Picture3 = nullptr;          // date strip
    QMap<int, QLabel*> Label1;           // 0 instruction
    ui::HoverLabel* Today = nullptr;
    ui::HoverLabel* DayName = nullptr;
    ui::HoverLabel* ChooseDate = nullptr;
    QPushButton* Command9 = nullptr;
    ui::SelectorCombo* Sho3bah_1 = nullptr;
    ui::SelectorCombo* Sho3bah_2 = nullptr;
    QListWidget* SelectList = nullptr;
    QListWidget* List1 = nullptr;        // record numbers, hidden
    QMap<int, QPushButton*> AddAbcent;

    // Picture2: one student's entry (or a stored entry for correction)
    QFrame* Picture2 = nullptr;
    ui::HoverLabel* Image2 = nullptr;
    QLabel* Label10 = nullptr;           // date of the walk
    QLabel* Label3 = nullptr;            // name
    QLabel* Label2 = nullptr;            // record number, hidden
    QMap<int, QRadioButton*> Option2;    // 0 "بدون عذر", 1 "بعذر"
    QCheckBox* Check1 = nullptr;         // excused tick, hidden
    QMap<int, QLabel*> Label4;           // 0 "العذر :", 1 ":", 3 "الخصم"
    ui::SelectorCombo* Combo6 = nullptr; // behaviour codes
    QFrame* PicTime = nullptr;
    QLineEdit* Text1 = nullptr;          // minutes
    QLineEdit* Text2 = nullptr;          // hours
    QLineEdit* Text3 = nullptr;          // excuse / description, hidden
    QLineEdit* Text5 = nullptr;          // code, hidden
    QLineEdit* Text6 = nullptr;          // deduction, hidden
    QPushButton* Command6 = nullptr;     // save absence
    QPushButton* Command1 = nullptr;     // save lateness / behaviour
    QPushButton* Command2 = nullptr;     // next, hidden
    QPushButton* Command5 = nullptr;     // hidden
    QPushButton* Command11 = nullptr;    // "تغيير"
    QPushButton* Stu_Abcet_del = nullptr; // "حذف"

    // PicEdit: browsing and correcting
    QFrame* PicEdit = nullptr;
    ui::HoverLabel* ImEdit = nullptr;
    QFrame* Frame4 = nullptr;
    QLabel* Label9 = nullptr;
    ui::HoverLabel* Label8 = nullptr;
    QLabel* Label11 = nullptr;           // hidden
    QMap<int, QRadioButton*> Option1;    // 0 "غياب", 1 "سلوكيات"
    QFrame* Picture4 = nullptr;
    QMap<int, QRadioButton*> Option3;    // 0 "بدون عذر", 1 "بعذر"
    QCheckBox* Check6 = nullptr;         // hidden
    QPushButton* ComEdit = nullptr;      // hidden
    QScrollArea* EditRows = nullptr;     // the rows, scrolled
    QMap<int, ui::HoverLabel*> Labedit;
    QMap<int, QLabel*> LabDate;
    QMap<int, QLabel*> LabId;            // never shown
    QMap<int, QLabel*> Id_data;          // beyond the window's edge
    QString EditRowIndex;

    // PicFind: queries and summaries
    QFrame* PicFind = nullptr;
    ui::HoverLabel* Image8 = nullptr;
    ui::HoverLabel* Label5 = nullptr;
    ui::HoverLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QCheckBox* Check2 = nullptr;         // hidden: the next pick is the period end
    ui::SelectorCombo* Combo2 = nullptr;
    ui::SelectorCombo* Combo3 = nullptr;
    QCheckBox* Check3 = nullptr;         // notice for one student
    QPushButton* Command3 = nullptr;     // class totals
    QPushButton* Command10 = nullptr;    // monthly grid
    QFrame* Picture6 = nullptr;          // report options
    QFrame* Frame1 = nullptr;            // period
    QMap<int, QRadioButton*> Period;     // 0 "يوم", 2 "شهر", 3 "فترة"
    QFrame* Frame2 = nullptr;            // kind
    QMap<int, QRadioButton*> Kind;       // 0 "غياب", 1 "سلوكية"
    QFrame* Frame3 = nullptr;            // excuse
    QMap<int, QRadioButton*> Excuse;     // 0 "بدون عذر", 1 "بعذر", 2 "الجميع"
    QPushButton* Command7 = nullptr;     // list
    QPushButton* Command8 = nullptr;     // notice, hidden
    QPushButton* Command18 = nullptr;    // empties the chosen kind

    // PicConfig: behaviour codes
    QFrame* PicConfig = nullptr;
    ui::HoverLabel* ImClass = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* ClAdd = nullptr;
    QPushButton* ItemsAdd = nullptr;
    QListWidget* Clasfi = nullptr;
    ui::HoverLabel* RemoveIt = nullptr;
    QPushButton* ItemsLoad = nullptr;

    // Picture1: clearing
    QFrame* Picture1 = nullptr;
    ui::HoverLabel* Image1 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command12 = nullptr;

    // Picture7: named dates
    QFrame* Picture7 = nullptr;
    ui::HoverLabel* Image3 = nullptr;    // saves, then closes
    ui::HoverLabel* Image5 = nullptr;    // removes
    QLineEdit* Text8 = nullptr;
    ui::HoverLabel* Label13 = nullptr;
    QPushButton* Command14 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command4 = nullptr;     // hidden load

    // Walk state
    int EntryIndex = -1;
    int EntryLastIndex = -1;
    bool walking() const { return walkKind_ >= 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StudentsSelect();
    void buildWindow();
    void buildEntryPanel();
    void buildEntryStudentPanel();
    void buildEditPanel();
    void buildFindPanel();
    void buildConfigPanel();
    void buildClearPanel();
    void buildDatesPanel();
    void placePanels();

    // Asks the calendar for one field's date.
    void requestPick(calendar::RegisterField field, const QString& prompt = QString());
    void endPick();
    // Runs a command; a failure is told as `lead` and its reason, and logged
    // as `what` failing. False when it failed.
    bool guarded(const char* what, const QString& lead, const std::function<void()>& body);
    // The same for a summary, whose layout may fail too.
    bool runSummary(const char* what, const QString& lead, const std::function<void()>& body);
    RegisterTable queryTable() const;
    ExcuseFilter queryExcuse() const;
    QStringList listedRecords() const;

    // Daily entry helpers
    void endWalk();
    void showStudentAt(int index);
    bool saveEntry(RegisterTable table);
    void setWalkSelectorsEnabled(bool enabled);
    void fillCodeLists(const QStringList& lines);

    // Browsing helpers
    RegisterTable editTable() const;
    void clearRows();
    void addRow(int i, const RegisterEntry& e);
    // Creates the labels of browse row i (element 0 belongs to the design).
    void addRowLabels(int i);
    // Asks, empties a table, confirms and lists again.
    void purge(RegisterTable table, const QString& question, const QString& confirmation);
    QWidget* rowsBody_ = nullptr;

    ui::BusyToken busy_;
    std::unique_ptr<RegisterStore> store_;
    // The rows of the summary last previewed (its layout holds them too).
    std::shared_ptr<db::RowSet> summaryRows_;
    QString listedClass_; // the class of SelectList and List1
    std::optional<calendar::RegisterField> pending_;
    int walkKind_ = -1;            // 0 absence walk, 1 lateness walk, -1 none
    QString walkDate_;             // the entry date and weekday the walk started with
    QString walkDay_;
    qint64 editId_ = 0;            // Id of the entry shown for correction
    bool loaded_ = false;
    bool clicking_ = false;        // an option routine is running
};

} // namespace velmora::reg
