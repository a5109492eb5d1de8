#pragma once
// The record-number repair window Reset_ids: lists the student rows of T1
// without an academic-record number and fills them in, by hand for one
// listed student or automatically from the numbers the same names already
// carry. One instance, created on first use (which runs its load step and
// disables the main window through a busy token) and destroyed when closed
// (which enables the main window).
#include "platform/ui/BusyToken.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora::students {

class Reset_ids : public QWidget {
    Q_OBJECT
public:
    static Reset_ids* instance();
    static Reset_ids* existing();
    // The main-menu command: the window, shown and raised.
    static Reset_ids* showRepair();

    ~Reset_ids() override;

    QPushButton* Command1 = nullptr;  // automatic repair
    QLabel* lab_count = nullptr;
    QFrame* Line1 = nullptr;
    QListWidget* List2 = nullptr;     // missing rows
    QFrame* Picture1 = nullptr;       // manual-repair panel
    QLabel* Label1 = nullptr;
    QLabel* lab_to_edit = nullptr;
    QLineEdit* stu_new_id = nullptr;
    QPushButton* cmd_update = nullptr;
    QListWidget* List1 = nullptr;     // known pairs (hidden)

    // Refreshes the count and both lists from T1; returns an empty text.
    QString Get_Currnt_Ids();
    void List2_Click();
    void cmd_update_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Reset_ids();
    void buildControls();
    void Form_Load();

    ui::BusyToken busy_;
};

} // namespace velmora::students
