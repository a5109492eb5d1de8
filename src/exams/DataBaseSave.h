#pragma once
// The label editor DataBaseSave ("ملصقات مخصصة"): a free list of label texts
// kept in Labels.mdb (table T1: an automatic id, then D0 class text, D1 name,
// D2 number, D3 committee), browsed one record at a time, added to, corrected
// and printed on the sticker layout LabelPCus two labels to a row.
//
// The connection and the table's recordset outlive the window: a new opening
// closes and reopens them. While the window is open it holds the main window
// disabled; unloading shows and enables it again.
#include "platform/db/Recordset.h"

#include <QMap>
#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::report {
class ReportLayout;
}

namespace velmora::ui {
class BusyToken;
}

namespace velmora::db {
class DbError;
}

namespace velmora::exams {

// A section entry "A-B-C" as the editor's class list shows it: "B A C".
// Pieces after the third are dropped and none is trimmed; an entry of two
// pieces gives "B A", a single piece stays as it is.
QString rearrangeSectionEntry(const QString& entry);

// The print's row set: eight text fields d0..d7, two records to a row; a
// record's four label texts (positions 1 to 4 of T1) fill d0..d3 or d4..d7.
// An odd last record leaves d4..d7 of the last row empty.
class CustomLabelRowSet : public db::RowSet {
public:
    CustomLabelRowSet() { rebuild(); }
    void rebuild();
    void fill(const db::RowData& records);
};

class DataBaseSave : public QWidget {
    Q_OBJECT
public:
    // Loads the window when needed (its load routine runs then), disables the
    // main window, shows the editor modeless and raises it.
    static DataBaseSave* Show();
    // The window when it is loaded, else null.
    static DataBaseSave* existing();

    // Where a print hands its bound layout: by default its modeless preview.
    using Output = std::function<void(report::ReportLayout&)>;
    static void setOutput(Output output);
    static void resetOutput();

    // The records of the table, kept for the run.
    static db::Recordset& LabelRecords();
    // The print's rows, left bound to LabelPCus.
    static CustomLabelRowSet& CustomLabelRows();

    ~DataBaseSave() override;

    // Controls, named as in the window.
    QLabel* Title = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Image1 = nullptr;               // close picture
    QComboBox* Combo4 = nullptr;
    QMap<int, QLabel*> Item;
    QMap<int, QLineEdit*> Dat;
    QLabel* Picture1 = nullptr;             // the image bar
    QMap<int, QLabel*> DataRun;             // hot areas over the bar
    QLabel* Image3 = nullptr;               // print
    QFrame* Shape1 = nullptr;               // hover marker
    QLabel* SaveChanges = nullptr;          // confirm panel of an addition
    QLabel* Image5 = nullptr;               // cancel the addition
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdFoward = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdSave = nullptr;

    // Event routines.
    void DataRun_Click(int index);
    void DataRun_MouseMove(int index);
    void cmdBack_Click();
    void cmdFoward_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void Combo4_Click();
    void SaveChanges_Click();
    void Image5_Click();
    void Image3_Click();
    void Dat_GotFocus(int index);
    void Image1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataBaseSave();
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void showRecord();
    // True when every box holds text; otherwise says so.
    bool boxesFilled();
    // A write of `what` that failed: the pending edit dropped, the failure
    // told with its reason and logged.
    void dropPendingEdit(db::Recordset& records, const char* what, const db::DbError& error);
    void moveFirst();
    void moveLast();

    std::unique_ptr<ui::BusyToken> busy_;
    bool unloaded_ = false;
};

} // namespace velmora::exams
