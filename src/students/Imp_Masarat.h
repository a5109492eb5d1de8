#pragma once
// The tracks import window Imp_Masarat ("جلب بيانات طلاب المسارات"): the
// main menu presses RunExcel, which shows the file chooser in its tracks
// mode; the chooser's OK shows this window with its start panel; "ابدأ"
// reads the tracks workbook and replaces masarat (TracksImport), rebuilds the
// main window's section list, reports and unloads.
#include "ImportFrame.h"

#include "platform/Seams.h"
#include "platform/db/Connection.h"

#include <QPointer>

namespace velmora::students {

class Imp_Masarat : public ImportFrame {
    Q_OBJECT
public:
    static const QString Caption;     // "جلب بيانات طلاب المسارات"
    static const QString ChooserMode; // "استيراد مسارات"

    // Creates the window on first use, which runs its load step; never shows it.
    static Imp_Masarat* instance();
    static Imp_Masarat* existing();

    // The chooser's OK: the window takes over the main window and shows
    // with its start panel.
    void showForImport();

    // Event routines.
    void RunExcel_Click();
    void AddNames_Click();

private:
    Imp_Masarat();
    void Form_Load();
    void releaseData() override;

    static seams::Window<Imp_Masarat> s_instance;
    db::Connection connection_;
};

} // namespace velmora::students
