// The application object's net: what still reaches it from an event routine
// is logged on one line and the event dropped; no window opens from there.
// A program of its own, with its own main, so that the application object
// is the program's (app::Application) and not the test main's.
#include "app/Application.h"
#include "platform/ui/MessageBox.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QEvent>

#include <stdexcept>

using namespace velmora;

namespace {

// An event routine that lets its failure go, as no routine of the program
// may.
class Unguarded : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("an unforeseen failure"); }
};

} // namespace

TEST(ApplicationNet, LogsWhatEscapesAnEventRoutineAndOpensNoWindow) {
    test::LogCapture log;
    int told = 0;
    ui::setMessageAnswerer([&](const ui::ShownMessage&) {
        ++told;
        return ui::Answer::Ok;
    });
    Unguarded receiver;
    receiver.setObjectName(QStringLiteral("Command1"));
    QEvent event(QEvent::User);

    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("velmora.app: an event routine of Command1 (QObject) failed: "
                                                      "an unforeseen failure")));
    ui::clearMessageAnswerer();
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app::Application application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
