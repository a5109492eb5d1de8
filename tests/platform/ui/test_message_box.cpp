#include "platform/BidiText.h"
#include "platform/desktop/Shell.h"
#include "support/Pictures.h"
#include "platform/ui/Colors.h"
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
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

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
    void TearDown() override {
        clearMessageAnswerer();
        velmora::desktop::setUrlOpener({});
        MGForm::setWebAddress(QString());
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
            EXPECT_GE(msg->width(), longest); // the longest line, rounded up to whole pixels
            EXPECT_LE(msg->width(), longest + 1);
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

// A message that names a file, a path and a date reads each in its own
// order, as laid out: from left to right the file name's Arabic words, then
// "1-1", then ".xlsx"; the date's year, month, day. A path too long for a
// line starts a line of its own and is cut after a "/" into lines that each
// read left to right, one under another in the path's order.
TEST_F(MessageBoxTest, FileNamesPathsAndDatesReadInTheirOwnOrder) {
    const QString file = QStringLiteral("الرياضيات 1-1.xlsx");
    const QString path = QStringLiteral("/home/school/Documents/كشوف الفصل الدراسي الأول للعام الدراسي/"
                                        "كشوف درجات الشعبة 1 2026-12-13.pdf");
    const QString text = QStringLiteral("تم تصدير الأسماء إلى سطح المكتب اسم الملف :\r") + velmora::isolated(file) +
                         QStringLiteral("\r\nلا توجد طابعة مثبتة، فحُفظت أوراق الدفعة كلها في الملف: ") +
                         velmora::isolated(path) + QStringLiteral("\r\nيوم ") + velmora::isolated(QStringLiteral("2026-12-13")) +
                         QStringLiteral(" هـ");
    struct Place { int line = -1, at = -1; };
    QList<QString> lines;
    // Each character's glyphs as laid out: their leftmost and rightmost x
    // (none for the invisible direction marks).
    struct Span { qreal left = 0, right = 0; bool drawn = false; };
    QList<QList<Span>> spans;
    answerWith(Answer::Ok, [&](MGForm* form) {
        const MessageLayout& m = form->messageLayout();
        for (int i = 0; i < m.lineCount(); ++i) {
            const QTextLine line = m.line(i).lineAt(0);
            lines << m.lineText(i);
            QList<Span> row;
            for (int k = 0; k < lines.last().size(); ++k) {
                Span span{1e9, -1e9, false};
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
    });
    ShowMessage(Title, text, 1, 0);
    ASSERT_FALSE(lines.isEmpty());
    auto find = [&](const QString& what, int fromLine = 0) {
        for (int i = fromLine; i < lines.size(); ++i)
            if (const int at = int(lines[i].indexOf(what)); at >= 0) return Place{i, at};
        ADD_FAILURE() << what.toStdString() << " not on any line";
        return Place{};
    };
    // Every character of `a` stands left of every character of `b`, on one line.
    auto leftOf = [&](const QString& a, const QString& b, int fromLine = 0) {
        const Place pa = find(a, fromLine), pb = find(b, fromLine);
        if (pa.line < 0 || pb.line < 0) return false;
        EXPECT_EQ(pa.line, pb.line) << a.toStdString() << " / " << b.toStdString();
        qreal rightmostA = -1e9, leftmostB = 1e9;
        for (int k = 0; k < a.size(); ++k) rightmostA = std::max(rightmostA, spans[pa.line][pa.at + k].right);
        for (int k = 0; k < b.size(); ++k) leftmostB = std::min(leftmostB, spans[pb.line][pb.at + k].left);
        return rightmostA < leftmostB;
    };
    // Each drawn character of `run` stands right of the one before it.
    auto readsLeftToRight = [&](const QString& run, int fromLine = 0) {
        const Place p = find(run, fromLine);
        if (p.line < 0) return false;
        qreal previous = -1e9;
        for (int k = 0; k < run.size(); ++k) {
            const Span& s = spans[p.line][p.at + k];
            if (!s.drawn) continue;
            if (!(s.left > previous)) return false;
            previous = s.left;
        }
        return true;
    };

    EXPECT_TRUE(leftOf(QStringLiteral("الرياضيات"), QStringLiteral("1-1")));
    EXPECT_TRUE(leftOf(QStringLiteral("1-1"), QStringLiteral(".xlsx")));
    EXPECT_TRUE(readsLeftToRight(QStringLiteral("1-1.xlsx")));

    // The path: its pieces on lines of their own, in order, none beside the
    // Arabic words of the message, each left to right.
    const int lead = find(QStringLiteral("فحُفظت")).line;
    ASSERT_GE(lead, 0);
    QString joined;
    int pieceLines = 0;
    for (int i = lead + 1; i < lines.size() && !lines[i].contains(QStringLiteral("يوم")); ++i, ++pieceLines) {
        QString piece = lines[i];
        EXPECT_TRUE(piece.startsWith(QChar(velmora::LeftToRightIsolate))) << piece.toStdString();
        piece.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{2066}-\\x{2069}]")));
        joined += piece;
    }
    EXPECT_EQ(joined, path);
    EXPECT_GE(pieceLines, 2) << "the path is wider than a line";
    EXPECT_TRUE(readsLeftToRight(QStringLiteral("/home/school/Documents/"), lead + 1));
    EXPECT_TRUE(leftOf(QStringLiteral("/home"), QStringLiteral("Documents"), lead + 1));
    EXPECT_TRUE(leftOf(QStringLiteral("الشعبة"), QStringLiteral("2026-12-13.pdf"), lead + 1));
    EXPECT_TRUE(readsLeftToRight(QStringLiteral("2026-12-13.pdf"), lead + 1));

    // The date on the last line: year, month, day from left to right.
    const int last = int(lines.size()) - 1;
    EXPECT_TRUE(lines[last].contains(QStringLiteral("يوم")));
    EXPECT_TRUE(readsLeftToRight(QStringLiteral("2026-12-13"), last));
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
