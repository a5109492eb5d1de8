#include "platform/ui/WindowRoutines.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

using namespace velmora::ui;

TEST(WaitSeconds, ZeroOrLessReturnsAtOnceWithoutRunningEvents) {
    for (double seconds : {0.0, -1.0}) {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QElapsedTimer clock;
        clock.start();
        WaitSeconds(seconds);
        EXPECT_LT(clock.elapsed(), 50) << seconds;
        EXPECT_FALSE(ran) << seconds;
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST(WaitSeconds, WaitsAtLeastTheTimeWhileEventsRun) {
    int fired = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++fired; });
    ticker.start(10);
    QElapsedTimer clock;
    clock.start();
    WaitSeconds(0.1);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 100);
    EXPECT_LT(elapsed, 1000);
    EXPECT_GE(fired, 1); // the timer fired inside the wait
}

TEST(WaitSeconds, NestedWaitFromAnEventRoutine) {
    // A routine that runs during a wait and waits itself (a click during a
    // batch print's pause): both return, the outer one after its own time.
    bool innerDone = false;
    QTimer::singleShot(10, [&] {
        WaitSeconds(0.05);
        innerDone = true;
    });
    QElapsedTimer clock;
    clock.start();
    WaitSeconds(0.03);
    EXPECT_TRUE(innerDone);
    EXPECT_GE(clock.elapsed(), 30);
}

TEST(TopMost, KeepsVisibilityAndGeometry) {
    QWidget shown;
    shown.setGeometry(120, 80, 300, 200);
    shown.show();
    SetTopMost(&shown);
    EXPECT_TRUE(isTopMost(&shown));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.geometry(), QRect(120, 80, 300, 200));
    SetNotTopMost(&shown);
    EXPECT_FALSE(isTopMost(&shown));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.geometry(), QRect(120, 80, 300, 200));

    // Hidden windows stay hidden and stay topmost once shown.
    QWidget hidden;
    hidden.setGeometry(10, 20, 100, 50);
    SetTopMost(&hidden);
    EXPECT_FALSE(hidden.isVisible());
    hidden.show();
    EXPECT_TRUE(isTopMost(&hidden));
    EXPECT_EQ(hidden.geometry(), QRect(10, 20, 100, 50));
}

TEST(TopMost, ChildWidgetStandsForItsWindow) {
    QWidget window;
    auto* child = new QWidget(&window);
    SetTopMost(child);
    EXPECT_FALSE(child->isWindow());
    EXPECT_TRUE(isTopMost(&window));
}
