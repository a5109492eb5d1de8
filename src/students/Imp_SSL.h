#pragma once
// The courses import window Imp_SSL ("جلب بيانات طلاب المقررات"). The main
// menu presses RunExcel, which shows the file chooser in its courses mode;
// the chooser's OK shows this window and presses GetExsl, which shows the
// start panel; "ابدأ" reads the courses workbook and replaces T1
// (CoursesImport), reports, rebuilds the main window's section list and
// unloads.
//
// The window also carries a record browser over its row set ImportRows
// (T1, or orig after its grade-and-class filter), with commands that
// rebuild T1 from orig and empty the tables, and a database self-test. Its
// controls lie outside the visible area and never take the keyboard focus;
// no other window reaches them.
#include "ImportFrame.h"

#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QMap>
#include <QPointer>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::ui {
class HoverLabel;
}

namespace velmora::students {

class Imp_SSL : public ImportFrame {
    Q_OBJECT
public:
    static const QString Caption;     // "جلب بيانات طلاب المقررات"
    static const QString ChooserMode; // "استيراد مقررات"
    static const QString EndText;     // "انتهى"
    static const QString NoRecordsText; // "No records were returned using the query "

    // Creates the window on first use, which runs its load step; never shows it.
    static Imp_SSL* instance();
    static Imp_SSL* existing();

    // The chooser's OK: the window takes over the main window, shows and
    // presses GetExsl.
    void showForImport();

    // The command of the window: its text, and the connection it runs on.
    struct Command {
        QString CommandText;
        db::Connection* ActiveConnection = nullptr;
    };

    // ---- import panels
    QPushButton* GetExsl = nullptr;
    void RunExcel_Click();
    void GetExsl_Click();
    void AddNames_Click();

    // ---- record browser (outside the visible area)
    QFrame* ShowFrame = nullptr;
    QMap<int, QLabel*> ShowIt;            // fields 0..4 of the current row
    QPushButton* Command4 = nullptr;      // "اعرض"
    QLabel* Picture1 = nullptr;           // toolbar
    QMap<int, ui::HoverLabel*> DataRun;   // its hot spots 0..9
    QFrame* Shape1 = nullptr;
    QFrame* AddNewFrame = nullptr;
    QMap<int, QLineEdit*> Dat;            // entry boxes 0..7
    QMap<int, ui::HoverLabel*> Images;    // Image1, Image3, Image4, Image5 by number
    QFrame* PicSure = nullptr;
    QLabel* Picture3 = nullptr;
    QMap<int, ui::HoverLabel*> Sure;      // 0 yes, 1 no
    QComboBox* Combo3 = nullptr;          // grades
    QComboBox* Combo4 = nullptr;          // class numbers
    QPushButton* Show_Rec = nullptr;
    QPushButton* ShowData = nullptr;
    QPushButton* Rec_Next = nullptr;
    QPushButton* Rec_Pre = nullptr;
    QPushButton* Rec_AddIt = nullptr;
    QPushButton* Rec_EditIt = nullptr;
    QPushButton* Del_Rec = nullptr;
    QPushButton* DeleteAll = nullptr;
    QPushButton* Command3 = nullptr;      // "Delete T1"
    QPushButton* Command2 = nullptr;      // "ReorderIt"
    QPushButton* Command1 = nullptr;      // self-test
    QPushButton* Rec_Search = nullptr;
    QPushButton* Rec_Add = nullptr;
    QPushButton* Rec_Edit = nullptr;

    void Command4_Click();
    void Show_Rec_Click();
    void ShowData_Click();
    void Rec_Next_Click();
    void Rec_Pre_Click();
    void Rec_AddIt_Click();
    void Rec_EditIt_Click();
    void Del_Rec_Click();
    void DeleteAll_Click();
    void Command3_Click();
    void Command2_Click();
    void Command1_Click();
    void Rec_Search_Click() {}
    void Rec_Add_Click() {}
    void Rec_Edit_Click() {}
    void DataRun_Click(int index);
    void DataRun_MouseMove(int index);
    void Image_Click(int number); // Image1, Image3, Image4, Image5
    void Sure_Click(int index);

    // The window's shared data objects.
    db::Connection& importConnection() { return ImportConnection_; }
    db::Recordset& importRows() { return ImportRows_; }
    const Command& importCommand() const { return ImportCommand_; }
    bool endShown() const { return EndShown_; }

private:
    Imp_SSL();
    void buildBrowser();
    void browserLoadStep();
    void Form_Load();
    void releaseData() override;
    void openImportRows(const QString& sql);
    void step(bool forward);
    void clearEntryBoxes();
    void showEntryFrame(bool addMode);

    static seams::Window<Imp_SSL> s_instance;

    db::Connection ImportConnection_;
    Command ImportCommand_;
    db::Recordset ImportRows_;
    db::Connection browserConnection_; // the rebuild's own connection
    bool EndShown_ = false;
};

} // namespace velmora::students
