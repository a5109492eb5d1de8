/*
 * Builds, lays out and runs a modal message box and leaves the answer in four global flags.
 * ShowMessage fills a local MGForm, has Command2_Click size and place it around the laid-out
 * message, then runs it with exec() or lets an installed answerer choose a button, which is
 * clicked as a user would. The button routines, the timer of code 4 and an empty answer all end in
 * closeBox(), while Escape, Enter and close events from elsewhere are turned away. Building a box
 * clears the flags, so an answer must be read before the next box is built.
 */
#include "platform/ui/MessageBox.h"
#include "platform/Seams.h"

#include "platform/desktop/Shell.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageLayout.h"
#include "platform/ui/ProgramName.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace velmora::ui {

// A button routine sets one of these four. All four still false after a box means that it went
// away without an answer, as it does when the timer of code 4 closes it.
seams::Seam<bool> MsgAnswerOk("ui: answer OK", false, seams::Kind::State);
seams::Seam<bool> MsgAnswerCancel("ui: answer Cancel", false, seams::Kind::State);
seams::Seam<bool> MsgAnswerYes("ui: answer Yes", false, seams::Kind::State);
seams::Seam<bool> MsgAnswerNo("ui: answer No", false, seams::Kind::State);

namespace {

// Geometry of the box, in twips.
constexpr int BoxWidth = 6825;
constexpr int TitleHeight = 345;     // TitlePic
constexpr int Row1Height = 390;      // MyR1, used for the box height whatever row shows
// With TitleHeight and Row1Height this makes 1365 twips around the message, so a message 500 twips
// high gives a box of 1865.
constexpr int BoxExtraHeight = 630;
constexpr int MessageTop = 420;      // MyMsg
// Measured from the top whatever the message's height: the link comes inside the box only when the
// box is taller than this, which takes a message of more than 1920 twips (3285 - 1365).
constexpr int LinkTop = 3285;        // www
constexpr int LinkWidth = 4155;
constexpr int LinkHeight = 315;
constexpr int RowGap = 200;          // between www's height and the button rows
constexpr int ButtonWidth = 795;
constexpr int ButtonHeight = 375;
constexpr int Code4Interval = 700;   // ms
constexpr int MessageMargin = 120;   // between a wrapped message and the box's sides

struct RowSize { const char* name; int width; int height; };
// Indexes 0 to 3 serve the button codes 1, 2, 3 and 5; code 4 has no row. A row starts 860 twips
// below the message height and the box ends at 1365, so a row 555 high reaches 50 twips past the
// box, but its buttons are 375 high and end at 1235.
constexpr RowSize Rows[4] = {{"MyR1", 1695, 390}, {"MyR2", 1695, 420}, {"MyR3", 2355, 555}, {"MyR5", 1635, 555}};

constexpr quint32 StripRed = 0x4E47F1;    // red 241, green 71, blue 78
constexpr quint32 LinkBlue = 0xFF0000;
constexpr quint32 LinkRed = 0x0000FF;
constexpr quint32 LinkBlack = 0x000000;
constexpr quint32 WindowFrame = 0x80000006;

// The buttons are drawn alike by every style, and the one with the focus,
// the one Space presses, is marked: a dark blue frame on a blue face.
const QString ButtonLook = QStringLiteral(
    "QPushButton { color: black; background: #efefef; border: 1px solid #8c96a0; border-radius: 3px; }"
    "QPushButton:hover { background: #f8f8f8; }"
    "QPushButton:focus { background: #d6e4f7; border: 2px solid #174ea6; }"
    "QPushButton:pressed { background: #bfd0e8; }");

MessageAnswerer& answererRef() {
    static seams::Seam<MessageAnswerer> seam("ui: message answerer");
    return seam.get();
}

// Works as a stack: a box opened while another is shown goes on top, and the last entry is the
// current one.
QList<QPointer<MGForm>>& activeForms() {
    static seams::Seam<QList<QPointer<MGForm>>> forms("ui: message boxes being shown", {}, seams::Kind::State);
    return forms.get();
}

QString& webAddressRef() {
    static seams::Seam<QString> address("ui: the message box's web address", QString(), seams::Kind::State);
    return address.get();
}

// Keeps the box reachable through currentMessageForm() while it is shown.
struct ActiveForm {
    explicit ActiveForm(MGForm* form) { activeForms().append(form); }
    // Drops the last entry without checking that it is its own, so these objects must end in the
    // reverse order of their making. As locals of nested ShowMessage calls they do, also when an
    // exception unwinds them.
    ~ActiveForm() { activeForms().removeLast(); }
};

} // namespace

// MyMsg: a label that sets its text as MessageLayout does, in lines of its
// wrap width when it has one, else in the text's own lines.
class MessageLabel : public HoverLabel {
public:
    using HoverLabel::HoverLabel;

    // Lays the text out with the label's present font and keeps the result for painting. A later
    // setText() or setFont() does not renew that layout, so call this again after either. A width
    // of 0 means no wrapping.
    void setWrapWidth(int width) {
        wrapWidth_ = width;
        laidOut_ = MessageLayout(text(), font(), width);
        update();
    }
    int wrapWidth() const { return wrapWidth_; }
    const MessageLayout& laidOut() const { return laidOut_; }

    // Height of the text laid out in lines of `width`.
    int wrappedHeight(int width) const { return int(std::ceil(MessageLayout(text(), font(), width).height())); }

protected:
    // Draws the stored layout and leaves out QLabel's own painting, so the lines on the screen are
    // the ones the label's size was measured from.
    void paintEvent(QPaintEvent*) override {
        ui::guarded(lcUi(), "MessageLabel::paintEvent", [&] {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::WindowText));
            laidOut_.draw(&painter, width());
        }, ui::Tell::Never);
    }

private:
    int wrapWidth_ = 0;
    MessageLayout laidOut_;
};

void setMessageAnswerer(MessageAnswerer answerer) { answererRef() = std::move(answerer); }

void clearMessageAnswerer() { answererRef() = nullptr; }

MGForm* currentMessageForm() {
    const auto& forms = activeForms();
    return forms.isEmpty() ? nullptr : forms.last().data();
}

QString normalizeLineBreaks(QString text) {
    // The pair goes first: were single carriage returns replaced before it, "a\r\nb" would become
    // "a\n\nb", with an empty line in between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Returns once the box is closed. The string returned is always null; the answer is in the
// MsgAnswer flags.
QString ShowMessage(const QString& title, const QString& text, int buttons, int style, Focus focus) {
    // A number outside 1 to 5 gets the single OK button of code 1. The answerer below is still
    // handed the number as the caller gave it.
    const int code = (buttons >= 1 && buttons <= 5) ? buttons : 1;
    MGForm form;
    form.setTitle(title);
    form.setMessage(text);
    form.setButtonCode(code);
    form.setFocusAnswer(focus);
    // Does the layout, so it comes after the title, message, code and focus it reads. For code 4
    // it also starts the closing timer.
    form.Command2_Click();
    form.setStyle(style);

    // Declared after the form, so it is destroyed first and the list lets go of the box while the
    // box still exists.
    ActiveForm active(&form);
    // A copy, so the callable being run stays alive even if it installs another answerer or clears
    // this one.
    const MessageAnswerer answerer = answererRef();
    if (answerer) {
        const Answer answer = answerer(ShownMessage{title, text, buttons, style, focus});
        if (!form.isClosed()) {
            if (code == 4) {
                // Code 4 has no button to press, so the answer is ignored and the timer ends the
                // box.
                form.waitUntilClosed();
            } else if (!form.pressAnswer(answer)) {
                // No button for this answer: the box goes away without an answer.
                form.pressAnswer(Answer::None);
            }
        }
    } else {
        form.exec();
    }
    return QString();
}

// ---------------------------------------------------------------------------

MGForm::MGForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("MGForm"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(ProgramName);
    setPalette(QGuiApplication::palette());
    setBackgroundRole(QPalette::Window); // button face, as the stored back colour

    // Inside the single-line border.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("MGFormClient"));
    // Without tracking, moves over the bare box would arrive only with a button held, and
    // eventFilter could not turn the link black when the pointer leaves it.
    client_->setMouseTracking(true);
    client_->installEventFilter(this);

    titlePic_ = new QWidget(client_);
    titlePic_->setObjectName(QStringLiteral("TitlePic"));
    titlePic_->setAutoFillBackground(true);
    QPalette stripPalette = titlePic_->palette();
    stripPalette.setColor(QPalette::Window, vbColor(SysHighlight));
    titlePic_->setPalette(stripPalette);

    titleMassage_ = new QLabel(titlePic_);
    titleMassage_->setObjectName(QStringLiteral("TitleMassage"));
    titleMassage_->setTextFormat(Qt::PlainText);
    titleMassage_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleMassage_->setFont(vbFont(QStringLiteral("AL OnWan Far"), 14.25));
    QPalette titlePalette = titleMassage_->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    titleMassage_->setPalette(titlePalette);
    titleMassage_->setAutoFillBackground(false);

    myMsg_ = new MessageLabel(client_);
    myMsg_->setObjectName(QStringLiteral("MyMsg"));
    myMsg_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    myMsg_->setWordWrap(false);
    myMsg_->setFont(vbFont(QStringLiteral("Al Murn Cool"), 12));
    connect(myMsg_, &HoverLabel::pointerMoved, this,
            ui::guard(lcUi(), "MGForm::setLinkColor", [this] { setLinkColor(LinkBlack); }));

    www_ = new HoverLabel(client_);
    www_->setObjectName(QStringLiteral("www"));
    www_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    www_->setFont(vbFont(QStringLiteral("Al Murn Cool"), 12));
    // Read once, here: a later setWebAddress() shows in boxes built after it, not in this one.
    www_->setText(webAddress());
    setLinkColor(LinkBlack);
    connect(www_, &HoverLabel::pointerMoved, this,
            ui::guard(lcUi(), "MGForm::setLinkColor", [this] { setLinkColor(LinkBlue); }));
    connect(www_, &HoverLabel::pressed, this,
            ui::guard(lcUi(), "MGForm::setLinkColor", [this](Qt::MouseButton) { setLinkColor(LinkRed); }));
    connect(www_, &HoverLabel::released, this,
            ui::guard(lcUi(), "MGForm::setLinkColor", [this](Qt::MouseButton) { setLinkColor(LinkBlue); }));
    connect(www_, &HoverLabel::clicked, this,
            ui::guard(lcUi(), "MGForm::GoToStite_Click", this, &MGForm::GoToStite_Click));

    for (int i = 0; i < 4; ++i) {
        rows_[i] = new QWidget(client_);
        rows_[i]->setObjectName(QString::fromLatin1(Rows[i].name));
        rows_[i]->resize(tw(Rows[i].width), tw(Rows[i].height));
    }
    // Created row by row, right button first, which gives the focus order.
    makeButton(rows_[0], "Command3", QStringLiteral("موافق"), 60, 1575, &MGForm::Command3_Click);
    makeButton(rows_[1], "ClearData", QStringLiteral("موافق"), 840, ButtonWidth, &MGForm::ClearData_Click);
    makeButton(rows_[1], "Command1", QStringLiteral("إلغاء"), 60, ButtonWidth, &MGForm::Command1_Click);
    makeButton(rows_[2], "Command6", QStringLiteral("نعم"), 1560, ButtonWidth, &MGForm::Command6_Click);
    makeButton(rows_[2], "Command4", QStringLiteral("لا"), 780, ButtonWidth, &MGForm::Command4_Click);
    makeButton(rows_[2], "Command5", QStringLiteral("إلغاء"), 0, ButtonWidth, &MGForm::Command5_Click);
    makeButton(rows_[3], "Command7", QStringLiteral("نعم"), 825, ButtonWidth, &MGForm::Command7_Click);
    makeButton(rows_[3], "Command8", QStringLiteral("لا"), 30, ButtonWidth, &MGForm::Command8_Click);

    // Internal parts that are never seen.
    myBotton_ = new QLabel(client_);
    // Its text holds the button code, which the layout, the focus choice and pressAnswer read back
    // with toInt(). Until setButtonCode() runs it is empty and reads as 0, which matches no row.
    myBotton_->setObjectName(QStringLiteral("MyBotton"));
    myBotton_->hide();
    command2_ = new QPushButton(client_);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->hide();
    connect(command2_, &QPushButton::clicked, this,
            ui::guard(lcUi(), "MGForm::Command2_Click", this, &MGForm::Command2_Click));
    goToStite_ = new QPushButton(client_);
    goToStite_->setObjectName(QStringLiteral("GoToStite"));
    goToStite_->hide();
    connect(goToStite_, &QPushButton::clicked, this,
            ui::guard(lcUi(), "MGForm::GoToStite_Click", this, &MGForm::GoToStite_Click));

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    connect(timer1_, &QTimer::timeout, this, ui::guard(lcUi(), "MGForm::Timer1_Timer", this, &MGForm::Timer1_Timer));

    // The title label covers most of the strip and a handle does not pass mouse events to its
    // parent, so both are made handles.
    makeDragHandle(titlePic_, this);
    makeDragHandle(titleMassage_, this);

    // Load step.
    SetTopMost(this);
    // Clears the answer of the box before. A box built while an earlier answer is still unread
    // wipes that answer.
    for (seams::Seam<bool>* answer : {&MsgAnswerOk, &MsgAnswerCancel, &MsgAnswerYes, &MsgAnswerNo}) *answer = false;
    rows_[3]->hide();
}

MGForm::~MGForm() = default;

// The name is more than a label for the log: initialFocusButton, pressAnswer and the routines of
// code 5 find the button by it, so renaming one means changing those lookups too.
QPushButton* MGForm::makeButton(QWidget* row, const char* name, const QString& caption, int left, int width,
                                void (MGForm::*routine)()) {
    auto* button = new QPushButton(caption, row);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(vbFont(QStringLiteral("Al Murn Cool"), 10));
    button->setGeometry(twRect(left, 0, width, ButtonHeight));
    // No button is the default: a push button in a dialog takes Enter unless
    // told otherwise, and Enter must not answer a question (a click or Space
    // on the focused button does).
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setStyleSheet(ButtonLook);
    connect(button, &QPushButton::clicked, this, ui::guard(lcUi(), name, this, routine));
    return button;
}

void MGForm::setWebAddress(const QString& address) { webAddressRef() = address; }

QString MGForm::webAddress() { return webAddressRef(); }

// The address is also kept, so boxes built from now on show it as their link.
void MGForm::openWebPage(const QString& address) {
    setWebAddress(address);
    desktop::openUrl(address);
}

// Changes the texts only. The size and place of the title are worked out by placeTitle(), which
// runs with the layout.
void MGForm::setTitle(const QString& title) {
    // A message without a caption of its own carries the program's name.
    const QString shown = title.trimmed().isEmpty() ? ProgramName : normalizeLineBreaks(title);
    titleMassage_->setText(shown);
    setWindowTitle(shown.trimmed());
}

void MGForm::setMessage(const QString& text) {
    // The label takes the size of its text: the longest line wide, all lines
    // high, every line at one pitch. Lines break at the text's own line
    // breaks, and a line wider than the box wraps.
    const QString shown = normalizeLineBreaks(text);
    myMsg_->setText(shown);
    // Measured unwrapped first, to learn the width of the longest line. `natural` refers to the
    // label's own layout, which the wrapping below replaces, so it is not used after that.
    myMsg_->setWrapWidth(0);
    const MessageLayout& natural = myMsg_->laidOut();
    // 6825 - 2 * 120 = 6585 twips. Sizes are rounded up so that a fraction of a pixel does not cut
    // the last letter or line.
    const int widest = tw(BoxWidth - 2 * MessageMargin);
    if (natural.width() <= widest) {
        myMsg_->resize(int(std::ceil(natural.width())), int(std::ceil(natural.height())));
    } else {
        myMsg_->setWrapWidth(widest);
        myMsg_->resize(widest, int(std::ceil(myMsg_->laidOut().height())));
    }
}

const MessageLayout& MGForm::messageLayout() const { return myMsg_->laidOut(); }

void MGForm::setFocusAnswer(Focus focus) { focus_ = focus; }

// With Focus::Safe the focus goes to Cancel for codes 2 and 3 and to No for code 5; otherwise it
// goes to OK or Yes. Code 1 has one button either way, and code 4 gives null.
QPushButton* MGForm::initialFocusButton() const {
    const char* name = nullptr;
    const bool safe = focus_ == Focus::Safe;
    switch (myBotton_->text().toInt()) {
    case 1: name = "Command3"; break;
    case 2: name = safe ? "Command1" : "ClearData"; break;
    case 3: name = safe ? "Command5" : "Command6"; break;
    case 5: name = safe ? "Command8" : "Command7"; break;
    default: return nullptr;
    }
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void MGForm::showEvent(QShowEvent* event) {
    ui::guarded(lcUi(), "MGForm::showEvent", [&] {
        QDialog::showEvent(event);
        // Given again after the base class has handled the show event, so the chosen button holds
        // the focus when the box appears.
        if (QPushButton* button = initialFocusButton()) button->setFocus(Qt::OtherFocusReason);
    }, ui::Tell::Never);
}

void MGForm::setButtonCode(int code) { myBotton_->setText(QString::number(code)); }

void MGForm::setStyle(int style) {
    QPalette pal = titlePic_->palette();
    // Style 1 is the red strip; any other number gives the system highlight colour.
    pal.setColor(QPalette::Window, vbColor(style == 1 ? StripRed : SysHighlight));
    titlePic_->setPalette(pal);
}

QColor MGForm::titleColor() const { return titlePic_->palette().color(QPalette::Window); }

void MGForm::setLinkCaption(const QString& text) { www_->setText(text); }

QString MGForm::linkCaption() const { return www_->text(); }

void MGForm::setLinkColor(quint32 vb) {
    QPalette pal = www_->palette();
    pal.setColor(QPalette::WindowText, vbColor(vb));
    www_->setPalette(pal);
}

// Sizes and places everything from the message label's present height, then shows the row of the
// button code. Setting another message or title afterwards needs another call to move the parts.
void MGForm::Command2_Click() {
    QRect screen(0, 0, 800, 600);
    // The 800 by 600 rectangle stands in when there is no primary screen.
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();

    // A message taller than the screen leaves room for scrolls in a frame
    // of the height that is left; the box is then as tall as the screen.
    const int chrome = TitleHeight + Row1Height + BoxExtraHeight;
    const int roomForMessage = toTwips(screen.height()) - chrome;
    // A screen lower than the 1365 twips of the other parts leaves no room for a frame, so the
    // message is then not scrolled.
    const bool scrolls = toTwips(myMsg_->height()) > roomForMessage && roomForMessage > 0;
    if (scrolls) {
        if (!msgScroll_) {
            msgScroll_ = new QScrollArea(client_);
            msgScroll_->setObjectName(QStringLiteral("MyMsgScroll"));
            msgScroll_->setFrameShape(QFrame::NoFrame);
            msgScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            msgScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            msgScroll_->viewport()->setAutoFillBackground(false);
            msgScroll_->setWidget(myMsg_);
        }
        // The text keeps clear of the scroll bar.
        const int widest = tw(BoxWidth - 2 * MessageMargin) - msgScroll_->verticalScrollBar()->sizeHint().width();
        // A message already wrapped to the full width must wrap again in the narrower one, which
        // can make it higher. One that fits beside the bar in its own lines keeps them.
        if (myMsg_->width() > widest || myMsg_->wrapWidth() > 0) {
            myMsg_->setWrapWidth(widest);
            myMsg_->resize(widest, myMsg_->wrappedHeight(widest));
        }
        msgScroll_->show();
    } else if (msgScroll_) {
        // Takes the label back from the scroll area, which owned it. A change of parent hides a
        // widget, hence the show() below.
        msgScroll_->takeWidget();
        myMsg_->setParent(client_);
        myMsg_->show();
        msgScroll_->hide();
    }
    const int messageHeight = scrolls ? roomForMessage : toTwips(myMsg_->height());
    // The frame is wider than the text by its scroll bar, and the two are centred together.
    const int messageWidth =
        scrolls ? toTwips(myMsg_->width() + msgScroll_->verticalScrollBar()->sizeHint().width()) : toTwips(myMsg_->width());
    const int boxHeight = messageHeight + chrome;

    // The box in the middle of the screen.
    const double top = toTwips(screen.height()) / 2.0 - boxHeight / 2.0;
    const double left = toTwips(screen.width()) / 2.0 - BoxWidth / 2.0;
    setFixedSize(tw(BoxWidth), tw(boxHeight));
    // The offset of the screen is added because its geometry need not start at 0,0 on a desktop of
    // several screens.
    move(screen.x() + tw(left), screen.y() + tw(top));
    // Leaves one pixel free on each side for the frame that paintEvent draws on the box itself.
    client_->setGeometry(1, 1, width() - 2, height() - 2);
    titlePic_->setGeometry(0, 0, client_->width(), tw(TitleHeight));
    placeTitle();

    const double messageLeft = BoxWidth / 2.0 - messageWidth / 2.0;
    if (scrolls) {
        msgScroll_->setGeometry(tw(messageLeft), tw(MessageTop), tw(messageWidth), tw(messageHeight));
        myMsg_->move(0, 0);
    } else {
        myMsg_->move(tw(messageLeft), tw(MessageTop));
    }
    www_->setGeometry(twRect(messageLeft, LinkTop, LinkWidth, LinkHeight));

    // 345 + 315 + 200 = 860 twips below the message height. The message starts at 420, so 440
    // twips lie between its end and the buttons.
    const int rowTop = messageHeight + TitleHeight + LinkHeight + RowGap;
    for (int i = 0; i < 4; ++i) {
        // All rows are hidden first, so a second layout with another code does not leave two rows
        // showing.
        rows_[i]->hide();
        rows_[i]->setGeometry(twRect(BoxWidth / 2.0 - Rows[i].width / 2.0, rowTop, Rows[i].width, Rows[i].height));
    }
    switch (myBotton_->text().toInt()) {
    case 1: rows_[0]->show(); break;
    case 2: rows_[1]->show(); break;
    case 3: rows_[2]->show(); break;
    // The 700 ms count from the layout, before the box is shown, and start over if the layout runs
    // again.
    case 4: timer1_->start(Code4Interval); break;
    case 5: rows_[3]->show(); break;
    default: break;
    }
    if (QPushButton* button = initialFocusButton()) button->setFocus(Qt::OtherFocusReason);
}

void MGForm::placeTitle() {
    // The title whole inside its strip: its letters, dots and marks included,
    // centred between the strip's edges, in a smaller size should the face
    // draw them taller than the strip.
    const QString title = titleMassage_->text();
    const int strip = titlePic_->height();
    QFont font = vbFont(QStringLiteral("AL OnWan Far"), 14.25);
    QRectF ink = QFontMetricsF(font).tightBoundingRect(title);
    // Keeps about two pixels clear above and below the letters. The size falls from 14.25 in steps
    // of 0.25 and stops at 8 points even if the ink is still too tall.
    while (ink.height() > strip - 4 && font.pointSizeF() > 8) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        ink = QFontMetricsF(font).tightBoundingRect(title);
    }
    titleMassage_->setFont(font);
    const QFontMetricsF fm(font);
    // ink.top() is measured from the baseline and is negative above it. In a strip of 23 pixels,
    // ink 13 high with top -10 gives (23 - 13) / 2 + 10 = 15, so the letters fill 5 to 18. An
    // empty title has no ink and is centred by the font's ascent and descent.
    const qreal baseline = ink.isEmpty() ? (strip + fm.ascent() - fm.descent()) / 2 : (strip - ink.height()) / 2 - ink.top();
    // The label draws its text from its top edge, so its top is set one ascent above the wanted
    // baseline.
    titleMassage_->setGeometry(tw(60), int(std::lround(baseline - fm.ascent())), tw(BoxWidth - 100),
                               int(std::ceil(fm.height())));
}

// Runs once per box: a second call returns at once, so boxClosed() is not emitted twice.
void MGForm::closeBox() {
    if (closed_) return;
    closed_ = true;
    timer1_->stop();
    // closeEvent accepts only while this is set, so a close event that comes from done() or hide()
    // passes and others are refused.
    closing_ = true;
    done(QDialog::Accepted);
    hide();
    closing_ = false;
    // Comes last, when the box is hidden and its exec() told to end; it also ends the loop in
    // waitUntilClosed().
    emit boxClosed();
}

// The flag is set after closeBox(), so a slot on boxClosed() still sees it false; it is true by
// the time ShowMessage returns. The Cancel, Yes and No routines keep the same order.
void MGForm::Command3_Click() {
    closeBox();
    MsgAnswerOk = true;
}

void MGForm::ClearData_Click() {
    // Set before closing here, so slots on boxClosed() already see the answer.
    MsgAnswerOk = true;
    closeBox();
}

void MGForm::Command1_Click() {
    closeBox();
    MsgAnswerCancel = true;
}

void MGForm::Command6_Click() {
    closeBox();
    MsgAnswerYes = true;
}

void MGForm::Command4_Click() {
    closeBox();
    MsgAnswerNo = true;
}

void MGForm::Command5_Click() {
    closeBox();
    MsgAnswerCancel = true;
}

// Goes through the Yes button of code 3, whose row is hidden now. click() works on a hidden button
// as long as it is enabled, so both codes share one routine and one flag.
void MGForm::Command7_Click() { findChild<QPushButton*>(QStringLiteral("Command6"))->click(); }

void MGForm::Command8_Click() { findChild<QPushButton*>(QStringLiteral("Command4"))->click(); }

void MGForm::Timer1_Timer() {
    timer1_->stop();
    closeBox();
}

// Opens the text of the label, so setLinkCaption() changes the page as well as the words.
void MGForm::GoToStite_Click() { desktop::openUrl(www_->text()); }

// Clicks the button that gives this answer, and the flag is set by the time it returns. False
// means that the box is already closed or has no such button: Yes on a box of code 1 finds none,
// and ShowMessage then closes it with Answer::None.
bool MGForm::pressAnswer(Answer answer) {
    if (closed_) return false;
    const int code = myBotton_->text().toInt();
    const char* name = nullptr;
    switch (answer) {
    case Answer::Ok: name = code == 1 ? "Command3" : code == 2 ? "ClearData" : nullptr; break;
    case Answer::Cancel: name = code == 2 ? "Command1" : code == 3 ? "Command5" : nullptr; break;
    case Answer::Yes: name = code == 3 ? "Command6" : code == 5 ? "Command7" : nullptr; break;
    case Answer::No: name = code == 3 ? "Command4" : code == 5 ? "Command8" : nullptr; break;
    case Answer::None: closeBox(); return true;
    }
    if (!name) return false;
    findChild<QPushButton*>(QString::fromLatin1(name))->click();
    return true;
}

void MGForm::waitUntilClosed() {
    // Only code 4's timer closes the box without a button.
    if (closed_ || !timer1_->isActive()) return;
    QEventLoop loop;
    connect(this, &MGForm::boxClosed, &loop, &QEventLoop::quit);
    loop.exec();
}

void MGForm::reject() {
    // Only the buttons (and code 4's timer) close the box.
}

void MGForm::closeEvent(QCloseEvent* event) {
    ui::guarded(lcUi(), "MGForm::closeEvent", [&] {
        if (closing_) event->accept();
        else event->ignore();
    }, ui::Tell::Never);
}

void MGForm::keyPressEvent(QKeyEvent* event) {
    ui::guarded(lcUi(), "MGForm::keyPressEvent", [&] {
        // Escape, Enter and Return have no binding of their own in this box.
        const int key = event->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // QDialog would reject on Escape and press a default button on Enter. Accepting the
            // key here stops both; Space goes to the focused button and does not depend on this.
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }, ui::Tell::Never);
}

void MGForm::paintEvent(QPaintEvent* event) {
    ui::guarded(lcUi(), "MGForm::paintEvent", [&] {
        QDialog::paintEvent(event);
        QPainter painter(this);
        painter.setPen(vbColor(WindowFrame));
        // A one-pixel outline is drawn a pixel beyond the rectangle's width and height, so without
        // the -1 the right and bottom edges would fall outside the box.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }, ui::Tell::Never);
}

bool MGForm::eventFilter(QObject* watched, QEvent* event) {
    return ui::guardedOr(false, lcUi(), "MGForm::eventFilter", [&]() -> bool {
        // The pointer is on the bare box, so it has left the link. The event is only watched: the
        // base class's result is returned and the event goes on to client_.
        if (watched == client_ && event->type() == QEvent::MouseMove) setLinkColor(LinkBlack);
        return QDialog::eventFilter(watched, event);
    }, ui::Tell::Never);
}

} // namespace velmora::ui
