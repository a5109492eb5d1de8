// What a routine Qt calls raises is caught where it is raised: the user is
// told the lead and the reason, one line goes through the category, and the
// next event is handled as if nothing happened.
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>

#include <stdexcept>

using namespace velmora;

namespace {

struct Guard : ::testing::Test {
    QList<ui::ShownMessage> shown;
    void SetUp() override {
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            shown << m;
            return ui::Answer::Ok;
        });
    }
};

// A window whose routine takes the signal's value and fails on 3.
struct Counter : QObject {
    QList<int> seen;
    void Value_Change(int value) {
        if (value == 3) throw std::runtime_error("the third value");
        seen << value;
    }
};

} // namespace

TEST_F(Guard, AFailingSlotIsToldAndLoggedAndTheNextClickRunsAgain) {
    const QString lead = QStringLiteral("تعذر تحميل أسماء طلاب الفصل");
    const struct {
        const char* name;
        bool ownLead;
        std::function<void()> body;
        QString reason;
    } cases[] = {
        {"a program error", false, [] { throw std::runtime_error("disk full"); }, QStringLiteral("disk full")},
        {"its own lead", true, [] { throw std::runtime_error("disk full"); }, QStringLiteral("disk full")},
        {"no std::exception", false, [] { throw 42; }, QStringLiteral("خطأ غير معروف")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        test::LogCapture log;
        QPushButton button;
        int runs = 0;
        auto body = [&] {
            ++runs;
            c.body();
        };
        if (c.ownLead)
            QObject::connect(&button, &QPushButton::clicked, &button, ui::guard(lcUi(), "Command1_Click", lead, body));
        else
            QObject::connect(&button, &QPushButton::clicked, &button, ui::guard(lcUi(), "Command1_Click", body));

        button.click();
        button.click();

        EXPECT_EQ(runs, 2);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0].title, QStringLiteral("تنبيه"));
        EXPECT_EQ(shown[0].text, (c.ownLead ? lead : ui::unforeseenLead()) + QStringLiteral("\n") + c.reason);
        EXPECT_EQ(log.lines(), QStringList(2, QStringLiteral("velmora.ui: Command1_Click failed: ") + c.reason));
    }
}

TEST_F(Guard, AMemberRoutineTakesTheSignalsValue) {
    test::LogCapture log;
    QSpinBox box;
    Counter counter;
    QObject::connect(&box, &QSpinBox::valueChanged, &counter,
                     ui::guard(lcUi(), "Counter::Value_Change", &counter, &Counter::Value_Change));
    for (int v : {1, 2, 3, 4}) box.setValue(v);
    EXPECT_EQ(counter.seen, QList<int>({1, 2, 4}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("velmora.ui: Counter::Value_Change failed: the third value")));
}

// A paint routine's failure comes back with every paint: it is logged each
// time and never opens a window.
TEST_F(Guard, WhatIsNeverToldIsStillLogged) {
    test::LogCapture log;
    const bool handled = ui::guardedOr(
        true, lcUi(), "MarkShape::paintEvent", []() -> bool { throw std::runtime_error("no memory"); },
        ui::Tell::Never);
    EXPECT_TRUE(handled); // the fallback
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("velmora.ui: MarkShape::paintEvent failed: no memory")));
}
