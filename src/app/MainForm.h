#pragma once
// The main window: a frameless window with its own top bar, drop-down menus,
// the lists panel with the section and subject selectors, a status bar with
// today's date, and the credits panel. It is the start-up object of the
// program: creating it runs the load routine that prepares the whole run.
#include "data/MainShell.h"
#include "exams/Committee.h"
#include "printing/BatchRunner.h"

#include <QDate>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::ui {
class BusyToken;
class HoverLabel;
class SelectorCombo;
} // namespace velmora::ui

namespace velmora::db {
class Connection;
}

namespace velmora::printing {
class ListsPanel;
class MarksBatch;
} // namespace velmora::printing

namespace velmora::calendar {
class CalendarHost;
class MyCalendar;
} // namespace velmora::calendar

namespace velmora {

// The address of the program's web page (main-menu item "صفحة البرنامج").
inline const QString VelmoraWebPage = QStringLiteral("https://velmora.app");

class MainForm : public QWidget, public data::MainShell {
    Q_OBJECT
public:
    // Creates the window on first touch, which runs its load routine.
    static MainForm* instance();
    // The window, or null; never creates it.
    static MainForm* existing();
    ~MainForm() override;

    // What start-up and exit call on the desktop; tests replace them.
    struct Hooks {
        // True when another copy of the program runs (default: the lock of
        // desktop::SingleInstance for the program folder).
        std::function<bool()> anotherCopyRunning;
        // Ends the process at once, without any other window's closing routine.
        std::function<void(int)> endProcess;
        // Today's Hijri date text from the calendar window (default: shows and
        // hides the calendar window, whose load also writes DayNumber). An
        // empty text or an exception leaves Today as it was.
        std::function<QString()> todayFromCalendar;
    };
    static void setHooks(const Hooks& hooks);

    // Weekday name of the status bar for a date (Sunday "الأحد" ... Saturday "السبت").
    static QString weekdayName(const QDate& date);
    // The credits text, lines joined by CR LF.
    static QString creditsText();

    // data::MainShell
    QWidget* mainWidget() override { return this; }
    ui::SelectorCombo* sectionSelector() override { return Sho3bah_1; }
    ui::SelectorCombo* subjectSelector() override { return Sho3bah_2; }
    QString todayText() const override;
    int dayNumber() const override;
    QString todayWeekdayName() const override;
    db::Connection* mainConnection() override;

    // ---- Event routines (named as the controls) ----
    void Form_Load();
    void Form_Unload();
    void Sho3bah_1_Click();
    void LoadFile_Click();
    void StudentsCount_Click();
    void EndIt_Click();
    void Image11_Click();  // close image
    void Image10_Click();  // minimise image
    void Header_Click();
    void Reports_Click();
    void ReportsMarks_Click();
    void Command8_Click();

    // ---- Committee panel ----
    // The picture bars: 0 and 1 the seat stickers (Check2 0 or 1), 2 hides
    // the panel, 3 the receipts (Command9), 4 the label editor.
    void Image5_Click(int index);
    // Seat-number stickers of the committee's class on LabelP.
    void Command6_Click();
    // Answer-sheet receipts (ExSign): the chosen class previewed, or with
    // ChAll every entry of Sho3bah_2 printed in one print session.
    void Command9_Click();
    // The committee's class and numbering (no window edits them).
    const exams::CommitteeSettings& committeeSettings() const { return committeeSettings_; }
    void setCommitteeSettings(const exams::CommitteeSettings& settings) { committeeSettings_ = settings; }
    // The last class index of the last receipts run (0: one class).
    int BatchLastIndex = 0;
    void Command1_Click();
    void Command2_Click();           // "عرض الجدول" of the marks-distribution panel
    void close_subject_list_Click();

    void BarTop_Click(int index);
    void BarTop_MouseMove(int index);
    void PicMenu_MouseMove(int index);
    // Closes the drop-down menus as the bare window does, with the top bar's
    // and the chosen menu's colours back to normal: a chosen item closes its
    // menu before its command runs.
    void closeMenus();
    void Form_MouseDown(const QPoint& twips);
    void Form_MouseMove(Qt::MouseButtons buttons, const QPoint& twips);
    void Label2_Click(int index);
    void Image4_Click();
    void Image7_Click(int index);
    void Image8_Click();
    // The hover family: every item of the array to its normal colour, the
    // one under the pointer to the hover colour.
    void hoverArray(const QString& arrayName, int index);

    void MainSelect_Click(int index);
    void Label1_Click(int index);
    void PrNames_Click(int index);
    void TF_Click(int index);

    // ---- Sheet buttons and batches ----
    // The scope boxes keep each other exclusive.
    void ChAll_Click();
    void ChOneClass_Click();
    // A hidden sheet button (objectName as in printing::sheetButtonPlans()):
    // previews its sheet for the chosen class, or prints it for every class
    // of the ticked scope.
    void SheetButton_Click(const QString& button);
    // The scope the boxes choose: WholeSchool with ChAll, WholeGrade with
    // ChOneClass (when the command knows it), else Selection. A track class
    // has no subject entries of its own, so its scope is always Selection.
    printing::BatchScope batchScope(bool knowsWholeGrade = true) const;
    // A job over the selectors as they stand now (section, a copy of the
    // subject entries, the selected index and text), for `scope`.
    printing::BatchRunner::Job batchJob(printing::BatchScope scope) const;
    // Wires a runner to this window: select moves Sho3bah_2 to the run's
    // class; loadRoster loads that class's roster (the Header routine with
    // the class the run took, not the selector's current text).
    void wireBatchRunner(printing::BatchRunner& runner);
    // The marks menu: writes BatchGradeText, prepares the ten marks layouts,
    // then previews the item's sheet for the chosen class or prints it for
    // every class of the ticked scope (one question, no pause between the
    // sheets; the whole grade from the selected entry on). Items 4-6 have no
    // sheet: they prepare and stop.
    void ToSave_Click(int index);
    // A hidden marks-sheet button (Command5, CpuCmd, lang4Comd): previews its
    // sheet for the chosen "track-class-grade" entry, or with ChAll prints it
    // for every entry, with no question and no pause. Check1 puts the track
    // in front of the class.
    void MarksButton_Click(const QString& button);

    // The hidden notices command (page StuNames(2)): loads the chosen class's
    // roster, prepares the three notices and YearCPU's header, and neither
    // previews nor prints. An error ends the command with one message.
    void Command21_Click();

    // The configurable marks sheet of the course chosen in Sho3bah_2 for the
    // section chosen in Sho3bah_1 (roster loaded before through Header), as
    // the period sheet or, with Final_Exam ticked, the semester-end sheet.
    // `Orientation` 1 is portrait, any other value landscape; `show_or_print`
    // "show" previews, anything else prints at once; `subject_to_print`
    // "quran" takes the Quran scheme. `report`, `Index` and `ThisClass` change
    // nothing. Returns true when the sheet was produced; otherwise a message
    // has said why (a course without a scheme, unreadable schemes or data).
    bool prepare_header(const QString& report, int Index, const QString& ThisClass, int Orientation,
                        const QString& show_or_print, const QString& subject_to_print);
    // The marks-distribution table of the kind chosen in Comb_subject_list;
    // only `show_or_print` has an effect. Returns true when it was produced;
    // otherwise one message has said why.
    bool prepare_header_ho(const QString& report, int Index, const QString& ThisClass, int Orientation,
                           const QString& show_or_print, const QString& subject_to_print);

    // The lists panel behind PrNames_Click (its show sink can be replaced).
    printing::ListsPanel& listsPanel();
    // The marks-sheet prints of the lists panel (items 6, 7 and 19). Its
    // question, print and progress seams are used as set here (tests
    // set them); the roster load and the selectors are this window's.
    printing::MarksBatch& marksBatch();

    // Colour of a hover-family item (for tests and screenshots).
    QColor itemColor(const QString& arrayName, int index) const;

    // ---- Controls (objectName = the control's name) ----
    // Frame and top bar (the strip across the top edge is the window's own picture)
    QMap<int, ui::HoverLabel*> BarTop;
    ui::HoverLabel* Image11 = nullptr; // close
    ui::HoverLabel* Image10 = nullptr; // minimise
    QMap<int, QFrame*> PicMenu;
    QMap<int, ui::HoverLabel*> MainSelect;
    QMap<int, ui::HoverLabel*> Label1;
    QMap<int, QLabel*> MenuHeadings; // headings of the drop-down panels
    QLabel* Image9 = nullptr;        // separator of the administrative menu
    // Lists panel
    QFrame* PicPrint = nullptr;
    QMap<int, ui::HoverLabel*> Label2;
    QFrame* Shape1 = nullptr;
    ui::SelectorCombo* Sho3bah_1 = nullptr;
    ui::SelectorCombo* Sho3bah_2 = nullptr;
    QCheckBox* Final_Exam = nullptr;
    QCheckBox* h_print = nullptr;
    QMap<int, QFrame*> StuNames;
    QMap<int, ui::HoverLabel*> PrNames;
    QMap<int, ui::HoverLabel*> TF;
    QMap<int, ui::HoverLabel*> ToSave;
    QLabel* ExportHeading = nullptr; // "تصدير الأسماء " on StuNames(0)
    ui::HoverLabel* Image4 = nullptr;
    QLabel* Image4Caption = nullptr;
    QPushButton* Header = nullptr;
    QPushButton* Reports = nullptr;
    QPushButton* ReportsMarks = nullptr;
    QCheckBox* ChAll = nullptr;      // "جميع المدرسة", hidden
    QCheckBox* ChOneClass = nullptr; // "جميع الصف", hidden
    QMap<QString, QPushButton*> SheetButtons; // the hidden sheet buttons by objectName
    QPushButton* Command21 = nullptr;         // hidden: prepares the notices and YearCPU
    QMap<QString, QPushButton*> MarksButtons; // Command5, CpuCmd, lang4Comd (hidden)
    // Marks-distribution panel
    QFrame* pic_subject_list = nullptr;
    QComboBox* Comb_subject_list = nullptr;
    QPushButton* Command2 = nullptr;
    ui::HoverLabel* close_subject_list = nullptr;
    // Committee panel (stored hidden; nothing of the program shows it)
    QFrame* CommeteePic = nullptr;
    QLineEdit* Text1 = nullptr; // the committee name
    QLineEdit* Text2 = nullptr; // its second line
    QPushButton* Command6 = nullptr; // seat stickers (hidden)
    QPushButton* Command9 = nullptr; // answer-sheet receipts (hidden)
    QCheckBox* Check2 = nullptr;     // which sticker bar was pressed last (hidden)
    QMap<int, ui::HoverLabel*> Image5; // the picture bars 0..4
    QCheckBox* Check1 = nullptr;     // lists panel: "اظهر القسم" (hidden)
    // Status bar
    QFrame* Picture1 = nullptr;
    QLabel* Today = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* DayNumber = nullptr;
    QLabel* L1 = nullptr;
    QLabel* L2 = nullptr;
    QMap<int, ui::HoverLabel*> Image7; // credits image (index 1)
    QPushButton* LoadFile = nullptr;
    QPushButton* EndIt = nullptr;
    // Credits panel
    QFrame* ThanksPic = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Thanks = nullptr;
    ui::HoverLabel* Image8 = nullptr;
    // Others
    QLabel* Ver = nullptr;
    QLabel* Image3 = nullptr;  // home picture
    QLabel* MinLogo = nullptr; // report logo, beyond the right edge
    QPushButton* StudentsCount = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainForm();
    QPixmap topStrip_; // the title strip, drawn once
    void openMainConnection();
    void buildFrame();
    void buildTopBar();
    void buildMenus();
    void buildListsPanel();
    void buildSheetCommands();
    void buildSheetButtons();
    void buildNoticeCommand();
    void buildStatusBar();
    void buildOtherPanels();
    QMap<int, ui::HoverLabel*>* hoverArrayByName(const QString& arrayName);
    const QMap<int, ui::HoverLabel*>* hoverArrayByName(const QString& arrayName) const;

    // Tells the failure in flight of a sheet command (BatchRunner's message:
    // what failed and why) and logs it as `what`. Only inside a catch block.
    static void tellSheetFailure(const QString& what);

    // Start-up pieces
    void placeStartupGeometry();
    void takeTodayFromCalendar();
    void fillSectionsPass();
    void fillTracksPass();
    // The long-lived roster connection, opened again when it is closed;
    // throws the db::DbError that keeps it from opening.
    db::Connection& rosterConnection();
    void endProcess(int code);

    // Main-menu commands with sound error handling.
    void deleteAllStudents();    // item 14
    void deleteAllCourseClasses(); // item 9

    class SectionPasses;
    std::unique_ptr<SectionPasses> passes_;
    // The steps of the load routine that failed, told at its end.
    QStringList startupFailures_;
    std::unique_ptr<db::Connection> mainConnection_;
    std::unique_ptr<calendar::CalendarHost> calendarHost_;
    QPointer<calendar::MyCalendar> calendar_;
    QPoint dragOrigin_; // twips
    bool pressedOnSurface_ = false;
    bool unloading_ = false;
    exams::CommitteeSettings committeeSettings_;
    std::unique_ptr<printing::ListsPanel> listsPanel_;
    std::unique_ptr<printing::MarksBatch> marksBatch_;
    void printMarksSheets(int index);
    void selectPair(const QString& section, const QString& subject);
};

} // namespace velmora
