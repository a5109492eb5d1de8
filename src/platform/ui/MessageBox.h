#pragma once
// The system's own message box: the window MGForm and the routine ShowMessage.
// It is modal (as only the preview's print dialog is besides). The answer
// comes back in the four answer flags,
// which each new box clears and the pressed button sets.
//
// Button codes: 1 OK; 2 OK and Cancel; 3 Yes, No and Cancel; 4 no buttons,
// the box closes itself 700 ms after it is laid out; 5 Yes and No.
// Styles: 0 title strip in the system highlight colour, 1 red (errors and
// destructive confirmations); any other value as 0.
//
// The message keeps its own line breaks; a line wider than the box wraps
// between words (a path or other isolated foreign text starts a line of its
// own rather than break, and one wider than a line is cut into pieces that
// read in order: MessageLayout), and a message taller than the screen
// scrolls inside a box as tall as the screen. The title stands whole in its
// strip; an empty title is the program's name. No button is the default, so
// Enter and Escape answer nothing; a question that changes stored data
// (deletes, overwrites, adds, moves, renumbers) opens with the focus on its
// answer that changes nothing (Focus::Safe), so that Space does no harm.
// The focused button is marked (a dark blue frame on a blue face) in every
// style, so that a person sees which answer Space gives.
#include "platform/Seams.h"

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class QScrollArea;
class QTimer;
class QLabel;

namespace velmora::ui {

class HoverLabel;
class MessageLabel;
class MessageLayout;

extern seams::Seam<bool> MsgAnswerOk;
extern seams::Seam<bool> MsgAnswerCancel;
extern seams::Seam<bool> MsgAnswerYes;
extern seams::Seam<bool> MsgAnswerNo;

enum class Answer { Ok, Cancel, Yes, No, None };

// Which button has the focus when the box opens: the first of its row
// ("موافق" or "نعم"), or the one that changes nothing ("إلغاء" of codes 2
// and 3, "لا" of code 5).
enum class Focus { First, Safe };

struct ShownMessage {
    QString title;
    QString text; // as the caller passed it (CR LF or CR line breaks kept)
    int buttons = 0;
    int style = 0;
    Focus focus = Focus::First;
};

using MessageAnswerer = std::function<Answer(const ShownMessage&)>;

// With an answerer set, ShowMessage lays the box out completely, calls the
// answerer (currentMessageForm() gives the box meanwhile) and presses the
// button of the answer instead of showing the box modally. Answer::None
// presses nothing: the box closes without setting a flag, unless the answerer
// closed it itself through a button. A box of code 4 always closes through its
// own timer. Tests use this so that no test blocks.
void setMessageAnswerer(MessageAnswerer answerer);
void clearMessageAnswerer();

// Shows the box modally (application-modal, topmost, no owner) and returns
// after it has closed; the result is always an empty text. A code outside
// 1..5 gets the OK button of code 1, so the box can always be closed.
QString ShowMessage(const QString& title, const QString& text, int buttons, int style, Focus focus = Focus::First);

// The box being shown by ShowMessage (innermost when nested), or null.
class MGForm;
MGForm* currentMessageForm();

// CR LF and lone CR become \n.
QString normalizeLineBreaks(QString text);

class MGForm : public QDialog {
    Q_OBJECT
public:
    // Creating the box runs its load step: topmost, answer flags cleared,
    // MyR5 hidden.
    explicit MGForm(QWidget* parent = nullptr);
    ~MGForm() override;

    // Fixed web address shown by the link label www of every new box.
    static void setWebAddress(const QString& address);
    static QString webAddress();
    // Sets the shared web address and opens it (the main window's web-page command).
    static void openWebPage(const QString& address);

    // Caption of TitleMassage and of the window; the program's name when
    // `title` is empty.
    void setTitle(const QString& title);
    void setMessage(const QString& text);    // caption of MyMsg; sizes MyMsg to the text
    void setButtonCode(int code);            // MyBotton
    void setFocusAnswer(Focus focus);        // the button focused when the box opens
    // The button that has the focus when the box is shown; null for code 4.
    QPushButton* initialFocusButton() const;
    void setStyle(int style);                // colour of the title strip
    void setLinkCaption(const QString& text);
    QString linkCaption() const;
    QColor titleColor() const;
    // The message as MyMsg sets it, line by line.
    const MessageLayout& messageLayout() const;

    // Presses the button that gives this answer for the box's code; returns
    // false (and presses nothing) when the box has no such button.
    bool pressAnswer(Answer answer);
    // Closed through a button or the timer.
    bool isClosed() const { return closed_; }
    // Runs a local event loop until the box has closed (code 4's timer).
    void waitUntilClosed();

    // Event routines, named as the controls.
    void Command2_Click(); // lays the box out for the code in MyBotton
    void Command3_Click();
    void ClearData_Click();
    void Command1_Click();
    void Command6_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void Command8_Click();
    void Timer1_Timer();
    void GoToStite_Click();

    void reject() override; // Escape and the like do not close the box

signals:
    void boxClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* makeButton(QWidget* row, const char* name, const QString& caption, int left, int width,
                            void (MGForm::*routine)());
    void closeBox();
    void placeTitle();
    void setLinkColor(quint32 vb);

    QWidget* client_ = nullptr;
    QScrollArea* msgScroll_ = nullptr; // MyMsg's frame when the message is taller than the screen allows
    Focus focus_ = Focus::First;
    QWidget* titlePic_ = nullptr;
    QLabel* titleMassage_ = nullptr;
    MessageLabel* myMsg_ = nullptr;
    HoverLabel* www_ = nullptr;
    QWidget* rows_[4] = {};   // MyR1, MyR2, MyR3, MyR5
    QLabel* myBotton_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* goToStite_ = nullptr;
    QTimer* timer1_ = nullptr;
    bool closing_ = false;
    bool closed_ = false;
};

} // namespace velmora::ui

namespace velmora {
using ui::MsgAnswerCancel;
using ui::MsgAnswerNo;
using ui::MsgAnswerOk;
using ui::MsgAnswerYes;
using ui::ShowMessage;
} // namespace velmora
