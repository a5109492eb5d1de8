// Entry point of every test executable: a QApplication (offscreen unless the
// caller chose a platform), right-to-left as the program runs, and a fresh
// program folder for the whole run. After every test the one reset puts
// every process-wide state back to its start (platform/Seams.h: the desktop's
// services, empty slots, the program's own variables and caches, no window
// left), so that what one test left never reaches the next; a state the
// reset could not put back fails that test, by name. Each test starts with
// the reader of this build (the program looks for its reader beside itself,
// and a test program is not the program).
#include "platform/Seams.h"
#include "platform/workbook/WorkbookSource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {
class SeamsReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        velmora::workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
    }
    // Runs before the result printer's (test ends are told to the listeners
    // in reverse order), so that a failure here is printed with the test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        velmora::seams::resetAll();
        const QStringList left = velmora::seams::notAtStart();
        if (!left.isEmpty())
            ADD_FAILURE() << "not back at its start after the reset: " << left.join(QStringLiteral(", ")).toStdString();
    }
};
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamsReset);
    return RUN_ALL_TESTS();
}
