#pragma once
// The frame the courses and tracks import windows share: a fixed tool
// window of 6720 x 4860 twips with the title strip, the workbook panel
// PicExsl with its start panel Picture2 and the start button AddNames
// ("ابدأ"), the wait panel PicWait with the status line Status, and the
// entry button RunExcel outside the visible area.
//
// While an import runs the window cannot be closed, and the events that
// let the status line repaint exclude user input, so that no click runs
// another command in the middle of an import.
#include "ImportCommon.h"

#include "platform/ui/BusyToken.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace velmora::students {

class ImportFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int FormWidth = 6720;
    static constexpr int FormHeight = 4860;

    QLabel* Title = nullptr;
    QFrame* PicExsl = nullptr;
    QLabel* Image6 = nullptr;       // spreadsheet picture of the workbook panel
    QFrame* Picture2 = nullptr;     // start panel
    QPushButton* AddNames = nullptr; // "ابدأ"
    QFrame* PicWait = nullptr;
    QLabel* Image2 = nullptr;       // hourglass
    QLabel* Status = nullptr;
    QPushButton* RunExcel = nullptr;

    bool isImporting() const { return importing_; }
    // The window holds the main window disabled from the chooser's hand-off
    // until it unloads.
    bool holdsMainWindow() const { return busy_.isHeld(); }

protected:
    ImportFrame(const QString& objectName, const QString& caption);

    // Builds the shared controls; the load step of each window places them.
    void buildFrame(const QString& titleCaption);
    // Load step shared by both windows: topmost, size, panels placed.
    void frameLoadStep();
    // The start of an import: AddNames hidden, the wait panel shown.
    void beginImport();
    // The status callback of an import: keeps the text and, at most every
    // 25 ms, shows it and lets pending non-input events run.
    ImportStatus statusLine();
    void showStatus(const QString& text);
    // Shows the last status text that the 25 ms limit held back.
    void flushStatus();
    // Lets pending events run, user input excluded.
    static void pumpEvents();
    // Takes over the main window (the chooser's hand-off).
    void holdMainWindow() { busy_.acquire(); }
    // The chooser's hand-off: the main window taken over, this window shown,
    // raised and activated.
    void showHoldingMainWindow();
    // RunExcel: the file chooser in this window's mode (its OK caption) for
    // "*.xls" workbooks, and the workbook panel shown.
    void openFileChooser(const QString& chooserMode);
    // The end of an import that stored nothing; false for one that stored
    // its rows. Rejected: the message with firstLine and the offer of the
    // help page, shown with SheetLayouts set to rejectedLayouts, then the
    // window unloads. Failed: the error message, then the window unloads
    // and the main window is enabled again.
    bool reportNothingStored(const ImportOutcome& outcome, const QString& firstLine, const QString& rejectedLayouts);

    // The unload step: the wait panel shown, events let run once, the
    // window's own unload work (releaseData), the main window enabled and
    // focused; the window is then destroyed.
    void unloadWindow();
    virtual void releaseData() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    bool importing_ = false;

private:
    ui::BusyToken busy_;
    bool unloaded_ = false;
    bool centred_ = false;
    QElapsedTimer statusClock_;
    QString pendingStatus_;
};

} // namespace velmora::students
