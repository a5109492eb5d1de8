// A run that returns from main with the main window, a preview and other
// windows still open: the process must leave cleanly. The long-lived layouts
// (and their previews) are let go while the application object still exists;
// a crash at exit fails this test program as a whole. It is a program of its
// own so that nothing runs after the windows are left open.
//
// The one reset after every test closes the windows a test leaves open, so
// the windows that stay open at the return from main are opened after it:
// in the tear-down of the test environment, the last thing before main
// returns. The test before it leaves windows open the way a careless test
// would, and the environment finds them closed by the reset.
#include "MainFormSupport.h"

#include "platform/report/Layout.h"
#include "platform/report/PreviewWindow.h"

#include <QApplication>

using namespace velmora;

namespace {

void openWindowsAndPreviews() {
    MainForm* f = MainForm::instance();
    f->show();
    report::ReportLayout& books = report::layout(QStringLiteral("Books"));
    books.Show();
    report::layout(QStringLiteral("StudentsNames")).Show();
    QApplication::processEvents();
    ASSERT_NE(books.preview(), nullptr);
    EXPECT_TRUE(books.preview()->isVisible());
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(InfoMain::existing(), nullptr);
}

class CleanExit : public test::MainFormTest {
protected:
    // The windows stay open: no tear-down that would close them.
    void TearDown() override {}
};

// Opens the windows again once the last test and its reset are over, and
// leaves them open for the return from main.
class LeftOpenAtExit : public ::testing::Environment {
public:
    void TearDown() override {
        // The reset after the test closed what it left open.
        EXPECT_EQ(MainForm::existing(), nullptr);
        EXPECT_EQ(InfoMain::existing(), nullptr);
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());

        home_ = std::make_unique<test::ScopedHome>();
        ASSERT_TRUE(data::DataRoot::ensureCreated());
        app::installServices();
        MainForm::Hooks h;
        h.anotherCopyRunning = [] { return false; };
        h.endProcess = [](int) {};
        MainForm::setHooks(h);
        desktop::KeyboardLayout::setSwitcher([] { return true; });
        ui::setMessageAnswerer([](const ui::ShownMessage&) { return ui::Answer::Ok; });
        openWindowsAndPreviews();
    }

private:
    std::unique_ptr<test::ScopedHome> home_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new LeftOpenAtExit);

} // namespace

TEST_F(CleanExit, WindowsAndPreviewsLeftOpenByATest) { openWindowsAndPreviews(); }
