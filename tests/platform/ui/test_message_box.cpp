#include "platform/BidiText.h"
#include "platform/desktop/Shell.h"
#include "support/Pictures.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLayout.h"
#include "platform/ui/ProgramName.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QHash>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <memory>

using namespace velmora::ui;

namespace {

const QString Title = QStringLiteral("تنبيه");

struct Flags {
    bool ok, cancel, yes, no;
    bool operator==(const Flags& o) const { return ok == o.ok && cancel == o.cancel && yes == o.yes && no == o.no; }
};
Flags flags() { return {MsgAnswerOk, MsgAnswerCancel, MsgAnswerYes, MsgAnswerNo}; }
void setAllFlags() {
    for (auto* flag : {&MsgAnswerOk, &MsgAnswerCancel, &MsgAnswerYes, &MsgAnswerNo}) *flag = true;
}
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{ok " << f.ok << ", cancel " << f.cancel << ", yes " << f.yes << ", no " << f.no << "}";
}

void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF pos(5, 5);
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct MessageBoxTest : ::testing::Test {
    QList<ShownMessage> shown;
    void answerWith(Answer answer, std::function<void(MGForm*)> inspect = {}) {
        setMessageAnswerer([this, answer, inspect](const ShownMessage& m) {
            shown << m;
            if (inspect) inspect(currentMessageForm());
            return answer;
        });
    }
};

} // namespace

TEST_F(MessageBoxTest, ButtonsSetTheirOwnFlagOnly) {
    struct Case { int code; Answer answer; Flags expected; };
    const Case cases[] = {
        {1, Answer::Ok, {true, false, false, false}},
        {2, Answer::Ok, {true, false, false, false}},
        {2, Answer::Cancel, {false, true, false, false}},
        {3, Answer::Yes, {false, false, true, false}},
        {3, Answer::No, {false, false, false, true}},
        {3, Answer::Cancel, {false, true, false, false}},
        {5, Answer::Yes, {false, false, true, false}},
        {5, Answer::No, {false, false, false, true}},
        // No such button on the box: it closes without an answer.
        {1, Answer::Cancel, {false, false, false, false}},
        {5, Answer::Ok, {false, false, false, false}},
        {2, Answer::None, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        answerWith(c.answer);
        setAllFlags();
        const QString result = ShowMessage(Title, QStringLiteral("هل تريد مسح جميع البيانات؟"), c.code, 0);
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(flags(), c.expected) << "code " << c.code << " answer " << int(c.answer);
    }
    ASSERT_EQ(shown.size(), int(std::size(cases)));
    EXPECT_EQ(shown[4].buttons, 3);
    EXPECT_EQ(shown[4].title, Title);
    EXPECT_EQ(currentMessageForm(), nullptr);
}

TEST_F(MessageBoxTest, LayoutFollowsTheMessageSize) {
    struct Case { QString text; int code; const char* row; int rowWidth; int lines; };
    const Case cases[] = {
        {QStringLiteral("تم حفظ البيانات"), 1, "MyR1", 1695, 1},
        {QStringLiteral("تم استيراد بيانات \r\nيمكن الآن العمل على البيانات الجديدة\r\nانتهى"), 2, "MyR2", 1695, 3},
        {QStringLiteral("سطر أول\rسطر ثان أطول من الأول\rسطر ثالث"), 3, "MyR3", 2355, 3},
        {QStringLiteral("هل تريد الحذف؟"), 5, "MyR5", 1635, 1},
    };
    QMap<int, int> boxHeightByLines;
    int oneLineHeight = 0;
    for (const Case& c : cases) {
        answerWith(Answer::None, [&](MGForm* form) {
            ASSERT_NE(form, nullptr);
            auto* msg = form->findChild<QLabel*>(QStringLiteral("MyMsg"));
            auto* www = form->findChild<QLabel*>(QStringLiteral("www"));
            auto* title = form->findChild<QLabel*>(QStringLiteral("TitleMassage"));
            auto* strip = form->findChild<QWidget*>(QStringLiteral("TitlePic"));
            const QFontMetrics fm(msg->font());
            const QStringList lines = normalizeLineBreaks(c.text).split('\n');
            ASSERT_EQ(lines.size(), c.lines);
            int longest = 0;
            for (const QString& l : lines) longest = std::max(longest, fm.horizontalAdvance(l));

            const int hMsg = toTwips(msg->height());
            const int wMsg = toTwips(msg->width());
            // The longest line, and the tails of its letters where they
            // reach beyond their advances, rounded up to whole pixels.
            EXPECT_GE(msg->width(), longest);
            EXPECT_LE(msg->width(), longest + 3);
            EXPECT_EQ(msg->text(), lines.join('\n'));
            EXPECT_EQ(form->width(), tw(6825));
            EXPECT_EQ(form->height(), tw(hMsg + 345 + 390 + 630));
            EXPECT_EQ(msg->pos(), QPoint(tw(6825 / 2.0 - wMsg / 2.0), tw(420)));
            EXPECT_EQ(www->geometry(), QRect(msg->x(), tw(3285), tw(4155), tw(315)));
            EXPECT_EQ(title->x(), tw(60));
            EXPECT_EQ(title->width(), tw(6725));
            EXPECT_EQ(strip->height(), tw(345));
            EXPECT_EQ(title->font().pointSizeF(), 14.25);
            EXPECT_EQ(msg->font().pointSizeF(), 12);

            for (const char* name : {"MyR1", "MyR2", "MyR3", "MyR5"}) {
                auto* row = form->findChild<QWidget*>(QString::fromLatin1(name));
                EXPECT_EQ(row->isVisibleTo(form), QByteArray(name) == c.row) << name;
            }
            auto* row = form->findChild<QWidget*>(QString::fromLatin1(c.row));
            EXPECT_EQ(row->pos(), QPoint(tw(6825 / 2.0 - c.rowWidth / 2.0), tw(hMsg + 345 + 315 + 200)));

            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            EXPECT_NEAR(form->geometry().center().x(), screen.center().x(), 1);
            EXPECT_NEAR(form->geometry().center().y(), screen.center().y(), 1);
            boxHeightByLines[c.lines] = form->height();
            if (c.lines == 1) oneLineHeight = msg->height();
            if (c.lines == 3) { // two line heights taller
                EXPECT_GE(oneLineHeight, fm.height());
                EXPECT_EQ(boxHeightByLines[3] - boxHeightByLines[1], 2 * oneLineHeight);
            }
        });
        ShowMessage(Title, c.text, c.code, 0);
    }
    EXPECT_EQ(shown.size(), 4);
}

TEST_F(MessageBoxTest, CodeFourClosesItselfWithoutAnswer) {
    bool noRowShown = false;
    answerWith(Answer::None, [&](MGForm* form) {
        noRowShown = true;
        for (const char* name : {"MyR1", "MyR2", "MyR3", "MyR5"})
            noRowShown &= !form->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(form);
    });
    setAllFlags();
    QElapsedTimer clock;
    clock.start();
    ShowMessage(Title, QStringLiteral("يرجى الانتظار"), 4, 0);
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(noRowShown);
    EXPECT_EQ(flags(), (Flags{false, false, false, false}));
}

TEST_F(MessageBoxTest, EscapeAndWindowCloseDoNothing) {
    bool stillOpen = false;
    answerWith(Answer::Cancel, [&](MGForm* form) {
        form->show();
        QTest::keyClick(form, Qt::Key_Escape);
        form->close();
        QCloseEvent managerClose; // what the window manager sends (Alt+F4, close)
        QApplication::sendEvent(form, &managerClose);
        form->reject();
        stillOpen = form->isVisible() && !form->isClosed();
        EXPECT_EQ(flags(), (Flags{false, false, false, false}));
    });
    ShowMessage(Title, QStringLiteral("هل تريد المتابعة؟"), 2, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(flags(), (Flags{false, true, false, false}));
}

// Enter and Return press no button, whichever has the focus; Space on the
// focused button answers with that button.
TEST_F(MessageBoxTest, EnterPressesNoButtonSpaceAnswers) {
    struct Case { int code; const char* button; Flags expected; };
    const Case cases[] = {
        {1, "Command3", {true, false, false, false}},
        {2, "ClearData", {true, false, false, false}},
        {2, "Command1", {false, true, false, false}},
        {3, "Command6", {false, false, true, false}},
        {3, "Command4", {false, false, false, true}},
        {3, "Command5", {false, true, false, false}},
        {5, "Command7", {false, false, true, false}},
        {5, "Command8", {false, false, false, true}},
    };
    for (const Case& c : cases) {
        bool openAfterEnter = false;
        Flags afterEnter{};
        answerWith(Answer::None, [&](MGForm* form) {
            form->show();
            auto* button = form->findChild<QPushButton*>(QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->autoDefault()) << c.button;
            EXPECT_FALSE(button->isDefault()) << c.button;
            button->setFocus();
            for (QWidget* target : {static_cast<QWidget*>(button), static_cast<QWidget*>(form)}) {
                QTest::keyClick(target, Qt::Key_Return);
                QTest::keyClick(target, Qt::Key_Enter);
            }
            openAfterEnter = form->isVisible() && !form->isClosed();
            afterEnter = flags();
            QTest::keyClick(button, Qt::Key_Space);
        });
        ShowMessage(Title, QStringLiteral("هل تريد مسح جميع البيانات؟"), c.code, 1);
        EXPECT_TRUE(openAfterEnter) << c.button;
        EXPECT_EQ(afterEnter, (Flags{false, false, false, false})) << c.button;
        EXPECT_EQ(flags(), c.expected) << c.button;
    }
}

TEST_F(MessageBoxTest, SecondCallStartsWithFlagsCleared) {
    answerWith(Answer::Yes);
    ShowMessage(Title, QStringLiteral("أولى"), 5, 0);
    ASSERT_TRUE(MsgAnswerYes);
    Flags seenInside{true, true, true, true};
    answerWith(Answer::Cancel, [&](MGForm*) { seenInside = flags(); });
    ShowMessage(Title, QStringLiteral("ثانية"), 3, 1);
    EXPECT_EQ(seenInside, (Flags{false, false, false, false}));
    EXPECT_EQ(flags(), (Flags{false, true, false, false}));
}

TEST_F(MessageBoxTest, StyleColoursTheTitleStrip) {
    struct Case { int style; QColor expected; };
    const Case cases[] = {{0, vbColor(0x8000000D)}, {1, QColor(241, 71, 78)}, {7, vbColor(0x8000000D)}};
    for (const Case& c : cases) {
        QColor painted;
        answerWith(Answer::Ok, [&](MGForm* form) {
            EXPECT_EQ(form->titleColor(), c.expected);
            const QImage image = form->grab().toImage();
            painted = image.pixelColor(image.width() - 3, 3); // strip, outside the title text
        });
        ShowMessage(Title, QStringLiteral("نص"), 1, c.style);
        EXPECT_EQ(painted, c.expected) << "style " << c.style;
    }
}

TEST_F(MessageBoxTest, LinkLabelColoursAndOpensItsAddress) {
    QStringList opened;
    velmora::desktop::setUrlOpener([&](const QString& a) { opened << a; });
    MGForm::setWebAddress(QStringLiteral("https://example.org/velmora"));
    answerWith(Answer::Ok, [&](MGForm* form) {
        auto* www = form->findChild<HoverLabel*>(QStringLiteral("www"));
        auto* msg = form->findChild<HoverLabel*>(QStringLiteral("MyMsg"));
        ASSERT_TRUE(www && msg);
        EXPECT_EQ(www->text(), QStringLiteral("https://example.org/velmora"));
        auto color = [&] { return www->palette().color(QPalette::WindowText); };
        sendMouse(www, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(color(), QColor(0, 0, 255));
        sendMouse(www, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(color(), QColor(255, 0, 0));
        sendMouse(www, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(color(), QColor(0, 0, 255));
        sendMouse(msg, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(color(), QColor(0, 0, 0));
        form->findChild<QPushButton*>(QStringLiteral("GoToStite"))->click();
    });
    ShowMessage(Title, QStringLiteral("نص"), 1, 0);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/velmora"),
                                   QStringLiteral("https://example.org/velmora")}));
}

TEST_F(MessageBoxTest, DraggingTheTitleWithTheRightButtonDoesNotMove) {
    answerWith(Answer::Ok, [&](MGForm* form) {
        auto* strip = form->findChild<QWidget*>(QStringLiteral("TitlePic"));
        const QPoint start = form->pos();
        auto drag = [&](Qt::MouseButton b, QPointF to) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), strip->mapToGlobal(QPointF(10, 10)), b, b,
                              Qt::NoModifier);
            QApplication::sendEvent(strip, &press);
            QMouseEvent move(QEvent::MouseMove, to, strip->mapToGlobal(to), Qt::NoButton, b, Qt::NoModifier);
            QApplication::sendEvent(strip, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, strip->mapToGlobal(to), b, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(strip, &release);
        };
        drag(Qt::RightButton, QPointF(40, 20));
        EXPECT_EQ(form->pos(), start);
        drag(Qt::LeftButton, QPointF(40, 20));
        EXPECT_EQ(form->pos(), start + QPoint(30, 10));
    });
    ShowMessage(Title, QStringLiteral("نص"), 1, 0);
}

TEST_F(MessageBoxTest, LooksRightWithThreeArabicLines) {
    QImage image, strip;
    QRect titleInk; // where the title's letters stand in the strip, unclipped
    answerWith(Answer::Yes, [&](MGForm* form) {
        image = velmora::test::checkWindow(form, QStringLiteral("ui-msgbox"), velmora::test::messageBoxShows(shown.last()));
        strip = form->findChild<QWidget*>(QStringLiteral("TitlePic"))->grab().toImage();
        auto* title = form->findChild<QLabel*>(QStringLiteral("TitleMassage"));
        const QFontMetrics fm(title->font());
        titleInk = fm.tightBoundingRect(title->text()).translated(0, title->y() + fm.ascent());
    });
    ShowMessage(Title,
                QStringLiteral("سيتم حذف جميع بيانات الطلاب\r\nولا يمكن التراجع عن ذلك\r\nهل تريد المتابعة؟"), 3, 1);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() - 3, 3), QColor(241, 71, 78));
    // The white title stands inside the red strip: ink in its middle rows,
    // none on its top or bottom row (a title cut off by the strip's edge).
    auto whiteIn = [&](int y) {
        int n = 0;
        for (int x = 0; x < strip.width(); ++x) {
            const QColor c = strip.pixelColor(x, y);
            n += c.green() > 150 && c.blue() > 150; // white, or its edge on the red (green 71, blue 78)
        }
        return n;
    };
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(whiteIn(0), 0);
    EXPECT_EQ(whiteIn(strip.height() - 1), 0);
    int inked = 0, firstInk = -1, lastInk = -1;
    for (int y = 1; y < strip.height() - 1; ++y) {
        if (whiteIn(y) == 0) continue;
        ++inked;
        if (firstInk < 0) firstInk = y;
        lastInk = y;
    }
    EXPECT_GE(inked, strip.height() / 2);
    // The ink reaches from the dots above to the dots below: as tall as the
    // title's letters are, nothing of them cut by the strip's edges.
    EXPECT_GE(lastInk - firstInk + 1, titleInk.height() - 1);
    EXPECT_GE(titleInk.top(), 1);
    EXPECT_LE(titleInk.bottom(), strip.height() - 2);
}

// The one test that runs the real modal loop; a timer plays the user.
TEST_F(MessageBoxTest, ModalBoxWaitsForItsButton) {
    clearMessageAnswerer();
    bool modalAndShown = false, survivedEscape = false;
    QTimer::singleShot(50, [&] {
        MGForm* form = currentMessageForm();
        ASSERT_NE(form, nullptr);
        modalAndShown = form->isVisible() && form->isModal() &&
                        form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClick(form, Qt::Key_Escape);
        form->close();
        survivedEscape = form->isVisible();
        form->findChild<QPushButton*>(QStringLiteral("Command4"))->click();
    });
    QTimer::singleShot(10000, [] { // never leave the test hanging
        if (MGForm* form = currentMessageForm()) form->pressAnswer(Answer::None);
    });
    const QString result = ShowMessage(Title, QStringLiteral("هل تريد الحفظ؟"), 3, 0);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(modalAndShown);
    EXPECT_TRUE(survivedEscape);
    EXPECT_EQ(flags(), (Flags{false, false, false, true}));
}

// A long message wraps inside the box: a line wider than the box breaks
// between words, a path wider than a line breaks inside it, and no ink
// reaches the box's sides. Taller than the screen, it scrolls in a box as
// tall as the screen, every line within reach of the scroll bar.
TEST_F(MessageBoxTest, LongMessagesWrapAndScrollWithNothingCut) {
    const QString path = QStringLiteral("/home/school/Desktop/") + QString(160, QLatin1Char('x')) + QStringLiteral(".mdb");
    const QString words = QStringLiteral("تعذر مسح الأسماء، ولم يتغير شيء من البيانات ");
    QString longText = QStringLiteral("هل تريد مسح جميع البيانات؟\r\n") + velmora::isolated(path) + QStringLiteral("\r\n");
    while (longText.size() < 8000) longText += words;
    // Whether two thousand characters outgrow the screen depends on the
    // face's line height: that case is held to "nothing cut" either way,
    // and eight thousand always scroll.
    enum Scrolls { No, Yes, Either };
    struct Case { const char* what; QString text; Scrolls scrolls; };
    const Case cases[] = {
        {"six hundred characters", longText.left(600), No},
        {"two thousand characters", longText.left(2000), Either},
        {"eight thousand characters", longText.left(8000), Yes},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerWith(Answer::Cancel, [&](MGForm* form) {
            form->show();
            QApplication::processEvents();
            auto* msg = form->findChild<QLabel*>(QStringLiteral("MyMsg"));
            auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("MyMsgScroll"));
            EXPECT_EQ(form->width(), tw(6825));
            EXPECT_LE(form->height(), screen.height());
            EXPECT_EQ(msg->text(), normalizeLineBreaks(c.text));
            // The message within the box, left and right.
            const QRect onBox(msg->mapTo(form, QPoint(0, 0)), msg->size());
            EXPECT_GE(onBox.left(), tw(100));
            const bool scrolls = c.scrolls == Yes || (c.scrolls == Either && scroll && scroll->isVisibleTo(form));
            if (scrolls) {
                ASSERT_NE(scroll, nullptr);
                EXPECT_TRUE(scroll->isVisibleTo(form));
                const QRect frame(scroll->mapTo(form, QPoint(0, 0)), scroll->size());
                EXPECT_LE(frame.right(), form->width() - tw(100));
                EXPECT_GE(frame.left(), tw(100));
                EXPECT_LE(frame.bottom(), form->height());
                // Every line can be scrolled into view.
                EXPECT_GE(scroll->verticalScrollBar()->maximum(), msg->height() - scroll->viewport()->height());
                EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
                EXPECT_LE(msg->width(), scroll->viewport()->width());
            } else {
                EXPECT_TRUE(scroll == nullptr || !scroll->isVisibleTo(form));
                EXPECT_LE(onBox.right(), form->width() - tw(100));
                EXPECT_GT(msg->height(), 5 * QFontMetrics(msg->font()).height()); // wrapped into lines
                // The button row stands below the message.
                auto* row = form->findChild<QWidget*>(QStringLiteral("MyR2"));
                EXPECT_GT(row->y(), onBox.bottom());
            }
            // No ink at either side of the box, where a cut line would run out.
            const QImage image = form->grab().toImage();
            const int top = tw(420), bottom = std::min(image.height() - 1, onBox.bottom());
            int inkAtSides = 0;
            for (int y = top; y < bottom; ++y)
                for (int x : {3, 4, 5, image.width() - 6, image.width() - 5, image.width() - 4})
                    inkAtSides += qGray(image.pixel(x, y)) < 128;
            EXPECT_EQ(inkAtSides, 0);
            // Ink on many rows: the text is drawn, not lost.
            int inkedRows = 0;
            for (int y = top; y < bottom; ++y) {
                bool ink = false;
                for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 100;
                inkedRows += ink;
            }
            EXPECT_GT(inkedRows, 40);
            const QByteArray shots = velmora::test::picturesFolder().toUtf8();
            if (!shots.isEmpty())
                image.save(QDir(QString::fromLocal8Bit(shots))
                               .filePath(QStringLiteral("ui-msgbox-long-%1.png").arg(scrolls ? "scroll" : "wrap")));
        });
        ShowMessage(Title, c.text, 2, 1);
    }
}

// A question that deletes or discards data opens with the focus on the
// answer that changes nothing; Space answers with it, Enter with nothing.
TEST_F(MessageBoxTest, SafeFocusOpensOnTheAnswerThatChangesNothing) {
    struct Case { int code; Focus focus; const char* focused; Flags afterSpace; };
    const Case cases[] = {
        {2, Focus::First, "ClearData", {true, false, false, false}},
        {2, Focus::Safe, "Command1", {false, true, false, false}},
        {3, Focus::First, "Command6", {false, false, true, false}},
        {3, Focus::Safe, "Command5", {false, true, false, false}},
        {5, Focus::First, "Command7", {false, false, true, false}},
        {5, Focus::Safe, "Command8", {false, false, false, true}},
        {1, Focus::Safe, "Command3", {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        QString focused;
        bool openAfterKeys = false;
        answerWith(Answer::None, [&](MGForm* form) {
            form->show();
            form->activateWindow();
            QApplication::processEvents();
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            openAfterKeys = !form->isClosed();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        ShowMessage(Title, QStringLiteral("هل تريد مسح جميع البيانات؟"), c.code, 1, c.focus);
        EXPECT_EQ(focused, QString::fromLatin1(c.focused));
        EXPECT_TRUE(openAfterKeys);
        EXPECT_EQ(flags(), c.afterSpace);
        EXPECT_EQ(shown.last().focus, c.focus);
    }
}

// The button that has the focus, the one Space presses, is marked: its frame
// differs from the same button's frame without the focus, in every style
// the platform offers, so that "موافق" and "إلغاء" no longer look alike.
TEST_F(MessageBoxTest, TheFocusedButtonIsMarkedInEveryStyle) {
    const QString ownStyle = QApplication::style()->name();
    const QHash<int, QStringList> rows = {{2, {"ClearData", "Command1"}},
                                          {3, {"Command6", "Command4", "Command5"}},
                                          {5, {"Command7", "Command8"}}};
    // Pixels of the button's rim (two pixels deep, corners left out) that
    // differ between the two pictures.
    const auto rimChange = [](const QImage& a, const QImage& b) {
        int changed = 0, rim = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 4; x < a.width() - 4; ++x) {
                const bool onRim = y < 2 || y >= a.height() - 2 || ((x < 6 || x >= a.width() - 6) && y > 4 && y < a.height() - 4);
                if (!onRim) continue;
                ++rim;
                if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
            }
        return rim ? double(changed) / rim : 0.0;
    };
    for (const QString& style : QStyleFactory::keys()) {
        QApplication::setStyle(style);
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            SCOPED_TRACE(style.toStdString() + " code " + std::to_string(row.key()));
            answerWith(Answer::None, [&](MGForm* form) {
                form->show();
                form->activateWindow();
                QApplication::processEvents();
                for (const QString& name : row.value()) {
                    auto* button = form->findChild<QPushButton*>(name);
                    auto* other = form->findChild<QPushButton*>(row.value().first() == name ? row.value().last()
                                                                                            : row.value().first());
                    ASSERT_TRUE(button && other);
                    button->setFocus();
                    QApplication::processEvents();
                    ASSERT_TRUE(button->hasFocus()) << name.toStdString();
                    const QImage focused = button->grab().toImage();
                    other->setFocus();
                    QApplication::processEvents();
                    const QImage plain = button->grab().toImage();
                    EXPECT_GT(rimChange(focused, plain), 0.8) << name.toStdString();
                    velmora::test::checkPicture(focused, QStringLiteral("ui-msgbox-focused-%1-%2").arg(style, name));
                }
            });
            ShowMessage(Title, QStringLiteral("هل تريد مسح جميع البيانات؟"), row.key(), 1, Focus::Safe);
        }
    }
    QApplication::setStyle(ownStyle);
}

namespace {

// A text as the message box lays it out: its lines, and each character's
// glyphs on its line, their leftmost and rightmost x (none for the
// invisible direction marks).
struct Laid {
    struct Span {
        qreal left = 1e9, right = -1e9;
        bool drawn = false;
    };
    QStringList lines;
    QList<QList<Span>> spans;

    explicit Laid(const MessageLayout& m) {
        for (int i = 0; i < m.lineCount(); ++i) {
            const QTextLine line = m.line(i).lineAt(0);
            lines << m.lineText(i);
            QList<Span> row;
            for (int k = 0; k < lines.last().size(); ++k) {
                Span span;
                for (const QGlyphRun& run : line.glyphRuns(k, 1))
                    for (const QPointF& p : run.positions()) {
                        span.left = std::min(span.left, p.x());
                        span.right = std::max(span.right, p.x());
                        span.drawn = true;
                    }
                row << span;
            }
            spans << row;
        }
    }
    // Where `what` stands on a line, the invisible direction marks passed
    // over: the places of its characters in the line's text.
    QList<int> find(const QString& what, int fromLine = 0, int* lineFound = nullptr) const {
        static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{2066}-\\x{2069}]"));
        for (int i = fromLine; i < lines.size(); ++i) {
            QString plain;
            QList<int> at;
            for (int k = 0; k < lines[i].size(); ++k)
                if (!marks.match(lines[i].mid(k, 1)).hasMatch()) {
                    plain += lines[i].at(k);
                    at << k;
                }
            if (const int p = int(plain.indexOf(what)); p >= 0) {
                if (lineFound) *lineFound = i;
                return at.mid(p, what.size());
            }
        }
        ADD_FAILURE() << what.toStdString() << " not on any line";
        return {};
    }
    int lineOf(const QString& what, int fromLine = 0) const {
        int line = -1;
        find(what, fromLine, &line);
        return line;
    }
    // The glyphs of `what` (its first place from line `fromLine` on).
    Span of(const QString& what, int fromLine = 0) const {
        int line = -1;
        const QList<int> at = find(what, fromLine, &line);
        Span out;
        for (const int k : at) {
            const Span& s = spans[line][k];
            if (!s.drawn) continue;
            out.left = std::min(out.left, s.left);
            out.right = std::max(out.right, s.right);
            out.drawn = true;
        }
        return out;
    }
    // Every glyph of `a` stands left of every glyph of `b`.
    bool leftOf(const QString& a, const QString& b, int fromLine = 0) const {
        const Span sa = of(a, fromLine), sb = of(b, fromLine);
        return sa.drawn && sb.drawn && sa.right < sb.left;
    }
    // Each drawn character of `run` stands right of the one before it.
    bool readsLeftToRight(const QString& run, int fromLine = 0) const {
        int line = -1;
        const QList<int> at = find(run, fromLine, &line);
        if (at.isEmpty()) return false;
        qreal previous = -1e9;
        for (const int k : at) {
            const Span& s = spans[line][k];
            if (!s.drawn) continue;
            if (!(s.left > previous)) return false;
            previous = s.left;
        }
        return true;
    }
};

} // namespace

// Names and paths in a message read as the desktop shows them: an Arabic
// file name right to left as a whole, its numbers each in their own order
// and place; a path's folders left to right, each folder's name and the
// file's name in their own direction. Checked by where the laid-out glyphs
// stand.
TEST_F(MessageBoxTest, NamesAndPathsReadAsTheDesktopShowsThem) {
    const QString three = QStringLiteral("كشف الدرجات - الشعبة 2 - القرآن الكريم وتفسيره 1 (5).pdf");
    struct Case {
        const char* what;
        bool path;               // set by isolatedPath, else by isolatedName
        QString text;
        QStringList rightToLeft; // each stands left of the one before it
        QStringList leftToRight; // each stands right of the one before it
        QStringList ownOrder;    // each reads left to right in itself
    };
    const Case cases[] = {
        {"a name of one part", false, QStringLiteral("القرآن الكريم وتفسيره 1.pdf"),
         {"القرآن", "الكريم", "وتفسيره", "1", "pdf"}, {}, {"pdf"}},
        {"a name of two parts", false, QStringLiteral("كشف عام - الشعبة 1/1 الأول المتوسط.pdf"),
         {"كشف", "عام", "الشعبة", "1/1", "الأول", "المتوسط", "pdf"}, {}, {"1/1"}},
        {"a name of three parts", false, three,
         {"كشف", "الدرجات", "الشعبة", "2", "القرآن", "الكريم", "وتفسيره", "1", "5", "pdf"}, {}, {}},
        {"a name with a date", false, QStringLiteral("كشوف درجات جميع الشعب 2026-12-13.pdf"),
         {"كشوف", "درجات", "الشعب", "2026-12-13", "pdf"}, {}, {"2026-12-13"}},
        {"a name with a class number", false, QStringLiteral("الرياضيات 1-1.xlsx"), {"الرياضيات", "1-1", "xlsx"}, {},
         {"1-1"}},
        {"a Latin name", false, QStringLiteral("marks_data.mdb"), {}, {}, {"marks_data.mdb"}},
        {"a path to a name of three parts", true, QStringLiteral("/home/school/Documents/") + three,
         {"كشف", "الدرجات", "الشعبة", "2", "القرآن", "الكريم", "وتفسيره", "1", "5", "pdf"},
         {"home", "school", "Documents", "pdf", "كشف"}, {"/home/school/Documents/"}},
        {"a path through an Arabic folder", true, QStringLiteral("/home/school/كشوف الفصل الأول/الرياضيات 1-1.xlsx"),
         {"كشوف", "الفصل", "الأول"}, {"school", "الأول", "كشوف", "xlsx", "1-1", "الرياضيات"}, {"/home/school/", "1-1"}},
    };
    const QFont font = vbFont(QStringLiteral("Al Murn Cool"), 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString named = c.path ? velmora::isolatedPath(c.text) : velmora::isolatedName(c.text);
        // Inside an Arabic sentence, on one line.
        const MessageLayout m(QStringLiteral("حُفظ في الملف ") + named + QStringLiteral(" بنجاح"), font, 0);
        const Laid laid(m);
        ASSERT_EQ(laid.lines.size(), 1);
        for (int i = 1; i < c.rightToLeft.size(); ++i)
            EXPECT_TRUE(laid.leftOf(c.rightToLeft[i], c.rightToLeft[i - 1]))
                << c.rightToLeft[i].toStdString() << " left of " << c.rightToLeft[i - 1].toStdString();
        for (int i = 1; i < c.leftToRight.size(); ++i)
            EXPECT_TRUE(laid.leftOf(c.leftToRight[i - 1], c.leftToRight[i]))
                << c.leftToRight[i - 1].toStdString() << " left of " << c.leftToRight[i].toStdString();
        for (const QString& run : c.ownOrder) EXPECT_TRUE(laid.readsLeftToRight(run)) << run.toStdString();
        // The sentence's own words keep their places: the name stands
        // between them.
        EXPECT_TRUE(laid.leftOf(QStringLiteral("بنجاح"), QStringLiteral("الملف")));
    }
}

// A path too long for a line of the box starts a line of its own and is cut
// after a "/" into lines, one under another in the path's order: the folders
// read left to right, the Arabic file name right to left; a date stays in
// its own order.
TEST_F(MessageBoxTest, LongPathsBreakAfterAFolder) {
    const QString path = QStringLiteral("/home/school/Documents/كشوف الفصل الدراسي الأول للعام الدراسي/"
                                        "كشف الدرجات - الشعبة 2 - القرآن الكريم وتفسيره 1 (5).pdf");
    const QString text = QStringLiteral("لا توجد طابعة مثبتة، فحُفظت أوراق الدفعة كلها في الملف: ") +
                         velmora::isolatedPath(path) + QStringLiteral("\r\nيوم ") +
                         velmora::isolated(QStringLiteral("2026-12-13")) + QStringLiteral(" هـ");
    std::unique_ptr<Laid> laid;
    answerWith(Answer::Ok, [&](MGForm* form) {
        laid = std::make_unique<Laid>(form->messageLayout());
        const QString shots = velmora::test::picturesFolder();
        if (!shots.isEmpty()) {
            form->show();
            QApplication::processEvents();
            form->grab().toImage().save(QDir(shots).filePath(QStringLiteral("ui-msgbox-path.png")));
        }
    });
    ShowMessage(Title, text, 1, 0);
    ASSERT_TRUE(laid);
    const int lead = laid->lineOf(QStringLiteral("فحُفظت"));
    ASSERT_GE(lead, 0);
    QString joined;
    int pieceLines = 0;
    for (int i = lead + 1; i < laid->lines.size() && !laid->lines[i].contains(QStringLiteral("يوم")); ++i, ++pieceLines) {
        QString piece = laid->lines[i];
        EXPECT_TRUE(piece.startsWith(QChar(velmora::LeftToRightIsolate))) << piece.toStdString();
        piece.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{2066}-\\x{2069}]")));
        joined += piece;
    }
    EXPECT_EQ(joined, path);
    EXPECT_GE(pieceLines, 2) << "the path is wider than a line";
    EXPECT_TRUE(laid->readsLeftToRight(QStringLiteral("/home/school/Documents/"), lead + 1));
    // The file's name on a line of its own, right to left.
    const int name = laid->lineOf(QStringLiteral("وتفسيره"), lead + 1);
    EXPECT_GT(name, lead + 1);
    EXPECT_TRUE(laid->leftOf(QStringLiteral("الدرجات"), QStringLiteral("كشف"), name));
    EXPECT_TRUE(laid->leftOf(QStringLiteral("pdf"), QStringLiteral("وتفسيره"), name));
    // The date on the last line: year, month, day from left to right.
    const int last = int(laid->lines.size()) - 1;
    EXPECT_TRUE(laid->lines[last].contains(QStringLiteral("يوم")));
    EXPECT_TRUE(laid->readsLeftToRight(QStringLiteral("2026-12-13"), last));
}

// A window or message without a caption of its own carries the program's
// name; a caption of its own stays.
TEST_F(MessageBoxTest, MessageWithoutTitleCarriesTheProgramsName) {
    struct Case { QString title, shown; };
    const Case cases[] = {{QString(), ProgramName}, {QStringLiteral(" "), ProgramName}, {Title, Title}};
    for (const Case& c : cases) {
        QString label, window;
        answerWith(Answer::Ok, [&](MGForm* form) {
            label = form->findChild<QLabel*>(QStringLiteral("TitleMassage"))->text();
            window = form->windowTitle();
        });
        ShowMessage(c.title, QStringLiteral("تمت الإضافة"), 1, 0);
        EXPECT_EQ(label, c.shown);
        EXPECT_EQ(window, c.shown);
        EXPECT_EQ(shown.last().title, c.title); // callers see what they passed
    }
}

// Messages of every length holding paths, dates and names stand whole in
// the box, each letter where a person sees it: a failed batch's message
// with its PDF's path in a temporary folder whose random name has letters
// of every width (as "test_mainform-ZWUfrx" has), and in folders of 1 to
// 40 letters, an Arabic file name with a date, and lines long enough to
// wrap. Each box is read as drawn (test::messageBoxShows).
TEST_F(MessageBoxTest, MessagesOfEveryLengthStandWhole) {
    const QString letters = QStringLiteral("WmiIl1MwQjxZUf-_");
    QStringList folders;
    for (int k = 0; k < 16; ++k) {
        QString random;
        for (int i = 0; i < 6; ++i) random += letters.at((k * 5 + i * (k % 3 + 1)) % letters.size());
        folders << QStringLiteral("test_mainform-") + random;
    }
    for (int length = 1; length <= 40; length += 3) folders << QString(length, letters.at(length % letters.size()));
    int number = 0;
    for (const QString& folder : folders) {
        const QString path = QStringLiteral("/tmp/") + folder + QStringLiteral("/blocker/inside/القرآن - جميع الفصول ") +
                             QStringLiteral("2026-12-14.pdf");
        QString text = QStringLiteral("توقفت الطباعة، فلم تُحفظ أوراق الدفعة") + QStringLiteral("\r\n") +
                       QStringLiteral("تعذرت كتابة الملف ") + velmora::isolatedPath(path) + QStringLiteral("\r\n") +
                       QStringLiteral("في المسار ملف في مكان مجلد");
        if (folder.size() > 30) text += QStringLiteral("، يوم ") + velmora::isolated(QStringLiteral("2026-12-14")) +
                                        QStringLiteral(" ") + QString(folder.size() * 2, QChar(0x0645));
        SCOPED_TRACE(folder.toStdString());
        answerWith(Answer::Ok, [&](MGForm* form) {
            form->show();
            velmora::test::checkWindow(form, QStringLiteral("ui-msgbox-every-length-%1").arg(++number, 2, 10, QLatin1Char('0')),
                                       velmora::test::messageBoxShows(shown.last()));
        });
        ShowMessage(Title, text, 1, 1);
    }
}
