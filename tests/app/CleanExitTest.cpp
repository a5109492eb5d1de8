// A run that returns from main with the main window, a preview and other
// windows still open: the process must leave cleanly. The long-lived layouts
// (and their previews) are let go while the application object still exists;
// a crash at exit fails this test program as a whole. It is a program of its
// own so that nothing runs after the windows are left open.
#include "MainFormSupport.h"

#include "platform/report/Layout.h"
#include "platform/report/PreviewWindow.h"

#include <QApplication>

using namespace velmora;

class CleanExit : public test::MainFormTest {
protected:
    // The windows stay open: no tear-down that would close them.
    void TearDown() override {}
};

TEST_F(CleanExit, WindowsAndPreviewsLeftOpenAtReturnFromMain) {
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
