// Every process-wide seam and slot is on the one list, and the one reset
// clears them all: set each through its own setter, then reset.
#include "app/InfoMain.h"
#include "app/MainForm.h"
#include "app/OpenFile.h"
#include "app/Wiring.h"
#include "calendar/Clock.h"
#include "data/LabelsWindow.h"
#include "data/MainShell.h"
#include "data/RegisterWindow.h"
#include "data/Schema.h"
#include "data/SchoolHeader.h"
#include "exams/CusLabel.h"
#include "exams/DataBaseSave.h"
#include "platform/Seams.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Shell.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSource.h"
#include "printing/BatchRunner.h"
#include "printing/ClassRoster.h"
#include "students/ImportHandOff.h"
#include "students/ImportServices.h"
#include "students/StudentsReorder.h"

#include <QImage>
#include <QPrinter>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora;

namespace {

struct Shell : data::MainShell {
    QWidget* mainWidget() override { return nullptr; }
    ui::SelectorCombo* sectionSelector() override { return nullptr; }
    ui::SelectorCombo* subjectSelector() override { return nullptr; }
    QString todayText() const override { return {}; }
    int dayNumber() const override { return 0; }
    db::Connection* mainConnection() override { return nullptr; }
};
struct Labels : data::LabelsWindow {
    void Show() override {}
};
struct Register : data::RegisterWindow {
    void openForMonthlyForm() override {}
};
struct HandOff : students::ImportHandOff {
    void startCoursesImport() override {}
    void startTracksImport() override {}
};

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

TEST(Seams, OneResetClearsEverySeamAndSlot) {
    // Every test seam, through its setter.
    desktop::setUrlOpener([](const QString&) {});
    desktop::setFileOpener([](const QString&) { return true; });
    desktop::setBeeper([] {});
    desktop::KeyboardLayout::setArabicSwitcher([] { return true; });
    desktop::KeyboardLayout::setSwitcher([] { return true; });
    ui::setMessageAnswerer([](const ui::ShownMessage&) { return ui::Answer::None; });
    report::PrintSession::setPrinterLookup([] { return std::unique_ptr<QPrinter>(); });
    report::PrintSession::setMessageSink([](const QString&, const QString&) {});
    report::PrintSession::setFallbackFolder(QStringLiteral("/nowhere"));
    report::PreviewWindow::setPrintDialogRunner([](QPrinter&, int, QWidget*) { return false; });
    workbook::detail::setChildLimits(1, 1);
    workbook::detail::setChildHook([](int) {});
    workbook::detail::setForkFunction([] { return pid_t(-1); });
    workbook::detail::setXlsxReadHere(true);
    workbook::WorkbookReader::Budget tiny;
    tiny.cells = 1;
    workbook::WorkbookReader::setBudget(tiny);
    const QDateTime fixed(QDate(2001, 2, 3), QTime(4, 5, 6));
    calendar::setClock([fixed] { return fixed; });
    data::setCreationHook([](data::CreationStep, const QString&) {});
    students::StudentsReorder::setPauseScale(0);
    printing::BatchRunner::setHookOverride([](printing::BatchRunner::Hooks&) {});
    exams::DataBaseSave::setOutput([](report::ReportLayout&) {});
    exams::CusLabel::setOutput([](report::ReportLayout&) {});
    MainForm::Hooks hooks;
    hooks.anotherCopyRunning = [] { return true; };
    MainForm::setHooks(hooks);
    OpenFile::setFolderProvider([] { return ChooserFolders(); });
    // Every slot of the composition root.
    Shell shell;
    Labels labels;
    Register reg;
    HandOff handOff;
    QWidget window;
    data::setMainShell(&shell);
    data::setLabelsWindow(&labels);
    data::setRegisterWindow(&reg);
    students::setImportHandOff(&handOff);
    students::ImportServices services;
    services.showHelpPage = [](int) {};
    students::setImportServices(services);
    printing::setExportRunner([](printing::ExportKind) {});
    data::setMinLogo(std::make_shared<const QImage>(3, 3, QImage::Format_RGB32));
    ui::setMainWindow(&window);
    InfoMain::setFileChooser([](const InfoMain::FileRequest&) {});
    OpenFile::Requester requester;
    requester.showAgain = [] {};
    OpenFile::setRequester(requester);

    EXPECT_EQ(sorted(seams::names(seams::Kind::TestSeam)),
              sorted({"desktop: URL opener", "desktop: file opener", "desktop: beep",
                      "desktop: Arabic keyboard switcher", "desktop: US keyboard switcher", "ui: message answerer",
                      "report: printer lookup, message sink, fallback folder", "report: print dialog runner",
                      "workbook: reading child's memory", "workbook: reading child's time",
                      "workbook: reading child hook", "workbook: fork", "workbook: .xlsx read in this process",
                      "workbook: budget", "calendar: clock", "data: database creation hook",
                      "students: the editor's pauses", "printing: batch hooks", "exams: label editor output",
                      "exams: labels window output", "app: main window start-up hooks",
                      "app: file chooser folders"}));
    EXPECT_EQ(sorted(seams::names(seams::Kind::Slot)),
              sorted({"data: main shell", "data: labels window", "data: register window", "students: import hand-off",
                      "students: import services", "printing: export runner", "data: report logo",
                      "ui: main window", "app: school window's file chooser", "app: file chooser's requester"}));
    EXPECT_EQ(calendar::currentDateTime(), fixed);
    EXPECT_EQ(workbook::WorkbookReader::budget().cells, 1);

    app::resetServices();

    EXPECT_NE(calendar::currentDateTime(), fixed);
    EXPECT_EQ(workbook::WorkbookReader::budget().cells, workbook::WorkbookReader::Budget().cells);
    EXPECT_EQ(data::mainShell(), nullptr);
    EXPECT_EQ(data::labelsWindow(), nullptr);
    EXPECT_EQ(data::registerWindow(), nullptr);
    EXPECT_EQ(students::importHandOff(), nullptr);
    EXPECT_FALSE(students::importServices().showHelpPage);
    EXPECT_EQ(ui::mainWindow(), nullptr);
    EXPECT_NE(data::minLogo()->size(), QSize(3, 3)); // the stored logo again
}
