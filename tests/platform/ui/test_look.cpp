// The program's look (platform/ui/ProgramStyle.h): where the keyboard is,
// seen on every kind of control; accelerators only while Alt is held; no
// focus for what lies out of sight.
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ProgramStyle.h"
#include "platform/ui/SelectorCombo.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace velmora::ui;

namespace {

using velmora::test::contrastRatio;

// What the focus changes around a control, between a grab without it and
// one with it: how many pixels change by 3:1 or more (the mark), and how
// the mark stands against the pixels beside it in the focused picture (the
// median contrast of each mark pixel with its neighbours that are no mark).
struct FocusMark {
    int pixels = 0;
    double againstSurroundings = 0;
};

FocusMark focusMark(const QImage& plain, const QImage& focused, const QRect& around) {
    const QRect r = around.intersected(focused.rect());
    std::vector<char> mark(size_t(r.width()) * r.height(), 0);
    const auto at = [&](int x, int y) -> char& { return mark[size_t(y - r.top()) * r.width() + (x - r.left())]; };
    FocusMark out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (contrastRatio(plain.pixel(x, y), focused.pixel(x, y)) >= 3.0) {
                at(x, y) = 1;
                ++out.pixels;
            }
    std::vector<double> beside;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!at(x, y)) continue;
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint n(x + d.x(), y + d.y());
                if (!r.contains(n) || at(n.x(), n.y())) continue;
                beside.push_back(contrastRatio(focused.pixel(x, y), focused.pixel(n)));
            }
        }
    if (!beside.empty()) {
        std::nth_element(beside.begin(), beside.begin() + beside.size() / 2, beside.end());
        out.againstSurroundings = beside[beside.size() / 2];
    }
    return out;
}

struct LookTest : ::testing::Test {
    // The one reset takes the look away after each test.
    void SetUp() override { installProgramLook(); }
};

} // namespace

// Each kind of control that takes the focus, on a window of the program's
// grey: with the focus, a mark at least as large as a line around the
// control changes by 3:1 or more from the picture without it, and stands
// 3:1 or more against what lies beside it. (The desktop style's own mark
// on a drop-down list is a light blue outline, about 1.3:1 against the
// grey.)
TEST_F(LookTest, EveryFocusedControlShowsItsFocusAtThreeToOne) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, vbColor(0x00C8D0D4));
    window.setPalette(pal);
    window.setFont(vbFont(QStringLiteral("Al Murn Cool"), 11));
    window.resize(520, 420);

    auto* rest = new QPushButton(QStringLiteral("إغلاق"), &window); // holds the focus between pictures
    rest->setGeometry(20, 370, 100, 30);
    auto* selector = new SelectorCombo(&window);
    for (const char* s : {"الشعبة 1/1 الأول المتوسط", "الشعبة 1/2 الأول المتوسط"}) selector->addEntry(QString::fromUtf8(s));
    selector->setListIndex(0);
    auto* edit = new QLineEdit(QStringLiteral("ثانوية الملك عبدالعزيز"), &window);
    auto* list = new QListWidget(&window);
    list->addItems({QStringLiteral("كشوف نور"), QStringLiteral("الفصل الأول"), QStringLiteral("الفصل الثاني")});
    list->setCurrentRow(1);
    auto* emptyList = new QListWidget(&window);
    auto* check = new QCheckBox(QStringLiteral("جميع الشعب"), &window);
    auto* radio = new QRadioButton(QStringLiteral("طولي"), &window);
    auto* spin = new QSpinBox(&window);
    spin->setValue(12);
    // The main window's lists panel, dark blue, where the section and
    // subject selectors stand.
    auto* panel = new QWidget(&window);
    panel->setAutoFillBackground(true);
    QPalette dark = panel->palette();
    dark.setColor(QPalette::Window, vbColor(0x0073582C));
    panel->setPalette(dark);
    panel->setGeometry(10, 10, 180, 140);
    auto* onPanel = new SelectorCombo(panel);
    onPanel->addEntry(QStringLiteral("رياضيات 1-1"));
    onPanel->setListIndex(0);
    struct Control {
        const char* kind;
        QWidget* widget;
        QRect geometry;
    };
    const Control controls[] = {
        {"button", new QPushButton(QStringLiteral("حفظ البيانات"), &window), {300, 20, 160, 36}},
        {"selector", selector, {200, 70, 260, 30}},
        {"selector-on-the-lists-panel", onPanel, {20, 40, 150, 30}},
        {"text-field", edit, {200, 115, 260, 30}},
        {"list-with-a-current-row", list, {300, 160, 160, 90}},
        {"empty-list", emptyList, {130, 160, 160, 90}},
        {"check-box", check, {300, 265, 160, 26}},
        {"radio-button", radio, {300, 300, 160, 26}},
        {"spin-box", spin, {200, 330, 90, 30}},
    };
    for (const Control& c : controls)
        c.widget->setGeometry(c.widget->parentWidget() == panel ? c.geometry.translated(-panel->pos()) : c.geometry);
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    for (const Control& c : controls) {
        SCOPED_TRACE(c.kind);
        rest->setFocus();
        QApplication::processEvents();
        const QImage plain = window.grab().toImage();
        c.widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(c.widget->hasFocus());
        const QImage focused = window.grab().toImage();
        const QRect around = c.geometry.adjusted(-3, -3, 3, 3);
        const FocusMark m = focusMark(plain, focused, around);
        // A line one pixel wide round the control's own edge, at least.
        EXPECT_GE(m.pixels, 2 * (c.geometry.width() + c.geometry.height()) - 4) << "too little changes by 3:1";
        EXPECT_GE(m.againstSurroundings, 3.0) << "the mark is lost against what lies beside it";
        velmora::test::checkPicture(focused.copy(around), QStringLiteral("look-focus-%1").arg(QLatin1String(c.kind)));
    }
}

// An accelerator ("&") is underlined only while Alt is held: without Alt a
// caption with one is drawn exactly as the same caption without it (its
// Arabic letters joined), with Alt it is not; letting Alt go takes the
// underline away.
TEST_F(LookTest, AcceleratorsShowOnlyWhileAltIsHeld) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(300, 100);
    auto* marked = new QPushButton(QStringLiteral("&حفظ الملف"), &window);
    auto* plain = new QPushButton(QStringLiteral("حفظ الملف"), &window);
    marked->setGeometry(20, 20, 120, 34);
    plain->setGeometry(160, 20, 120, 34);
    marked->setFocusPolicy(Qt::NoFocus);
    plain->setFocusPolicy(Qt::NoFocus);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    const auto same = [&] { return marked->grab().toImage() == plain->grab().toImage(); };

    EXPECT_FALSE(shortcutsShown());
    EXPECT_TRUE(same()) << "an underline, or the letters cut apart, without Alt";
    QTest::keyPress(&window, Qt::Key_Alt);
    EXPECT_TRUE(shortcutsShown());
    EXPECT_FALSE(same()) << "no underline while Alt is held";
    QTest::keyRelease(&window, Qt::Key_Alt);
    EXPECT_FALSE(shortcutsShown());
    EXPECT_TRUE(same());
}

// A control outside its window's visible area takes no focus: Tab passes
// it by; once the window shows it, it takes the focus again, and it keeps
// none where it was hidden from the start.
TEST_F(LookTest, ControlsOutOfSightTakeNoFocusUntilSeen) {
    QWidget window;
    window.resize(300, 120);
    auto* first = new QLineEdit(&window);
    first->setGeometry(10, 10, 200, 30);
    auto* second = new QPushButton(QStringLiteral("موافق"), &window);
    second->setGeometry(10, 50, 100, 30);
    auto* below = new QPushButton(QStringLiteral("مجلد جديد"), &window); // under the lower edge
    below->setGeometry(10, 140, 100, 30);
    auto* frame = new QWidget(&window);
    frame->setGeometry(150, 50, 100, 40);
    auto* cut = new QLineEdit(frame); // beyond its parent's edge
    cut->setGeometry(0, 45, 90, 30);
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    EXPECT_FALSE(seenOnWindow(below));
    EXPECT_FALSE(seenOnWindow(cut));
    EXPECT_TRUE(seenOnWindow(second));
    first->setFocus();
    QApplication::processEvents();
    QStringList reached;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->metaObject()->className() + QStringLiteral(":") +
                       QString::number(QApplication::focusWidget()->y());
        EXPECT_NE(QApplication::focusWidget(), below);
        EXPECT_NE(QApplication::focusWidget(), cut);
    }
    window.resize(300, 200); // the window grows over the button
    frame->resize(100, 80);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(below->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(cut->focusPolicy(), Qt::StrongFocus);
    bool reachedBelow = false;
    for (int i = 0; i < 6 && !reachedBelow; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reachedBelow = QApplication::focusWidget() == below;
    }
    EXPECT_TRUE(reachedBelow) << reached.join(", ").toStdString();
}
