#include "Imp_SSL.h"

#include "CoursesImport.h"

#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/log/Log.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace velmora::students {

seams::Window<Imp_SSL> Imp_SSL::s_instance("students: Imp_SSL");
const QString Imp_SSL::Caption = QStringLiteral("جلب بيانات طلاب المقررات");
const QString Imp_SSL::ChooserMode = QStringLiteral("استيراد مقررات");
const QString Imp_SSL::EndText = QStringLiteral("انتهى");
const QString Imp_SSL::NoRecordsText = QStringLiteral("No records were returned using the query ");

Imp_SSL* Imp_SSL::instance() {
    if (!s_instance) {
        s_instance = new Imp_SSL;
        s_instance->Form_Load();
    }
    return s_instance;
}

Imp_SSL* Imp_SSL::existing() { return s_instance; }

Imp_SSL::Imp_SSL() : ImportFrame(QStringLiteral("Imp_SSL"), Caption) {
    buildFrame(QStringLiteral("جلب بيانات طلاب المقررات من ملف نظام نور"));
    ui::place(Picture2, 1155, 2625, 4635, 825);
    GetExsl = new QPushButton(QStringLiteral("استخراج بياتات الشعبة "), PicExsl);
    GetExsl->setObjectName(QStringLiteral("GetExsl"));
    GetExsl->setGeometry(10, 10, 140, 26);
    GetExsl->setFocusPolicy(Qt::NoFocus);
    GetExsl->hide();
    connect(RunExcel, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::RunExcel_Click", this, &Imp_SSL::RunExcel_Click));
    connect(GetExsl, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::GetExsl_Click", this, &Imp_SSL::GetExsl_Click));
    connect(AddNames, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Imp_SSL::AddNames_Click", this, &Imp_SSL::AddNames_Click));
    buildBrowser();
}

void Imp_SSL::Form_Load() {
    frameLoadStep();
    Picture2->hide();
    // The window's connection and row set, shared with the record browser.
    try {
        ImportConnection_.Open(data::connectionText());
        openImportRows(QStringLiteral("SELECT * FROM T1;"));
    } catch (const db::DbError& e) {
        // Only the hidden record browser had these rows: an import opens the
        // connection again and tells what fails then; here it is logged.
        log::failure(lcStudents(), QStringLiteral("opening T1 for the record browser"), e.message());
        ImportRows_ = db::Recordset();
    }
    // The record browser's part of the load step lives in Imp_SSLBrowser.cpp.
    browserLoadStep();
}

void Imp_SSL::openImportRows(const QString& sql) {
    ImportCommand_.CommandText = sql;
    ImportCommand_.ActiveConnection = &ImportConnection_;
    ImportRows_ = ImportConnection_.openTable(sql);
}

void Imp_SSL::showForImport() {
    showHoldingMainWindow();
    GetExsl_Click();
}

void Imp_SSL::RunExcel_Click() { openFileChooser(ChooserMode); }

void Imp_SSL::GetExsl_Click() {
    Picture2->show();
    AddNames->show();
    AddNames->setFocus();
}

void Imp_SSL::AddNames_Click() {
    if (importing_) return;
    beginImport();

    // The whole workbook is read before T1 is touched; a rejected or
    // unreadable workbook, or a failing write, leaves T1 as it was. The
    // database is opened only for an accepted workbook, so a rejection is
    // told as such whatever state the database is in.
    const ImportOutcome outcome = CoursesImport::run(
        data::schoolData().loadFile(),
        [this]() -> db::Connection& {
            ImportRows_ = db::Recordset();
            if (ImportConnection_.isOpen()) ImportConnection_.Close();
            ImportConnection_.Open(data::connectionText());
            ImportCommand_.CommandText = QStringLiteral("SELECT * FROM T1 ");
            ImportCommand_.ActiveConnection = &ImportConnection_;
            return ImportConnection_;
        },
        statusLine());
    flushStatus();

    // A rejection is also a workbook whose first sheet has no name header.
    if (reportNothingStored(outcome, ImportTexts::NotCourses, CoursesImport::RejectedLayouts)) return;
    data::SheetLayouts = outcome.sheetLayouts;
    SetNotTopMost(this);
    ShowMessage(ImportTexts::Notice, importedMessage(CoursesImport::SectionWord, outcome.sections, outcome.students), 1, 0);
    PicWait->hide();
    const QString notRefreshed = refreshSectionList();
    if (!notRefreshed.isEmpty()) ShowMessage(ImportTexts::Notice, notRefreshedMessage(notRefreshed), 1, 1);
    unloadWindow();
}

void Imp_SSL::releaseData() {
    ImportRows_ = db::Recordset();
    ImportConnection_.Close();
    browserConnection_.Close();
    ImportCommand_ = Command();
    if (s_instance == this) s_instance = nullptr;
}

} // namespace velmora::students
