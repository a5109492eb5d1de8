// Entry point of every test executable: a QApplication (offscreen unless the
// caller chose a platform), right-to-left as the program runs, and a fresh
// program folder for the whole run. After every test each process-wide seam
// goes back to the desktop's behaviour and each slot to empty, so that what
// one test put in place never reaches the next.
#include "platform/Seams.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {
class SeamsReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { velmora::seams::resetAll(); }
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
