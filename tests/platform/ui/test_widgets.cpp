#include "platform/ui/BusyToken.h"
#include "platform/ui/Drag.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/SelectorCombo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <memory>

using namespace velmora::ui;

namespace {

void sendMouse(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct ComboFixture : ::testing::Test {
    SelectorCombo combo;
    QList<int> clicks; // listIndex() seen by each listClick
    void SetUp() override {
        QObject::connect(&combo, &SelectorCombo::listClick, [this] { clicks << combo.listIndex(); });
        for (const char* s : {"الشعبة 1", "الشعبة 2", "الأول الثانوي - 1"}) combo.addEntry(QString::fromUtf8(s));
    }
};

} // namespace

TEST_F(ComboFixture, FillingSelectsNothingAndStaysSilent) {
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.entryCount(), 3);
    EXPECT_EQ(combo.entries().at(2), QStringLiteral("الأول الثانوي - 1"));
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(ComboFixture, SettingTheIndexAlwaysRunsTheClickRoutineAtOnce) {
    combo.setListIndex(1);
    combo.setListIndex(1); // same index again
    combo.setListIndex(-1);
    combo.setListIndex(0);
    EXPECT_EQ(clicks, (QList<int>{1, 1, -1, 0}));
    EXPECT_EQ(combo.listText(), QStringLiteral("الشعبة 1"));
}

TEST_F(ComboFixture, OutOfRangeIndexChangesNothing) {
    combo.setListIndex(2);
    clicks.clear();
    combo.setListIndex(3);
    combo.setListIndex(-2);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(combo.listIndex(), 2);
}

TEST_F(ComboFixture, AddingRemovingAndClearingNeverClick) {
    combo.setListIndex(1);
    clicks.clear();
    combo.addEntry(QStringLiteral("الشعبة 3"));
    EXPECT_EQ(combo.listIndex(), 1);
    combo.removeEntry(1);
    EXPECT_EQ(combo.listIndex(), -1);
    combo.clearEntries();
    EXPECT_EQ(combo.listIndex(), -1);
    combo.addEntry(QStringLiteral("الشعبة 4"));
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(ComboFixture, UserPickRunsTheSameRoutine) {
    combo.setListIndex(0);
    clicks.clear();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(clicks, (QList<int>{1}));
}

TEST(HoverLabel, ReportsMovesPressesAndLeftClicksOnly) {
    HoverLabel label(QStringLiteral("مسح"));
    label.resize(100, 30);
    int clicked = 0, moved = 0;
    QList<Qt::MouseButton> pressed;
    QObject::connect(&label, &HoverLabel::clicked, [&] { ++clicked; });
    QObject::connect(&label, &HoverLabel::pointerMoved, [&] { ++moved; });
    QObject::connect(&label, &HoverLabel::pressed, [&](Qt::MouseButton b) { pressed << b; });

    sendMouse(&label, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    sendMouse(&label, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
    sendMouse(&label, QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(clicked, 0);
    sendMouse(&label, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&label, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked, 1);
    // Released outside the label: no click.
    sendMouse(&label, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&label, QEvent::MouseButtonRelease, {200, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(pressed, (QList<Qt::MouseButton>{Qt::RightButton, Qt::LeftButton, Qt::LeftButton}));
}

TEST(BusyToken, MainWindowEnabledOnlyWhenEveryHolderHasReleased) {
    QWidget main;
    setMainWindow(&main);
    {
        BusyToken a;
        auto b = std::make_unique<BusyToken>();
        a.acquire();
        a.acquire(); // one token counts once
        b->acquire();
        EXPECT_EQ(busyCount(), 2);
        EXPECT_FALSE(main.isEnabled());
        a.release();
        a.release();
        EXPECT_EQ(busyCount(), 1);
        EXPECT_FALSE(main.isEnabled());
        b.reset(); // destructor gives the token back
        EXPECT_EQ(busyCount(), 0);
        EXPECT_TRUE(main.isEnabled());
        a.acquire();
        EXPECT_FALSE(main.isEnabled());
    }
    EXPECT_EQ(busyCount(), 0);
    EXPECT_TRUE(main.isEnabled());
}

struct DragFixture : ::testing::Test {
    QWidget window;
    QPoint start;
    QWidget* strip = nullptr;  // handle
    QWidget* title = nullptr;  // handle inside the strip
    void SetUp() override {
        window.setGeometry(100, 100, 300, 200);
        strip = new QWidget(&window);
        strip->setGeometry(0, 0, 300, 30);
        title = new QWidget(strip);
        title->setGeometry(50, 5, 100, 20);
        makeDragHandle(strip, &window);
        makeDragHandle(title, &window);
        window.show();
        start = window.pos();
    }
    void drag(QWidget* handle, Qt::MouseButton button, Qt::MouseButtons held, QPointF from, QPointF to) {
        sendMouse(handle, QEvent::MouseButtonPress, from, button, held);
        sendMouse(handle, QEvent::MouseMove, to, Qt::NoButton, held);
        sendMouse(handle, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
};

TEST_F(DragFixture, LeftButtonMovesTheWindowByThePointerOffset) {
    drag(strip, Qt::LeftButton, Qt::LeftButton, {200, 10}, {220, 25});
    EXPECT_EQ(window.pos(), start + QPoint(20, 15));
}

TEST_F(DragFixture, InnerHandleMovesTheWindowOnce) {
    drag(title, Qt::LeftButton, Qt::LeftButton, {10, 10}, {0, 14});
    EXPECT_EQ(window.pos(), start + QPoint(-10, 4));
}

TEST_F(DragFixture, RightButtonOrTwoButtonsDoNotMove) {
    drag(strip, Qt::RightButton, Qt::RightButton, {200, 10}, {250, 40});
    drag(strip, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, {200, 10}, {250, 40});
    drag(strip, Qt::MiddleButton, Qt::MiddleButton, {200, 10}, {250, 40});
    EXPECT_EQ(window.pos(), start);
}

TEST_F(DragFixture, MoveWithoutButtonDoesNotMove) {
    sendMouse(strip, QEvent::MouseButtonPress, {200, 10}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(strip, QEvent::MouseButtonRelease, {200, 10}, Qt::LeftButton, Qt::NoButton);
    strip->setMouseTracking(true);
    sendMouse(strip, QEvent::MouseMove, {260, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), start);
}
