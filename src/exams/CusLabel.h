#pragma once
// The labels window CusLabel ("ملصقات مخصصة"): for one course of a section or
// one track class it prints stickers (LabelPCus) or a two-column name list
// (LabelNames) under the name of an exam committee typed by the user, two
// students to a row.
//
// The mode (course section or track class) is taken from the main window's
// section selector once, when the window loads, and used for its own list
// and for every print, so a later change in the main window cannot make a
// print query the other table. The window is modeless, leaves the main
// window enabled, and shows and enables it when it unloads.
#include "data/LabelsWindow.h"
#include "exams/LabelRows.h"

#include <QMap>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::report {
class ReportLayout;
}

namespace velmora::ui {
class HoverLabel;
class SelectorCombo;
} // namespace velmora::ui

namespace velmora::exams {

class CusLabel : public QWidget {
    Q_OBJECT
public:
    // The window, loading it first when it is not loaded (the load routine
    // runs then); never shows it.
    static CusLabel* instance();
    // The window when it is loaded, else null.
    static CusLabel* existing();
    // Loads the window when needed, shows it modeless and raises it.
    static CusLabel* Show();

    // Where a print hands its prepared layout: by default the layout's
    // modeless preview. Tests record the layout instead.
    using Output = std::function<void(report::ReportLayout&)>;
    static void setOutput(Output output);
    static void resetOutput();

    ~CusLabel() override;

    LabelMode mode() const { return mode_; }

    // Controls, named as in the window.
    QGroupBox* Frame1 = nullptr;
    ui::SelectorCombo* Sho3bah_1 = nullptr; // sections (course mode) or classes (track mode)
    ui::SelectorCombo* Sho3bah_2 = nullptr; // courses of the chosen section; hidden in track mode
    QMap<int, QLabel*> Item;                // Item(2): "السنة"
    QLineEdit* Text1 = nullptr;             // the committee name
    QMap<int, ui::HoverLabel*> TF;          // 0 name list, 1 stickers
    ui::HoverLabel* Image1 = nullptr;       // close picture
    QPushButton* Image3 = nullptr;          // stickers (hidden)
    QPushButton* Image4 = nullptr;          // name list (hidden)

    // Event routines.
    void Sho3bah_1_Click();
    void TF_Click(int index);
    void Image1_Click();
    void Image3_Click(); // stickers
    void Image4_Click(); // name list

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CusLabel();
    void buildControls();
    void Form_Load();
    void Form_Unload();
    enum class Print { Stickers, NameList };
    // Reads the students of the chosen section (and course), fills LabelRows
    // and hands the bound layout to the output. A failure anywhere shows a
    // message and no preview, and leaves LabelRows empty.
    void print(Print kind);
    // Runs a routine that reads the database or a layout; a failure is told
    // as `lead` and the reason, logged as `what` failing, and false returned.
    bool attempt(const char* what, const QString& lead, const std::function<void()>& routine);

    LabelMode mode_ = LabelMode::Track;
    bool unloaded_ = false;
};

// The close picture of the labels windows: a white power symbol on a red
// square, 26 x 25 pixels.
QPixmap closePowerPicture();

// The labels window as the lists panel opens it (data::LabelsWindow); the
// program's wiring (app/Wiring.cpp) installs one.
class LabelsWindowOpener final : public data::LabelsWindow {
public:
    void Show() override;
};

} // namespace velmora::exams
