// The one reset clears every test seam and slot: set each through its own
// setter, then reset.
#include "support/FakePrintSystem.h"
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
#include <QLocale>
#include <QPrinter>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace velmora;

namespace {

// Gives each registered test seam and slot a value other than its start, asks the seams registry
// whether one was missed, then calls app::resetServices() and checks that the registry and a
// number of getters are back at the start. The four structs here are inert implementations whose
// addresses fill the slots; the test needs them as objects and does not call their methods. The
// last two tests form a pair: one leaves HOME and the default locale changed, the other checks
// that nothing of that reached it.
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

} // namespace

TEST(Seams, OneResetClearsEverySeamAndSlot) {
    // Every test seam, through its setter.
    desktop::setUrlOpener([](const QString&) {});
    desktop::setFileOpener([](const QString&) { return true; });
    desktop::setBeeper([] {});
    desktop::KeyboardLayout::setArabicSwitcher([] { return true; });
    desktop::KeyboardLayout::setSwitcher([] { return true; });
    ui::setMessageAnswerer([](const ui::ShownMessage&) { return ui::Answer::None; });
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    report::PrintSession::setMessageSink([](const QString&, const QString&) {});
    report::PrintSession::setFallbackFolder(QStringLiteral("/nowhere"));
    report::PreviewWindow::setPrintDialogRunner([](report::PrintChoice&, int, const QString&, QWidget*) { return false; });
    // The values here and below have to differ from the start values and need not make sense: no
    // workbook is read before the reset.
    workbook::detail::setReaderLimits(1, 1);
    workbook::detail::setReaderBackstop(1);
    workbook::detail::setReaderCommand({QStringLiteral("/nowhere")});
    workbook::detail::setReaderStarted([](pid_t) {});
    const auto noReading = [](int, workbook::detail::RecordWriter&, const workbook::detail::ReaderLimits&) {
        return qint32(0);
    };
    workbook::detail::setReadHere(noReading, noReading);
    // One field differs from a default Budget. The checks on cells below read 1 before the reset
    // and the default's own number after it.
    workbook::WorkbookReader::Budget tiny;
    tiny.cells = 1;
    workbook::WorkbookReader::setBudget(tiny);
    // The clock function holds a copy of this moment and returns it on each call, so equality
    // shows the seam is in use and inequality after the reset shows real time is back.
    const QDateTime fixed(QDate(2001, 2, 3), QTime(4, 5, 6));
    calendar::setClock([fixed] { return fixed; });
    data::setCreationHook([](data::CreationStep, const QString&) {});
    students::StudentsReorder::setPauseScale(0);
    printing::BatchRunner::setHookOverride([](printing::BatchRunner::Hooks&) {});
    exams::DataBaseSave::setOutput([](report::ReportLayout&) {});
    exams::CusLabel::setOutput([](report::ReportLayout&) {});
    // One filled hook is enough to take the seam off its start; the other hooks keep what a
    // default Hooks holds.
    MainForm::Hooks hooks;
    hooks.anotherCopyRunning = [] { return true; };
    MainForm::setHooks(hooks);
    OpenFile::setFolderProvider([] { return ChooserFolders(); });
    // Every slot of the composition root.
    Shell shell;
    // The slots are given the addresses of these locals, so the reset has to run before the end of
    // the test, while the objects still exist.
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
    // The size 3 by 3 is the mark by which the check after the reset tells this picture from the
    // stored logo.
    data::setMinLogo(std::make_shared<const QImage>(3, 3, QImage::Format_RGB32));
    ui::setMainWindow(&window);
    InfoMain::setFileChooser([](const InfoMain::FileRequest&) {});
    OpenFile::Requester requester;
    requester.showAgain = [] {};
    OpenFile::setRequester(requester);

    // Each setter reached its seam: no test seam or slot is left at its
    // start, so a new one fails here until it is set above. (That every
    // process-wide state is a seam at all is the test `statics`'s.)
    QStringList all = seams::names(seams::Kind::TestSeam) + seams::names(seams::Kind::Slot);
    // Taken before the reset. The loop asks for containment, so a further name in this list would
    // do no harm, while a missing one is reported by name.
    const QStringList set = seams::notAtStart();
    for (const QString& name : all) EXPECT_TRUE(set.contains(name)) << name.toStdString() << " was not set";
    // A shared name would let one seam that was set cover for another that was not. Were two of
    // ten names equal, this list would shrink to nine and the sizes would differ.
    all.removeDuplicates();
    EXPECT_EQ(all.size(), seams::names(seams::Kind::TestSeam).size() + seams::names(seams::Kind::Slot).size())
        << "two seams share a name";
    EXPECT_EQ(calendar::currentDateTime(), fixed);
    EXPECT_EQ(workbook::WorkbookReader::budget().cells, 1);

    app::resetServices();

    // An empty list covers every registered seam at once; the getters below confirm a part of them
    // independently of the registry.
    EXPECT_EQ(seams::notAtStart(), QStringList());
    EXPECT_NE(calendar::currentDateTime(), fixed);
    EXPECT_EQ(workbook::WorkbookReader::budget().cells, workbook::WorkbookReader::Budget().cells);
    EXPECT_EQ(data::mainShell(), nullptr);
    EXPECT_EQ(data::labelsWindow(), nullptr);
    EXPECT_EQ(data::registerWindow(), nullptr);
    EXPECT_EQ(students::importHandOff(), nullptr);
    EXPECT_FALSE(students::importServices().showHelpPage);
    EXPECT_EQ(ui::mainWindow(), nullptr);
    // Unlike the window slots above, this one is not null after a reset: the pointer is
    // dereferenced here and must lead to a picture.
    EXPECT_NE(data::minLogo()->size(), QSize(3, 3)); // the stored logo again
}

// What a test leaves in the environment or the default locale goes with it
// (the test main puts back the run's own), whichever of the two runs first.
TEST(Seams, ATestLeavesHomeAndTheLocaleChanged) {
    // Left changed at the end of this test, since the next one looks for exactly this value.
    qputenv("HOME", "/nowhere/left-by-a-test");
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    EXPECT_EQ(qgetenv("HOME"), QByteArray("/nowhere/left-by-a-test"));
}

// Also passes when run alone or first, because it then sees the run's own values. It does need a
// run whose own default locale is not Arabic.
TEST(Seams, TheNextTestSeesTheRunsOwnHomeAndLocale) {
    EXPECT_NE(qgetenv("HOME"), QByteArray("/nowhere/left-by-a-test"));
    EXPECT_NE(QLocale().language(), QLocale::Arabic);
}
