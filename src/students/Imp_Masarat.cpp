#include "Imp_Masarat.h"

#include "TracksImport.h"

#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowRoutines.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace velmora::students {

seams::Window<Imp_Masarat> Imp_Masarat::s_instance("students: Imp_Masarat");
const QString Imp_Masarat::Caption = QStringLiteral("جلب بيانات طلاب المسارات");
const QString Imp_Masarat::ChooserMode = QStringLiteral("استيراد مسارات");

Imp_Masarat* Imp_Masarat::instance() {
    if (!s_instance) {
        s_instance = new Imp_Masarat;
        s_instance->Form_Load();
    }
    return s_instance;
}

Imp_Masarat* Imp_Masarat::existing() { return s_instance; }

Imp_Masarat::Imp_Masarat() : ImportFrame(QStringLiteral("Imp_Masarat"), Caption) {
    buildFrame(QStringLiteral("جلب بيانات طلاب المسارات من ملف نظام نور"));
    connect(RunExcel, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_Masarat::RunExcel_Click", this, &Imp_Masarat::RunExcel_Click));
    connect(AddNames, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_Masarat::AddNames_Click", this, &Imp_Masarat::AddNames_Click));
}

void Imp_Masarat::Form_Load() { frameLoadStep(); }

void Imp_Masarat::showForImport() {
    showHoldingMainWindow();
    AddNames->setFocus();
}

void Imp_Masarat::RunExcel_Click() { openFileChooser(ChooserMode); }

void Imp_Masarat::AddNames_Click() {
    if (importing_) return;
    beginImport();

    // The whole workbook is read before masarat is touched; a rejected or
    // unreadable workbook, or a failing write, leaves masarat as it was. The
    // database is opened only for an accepted workbook.
    const ImportOutcome outcome = TracksImport::run(
        data::schoolData().loadFile(),
        [this]() -> db::Connection& {
            if (connection_.isOpen()) connection_.Close();
            connection_.Open(data::connectionText());
            return connection_;
        },
        statusLine());
    flushStatus();

    if (reportNothingStored(outcome, ImportTexts::NotTracks, outcome.sheetLayouts)) return;
    SetNotTopMost(this);
    PicWait->hide();
    const QString notRefreshed = refreshSectionList();
    connection_.Close();
    ShowMessage(ImportTexts::Notice, importedMessage(TracksImport::SectionWord, outcome.sections, outcome.students), 1, 0);
    if (!notRefreshed.isEmpty()) ShowMessage(ImportTexts::Notice, notRefreshedMessage(notRefreshed), 1, 1);
    unloadWindow();
}

void Imp_Masarat::releaseData() {
    connection_.Close();
    if (s_instance == this) s_instance = nullptr;
}

} // namespace velmora::students
