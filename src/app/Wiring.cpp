#include "app/Wiring.h"
#include "platform/Seams.h"

#include "app/InfoMain.h"
#include "app/MainForm.h"
#include "app/MyHelp.h"
#include "app/OpenFile.h"
#include "data/LabelsWindow.h"
#include "data/MainShell.h"
#include "data/RegisterWindow.h"
#include "data/SchoolHeader.h"
#include "exams/CusLabel.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ProgramName.h"
#include "platform/ui/ProgramStyle.h"
#include "printing/ClassRoster.h"
#include "printing/NameExports.h"
#include "register/StudentsSelect.h"
#include "students/ImportHandOff.h"
#include "students/ImportServices.h"

#include <QApplication>
#include <QLabel>

namespace velmora::app {

namespace {
// The windows of the upper folders as the lower ones reach them; they hold
// no state of their own and live for the whole run.
students::ImportWindowsHandOff g_importWindows;
exams::LabelsWindowOpener g_labelsWindow;
reg::RegisterWindowOpener g_registerWindow;
} // namespace

void prepareApplication() {
    QApplication::setApplicationName(QStringLiteral("velmora"));
    // The caption of a window without one of its own, and what the window
    // system puts after every other caption.
    QApplication::setApplicationDisplayName(ui::ProgramName);
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION_TEXT));
    ui::registerFontSubstitutions();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Qt's own dialogs (print, files) in Arabic.
    report::loadQtTranslations();
    // The focus ring, accelerators only while Alt is held, and no focus for
    // what lies out of sight.
    ui::installProgramLook();
}

void installServices() {
    // The imports: the file chooser and the help window live in app/, the
    // import windows in students/ above the chooser's hand-off.
    students::ImportServices imports;
    imports.showFileChooser = [](const QString& okCaption, const QString& pattern) {
        OpenFile::openForMode(okCaption, pattern);
    };
    imports.showHelpPage = [](int page) { MyHelp::showPage(page); };
    students::setImportServices(std::move(imports));
    students::setImportHandOff(&g_importWindows);
    // The file chooser and the school-information window, each for the
    // other: the window's hidden file requests open the chooser, and the
    // chooser stands beside the window and shows it again on "فتح".
    InfoMain::setFileChooser([](const InfoMain::FileRequest& request) {
        OpenFile* chooser = OpenFile::instance();
        const QString folder = request.inDocuments ? OpenFile::userFolders().documents : request.folder;
        if (!folder.isEmpty()) chooser->setFolder(folder);
        OpenFile::openForMode(OpenFile::OpenCaption, request.pattern);
        if (request.openSavePanel) chooser->setOpenSavePanelVisible(true);
    });
    OpenFile::Requester requester;
    requester.geometry = [] {
        const InfoMain* info = InfoMain::existing();
        return info ? info->geometry() : InfoMain::defaultGeometry();
    };
    requester.fileChosen = [] {
        if (InfoMain* info = InfoMain::existing()) info->AutoSaveIt_Click();
    };
    requester.showAgain = [] { InfoMain::showFromChooser(); };
    OpenFile::setRequester(std::move(requester));
    // The lists panel's labels and register items.
    data::setLabelsWindow(&g_labelsWindow);
    data::setRegisterWindow(&g_registerWindow);
    // The roster load runs the workbook and document exports the lists panel asks for.
    printing::setExportRunner(printing::runNameExport);
}

void attachMainWindow(MainForm& form) {
    // The logo of every report header is this window's MinLogo.
    data::setMinLogo(std::make_shared<const QImage>(form.MinLogo->pixmap().toImage()));
    ui::setMainWindow(&form);
    data::setMainShell(&form);
}

void detachMainWindow(MainForm& form) {
    if (data::mainShell() == &form) data::setMainShell(nullptr);
    if (ui::mainWindow() == &form) ui::setMainWindow(nullptr);
}

void resetServices() { seams::resetAll(); }

} // namespace velmora::app
