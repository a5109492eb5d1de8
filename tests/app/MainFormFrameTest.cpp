// The main window's frame: hover colours, drop-down panels, the lists tabs,
// the lists panel and dragging.
#include "MainFormSupport.h"

#include "platform/ui/Colors.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QMouseEvent>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

// Feeds the main window synthetic mouse events and direct handler calls, then reads back label
// colours, panel visibility, page and marker state, and window position. Each test begins with
// start(), which stores the school data before it obtains the form, because the form lists the
// sections it reads when it starts. The handlers share one form per test, so a step begins from
// whatever colours and open panels the step before it left, and the order of calls within a test
// is part of what is checked.
const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");

class MainFormFrame : public MainFormTest {
protected:
    // With withRows false no section is stored, which is the state the empty-sections message test
    // needs; with true there is one section with two subjects, so Sho3bah_2 later holds two
    // entries.
    MainForm* start(bool withRows) {
        completeSchoolData();
        if (withRows) {
            addCourseRow(S1, QStringLiteral("لغتي"));
            addCourseRow(S1, QStringLiteral("علوم"));
        }
        MainForm* f = MainForm::instance();
        f->show();
        return f;
    }
    // pos is local to w, and the global position is computed from where w stands at the time of
    // the call, so it shifts once the window has moved. sendEvent delivers before it returns, so a
    // check can follow at once without running an event loop.
    static void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
};

TEST_F(MainFormFrame, HoverColoursTable) {
    MainForm* f = start(false);
    // The bytes run blue, green, red from high to low: 0x00ECC7A7 is red A7, green C7, blue EC.
    const quint32 grey = 0x00C0C0C0, light = 0x00DEDEDE, blue = 0x00ECC7A7;
    struct Check {
        QString array;
        int index;
        quint32 colour;
    };
    struct Case {
        const char* name;
        QList<QPair<QString, int>> hovers; // in order
        QList<Check> checks;
    };
    const QString MS = QStringLiteral("MainSelect"), L1 = QStringLiteral("Label1"), L2 = QStringLiteral("Label2"),
                  PR = QStringLiteral("PrNames"), TS = QStringLiteral("ToSave"), TF = QStringLiteral("TF"),
                  BT = QStringLiteral("BarTop");
    // The cases run on one form without a reset, so colours carry over: PrNames 13 is still blue
    // from the sheet commands case when the marks menu case begins.
    const QList<Case> cases = {
        {"main menu item, across both panels", {{MS, 5}, {MS, 7}}, {{MS, 7, blue}, {MS, 5, light}, {MS, 14, light}}},
        {"print menu", {{L1, 4}, {L1, 0}}, {{L1, 0, blue}, {L1, 4, light}}},
        {"lists tabs turn grey", {{L2, 1}, {L2, 3}}, {{L2, 3, grey}, {L2, 1, light}, {L2, 0, light}}},
        {"top bar", {{BT, 1}, {BT, 2}}, {{BT, 2, blue}, {BT, 1, grey}}},
        {"sheet commands reset the marks menu too", {{TS, 2}, {PR, 13}}, {{PR, 13, blue}, {TS, 2, light}}},
        {"marks menu resets only indexes 0..12", {{PR, 20}, {TS, 3}}, {{TS, 3, blue}, {PR, 13, light}, {PR, 20, blue}}},
        {"Quran commands alone", {{PR, 14}, {TF, 6}, {TF, 7}}, {{TF, 7, blue}, {TF, 6, light}, {PR, 14, blue}}},
        {"an index the array lacks", {{TF, 0}, {TF, 42}}, {{TF, 0, light}}},
    };
    for (const Case& c : cases) {
        for (const auto& h : c.hovers) {
            // BarTop has its own handler because hovering it can also open a drop-down panel; the
            // other arrays only need the recolouring.
            if (h.first == BT) f->BarTop_MouseMove(h.second);
            else f->hoverArray(h.first, h.second);
        }
        // Colours are read only after the last hover of the case, so a light item here is one that
        // was reset or never lit.
        for (const Check& k : c.checks)
            EXPECT_EQ(f->itemColor(k.array, k.index), ui::vbColor(k.colour))
                << c.name << ": " << k.array.toStdString() << "(" << k.index << ")";
    }
    // The colour follows pointer moves on the label itself and stays after
    // the pointer has gone.
    ui::HoverLabel* item = f->MainSelect[13];
    send(item, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f->itemColor(MS, 13), ui::vbColor(blue));
    send(f, QEvent::MouseMove, QPoint(300, 400), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f->itemColor(MS, 13), ui::vbColor(blue));
}

TEST_F(MainFormFrame, MenusOpenOnHoverAndCloseOnBareSurface) {
    MainForm* f = start(true);
    send(f->BarTop[1], QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(f->PicMenu[1]->isHidden());
    // This also lights tab 0, which the bare-surface move below has to turn back to grey.
    send(f->BarTop[0], QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(f->PicMenu[1]->isHidden()); // tabs 0 and 2 open nothing, close nothing
    // The event goes to the panel itself, so moving within an open menu must not count as leaving
    // it.
    send(f->PicMenu[1], QEvent::MouseMove, QPoint(3, 300), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(f->PicMenu[1]->isHidden());
    send(f, QEvent::MouseMove, QPoint(300, 400), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(f->PicMenu[1]->isHidden());
    EXPECT_EQ(f->itemColor(QStringLiteral("BarTop"), 0), ui::vbColor(0x00C0C0C0));

    // With the lists panel open, hovering the main tab opens no menu; clicking it does.
    f->BarTop_Click(2);
    f->BarTop_MouseMove(1);
    EXPECT_TRUE(f->PicMenu[1]->isHidden());
    EXPECT_EQ(f->itemColor(QStringLiteral("BarTop"), 1), ui::vbColor(0x00ECC7A7));
    f->BarTop_Click(1);
    EXPECT_FALSE(f->PicMenu[1]->isHidden());
    EXPECT_TRUE(f->PicPrint->isHidden());
}

TEST_F(MainFormFrame, ListsTabWithEmptySectionsShowsMessage) {
    MainForm* f = start(false);
    f->BarTop_Click(2);
    // Asserted rather than expected, since messages[0] is read next and would be out of range on
    // an empty list.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, QStringLiteral("تنبيه"));
    EXPECT_EQ(messages[0].text, QStringLiteral("يوجد خطأ في ملفات البرنامج\rفضلا، أعد استيراد الأسماء\rمن نظام نور"));
    EXPECT_EQ(messages[0].buttons, 1);
    EXPECT_EQ(messages[0].style, 0);
    EXPECT_TRUE(f->PicPrint->isHidden());
}

TEST_F(MainFormFrame, ListsTabsSetPagesCheckBoxesMarkerAndColour) {
    MainForm* f = start(true);
    f->BarTop_Click(2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(f->PicPrint->isHidden());
    EXPECT_EQ(f->Sho3bah_1->listIndex(), 0);
    EXPECT_EQ(f->Sho3bah_2->entryCount(), 2);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(f->StuNames[i]->isHidden(), i != 0) << i;
        // All five pages sit at the same spot, so showing one depends on hiding the other four.
        EXPECT_EQ(f->StuNames[i]->pos(), QPoint(ui::tw(2500), ui::tw(2500))) << i;
        EXPECT_EQ(f->StuNames[i]->frameShape(), QFrame::NoFrame) << i;
    }

    // Hovering first turns the tab grey, so the light colour checked after the click proves that
    // the click itself resets it.
    f->hoverArray(QStringLiteral("Label2"), 3);
    f->Label2_Click(3);
    EXPECT_FALSE(f->Final_Exam->isHidden());
    EXPECT_FALSE(f->h_print->isHidden());
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(f->StuNames[i]->isHidden(), i != 3) << i;
    EXPECT_EQ(f->Shape1->x(), f->Label2[3]->x());
    EXPECT_EQ(f->itemColor(QStringLiteral("Label2"), 3), ui::vbColor(0x00DEDEDE));

    f->Label2_Click(1);
    EXPECT_TRUE(f->Final_Exam->isHidden());
    EXPECT_TRUE(f->h_print->isHidden());
    EXPECT_EQ(f->Shape1->x(), f->Label2[1]->x());

    // Reopening after tab 3 shows page 0, leaving check boxes and marker as they were.
    f->Label2_Click(3);
    f->Image4_Click();
    EXPECT_TRUE(f->PicPrint->isHidden());
    f->BarTop_Click(2);
    EXPECT_FALSE(f->StuNames[0]->isHidden());
    EXPECT_TRUE(f->StuNames[3]->isHidden());
    EXPECT_FALSE(f->Final_Exam->isHidden());
    EXPECT_EQ(f->Shape1->x(), f->Label2[3]->x());
}

TEST_F(MainFormFrame, DragsWithLeftButtonOnly) {
    MainForm* f = start(false);
    const QPoint bare(300, 400);
    // Establishes that no visible child covers the point; otherwise the drags below would not be
    // presses on the bare surface.
    ASSERT_EQ(f->childAt(bare), nullptr);
    const QPoint before = f->pos();
    send(f, QEvent::MouseButtonPress, bare, Qt::RightButton, Qt::RightButton);
    // A move event names no button of its own; the held one is carried in the buttons argument,
    // which is what tells a right drag from a left one.
    send(f, QEvent::MouseMove, bare + QPoint(40, 25), Qt::NoButton, Qt::RightButton);
    send(f, QEvent::MouseButtonRelease, bare + QPoint(40, 25), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(f->pos(), before);

    send(f, QEvent::MouseButtonPress, bare, Qt::LeftButton, Qt::LeftButton);
    send(f, QEvent::MouseMove, bare + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
    // The window has followed the pointer by (40, 25), so the unchanged global point is local
    // (300, 400) again; releasing at bare + (40, 25) would mean a further move.
    send(f, QEvent::MouseButtonRelease, bare, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f->pos(), before + QPoint(40, 25));

    // A press on a control, not the bare surface, drags nothing.
    const QPoint onPicture = f->Image3->geometry().center();
    // Sent to the form, not to the picture, so the form has to recognise from the position that a
    // control lies there.
    send(f, QEvent::MouseButtonPress, onPicture, Qt::LeftButton, Qt::LeftButton);
    send(f, QEvent::MouseMove, onPicture + QPoint(40, 25), Qt::NoButton, Qt::LeftButton);
    send(f, QEvent::MouseButtonRelease, onPicture, Qt::LeftButton, Qt::NoButton);
    // Still the offset left by the first left drag; a second drag would have given (80, 50).
    EXPECT_EQ(f->pos(), before + QPoint(40, 25));
}

TEST_F(MainFormFrame, CreditsPanelOpensAndCloses) {
    MainForm* f = start(false);
    f->Image7_Click(1);
    EXPECT_FALSE(f->ThanksPic->isHidden());
    f->Image8_Click();
    EXPECT_TRUE(f->ThanksPic->isHidden());
}

TEST_F(MainFormFrame, MainWindowEnabledOnlyWhenNoTokenHeld) {
    MainForm* f = start(false);
    // Two holders overlap, and the first to acquire releases first, so the window must stay
    // disabled until the last one lets go, whatever the order.
    ui::BusyToken a, b;
    a.acquire();
    b.acquire();
    EXPECT_FALSE(f->isEnabled());
    a.release();
    EXPECT_FALSE(f->isEnabled());
    b.release();
    EXPECT_TRUE(f->isEnabled());
}

} // namespace
