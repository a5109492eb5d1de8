#include "ImportFrame.h"

#include "ImportPictures.h"
#include "ImportServices.h"

#include "data/SharedState.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace velmora::students {

namespace {
QFont statusFont() { return ui::vbFont(QStringLiteral("Al Murn Cool-Free"), 11.25); }
} // namespace

ImportFrame::ImportFrame(const QString& objectName, const QString& caption)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 11));
    setAutoFillBackground(true);
}

void ImportFrame::buildFrame(const QString& titleCaption) {
    Title = new QLabel(this);
    Title->setObjectName(QStringLiteral("Title"));
    ui::place(Title, 0, 0, FormWidth, 450);
    QList<ui::PaintedText> captions;
    const QPixmap strip = pictures::titleStrip(Title->size(), titleCaption, &captions);
    ui::setCaptionedPixmap(Title, strip, captions);

    PicExsl = new QFrame(this);
    PicExsl->setObjectName(QStringLiteral("PicExsl"));
    PicExsl->resize(ui::tw(6285), ui::tw(3705));
    Image6 = new QLabel(PicExsl);
    Image6->setObjectName(QStringLiteral("Image6"));
    ui::place(Image6, 2010, 1110, 2370, 870);
    captions.clear();
    const QPixmap invitation = pictures::spreadsheetInvitation(Image6->size(), &captions);
    ui::setCaptionedPixmap(Image6, invitation, captions);

    Picture2 = new QFrame(PicExsl);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::place(Picture2, 990, 2205, 4635, 825); // the courses window moves it
    AddNames = new QPushButton(QStringLiteral("ابدأ"), Picture2);
    AddNames->setObjectName(QStringLiteral("AddNames"));
    ui::place(AddNames, 1740, 240, 990, 360);
    AddNames->setDefault(true);

    PicWait = new QFrame(this);
    PicWait->setObjectName(QStringLiteral("PicWait"));
    PicWait->resize(ui::tw(6300), ui::tw(3735));
    PicWait->setAutoFillBackground(true);
    Image2 = new QLabel(PicWait);
    Image2->setObjectName(QStringLiteral("Image2"));
    ui::place(Image2, 1950, 780, 2250, 1590);
    Image2->setPixmap(pictures::hourglass(Image2->size()));
    Status = new QLabel(QStringLiteral("البيانات"), PicWait);
    Status->setObjectName(QStringLiteral("Status"));
    ui::place(Status, 180, 3105, 6015, 375);
    Status->setAlignment(Qt::AlignCenter);
    Status->setFont(statusFont());
    Status->setAutoFillBackground(true);
    QPalette pal = Status->palette();
    pal.setColor(QPalette::Window, ui::vbColor(0x00E1FFFF));
    pal.setColor(QPalette::WindowText, Qt::black);
    Status->setPalette(pal);
    PicWait->hide();

    // Pressed by the main menu only; it lies outside the visible area.
    RunExcel = new QPushButton(QStringLiteral("RunExcel"), this);
    RunExcel->setObjectName(QStringLiteral("RunExcel"));
    ui::place(RunExcel, 7245, 600, 1200, 375);
    RunExcel->setFocusPolicy(Qt::NoFocus);
}

void ImportFrame::frameLoadStep() {
    SetTopMost(this);
    setFixedSize(ui::tw(FormWidth), ui::tw(FormHeight));
    ui::place(PicExsl, 195, 435, 6285, 3705);
    ui::place(PicWait, 195, 435, 6300, 3735);
    PicWait->raise();
}

void ImportFrame::beginImport() {
    importing_ = true;
    AddNames->hide();
    PicWait->show();
    PicWait->raise();
    statusClock_.invalidate();
    pumpEvents();
}

void ImportFrame::pumpEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void ImportFrame::showStatus(const QString& text) {
    // A long section, course and name: smaller, then on two lines.
    ui::setWholeText(Status, statusFont(), text);
    pumpEvents();
    statusClock_.start();
}

void ImportFrame::flushStatus() {
    if (!pendingStatus_.isEmpty()) showStatus(pendingStatus_);
    pendingStatus_.clear();
}

ImportStatus ImportFrame::statusLine() {
    return [this](const QString& text) {
        if (statusClock_.isValid() && statusClock_.elapsed() < 25) {
            pendingStatus_ = text;
            return;
        }
        pendingStatus_.clear();
        showStatus(text);
    };
}

void ImportFrame::showHoldingMainWindow() {
    holdMainWindow();
    show();
    raise();
    activateWindow();
}

void ImportFrame::openFileChooser(const QString& chooserMode) {
    if (importServices().showFileChooser) importServices().showFileChooser(chooserMode, QStringLiteral("*.xls"));
    PicExsl->show();
}

bool ImportFrame::reportNothingStored(const ImportOutcome& outcome, const QString& firstLine,
                                      const QString& rejectedLayouts) {
    switch (outcome.kind) {
    case ImportOutcome::Kind::Rejected:
        ui::ShowMessage(ImportTexts::Notice, rejectedMessage(firstLine), 5, 1);
        data::SheetLayouts = rejectedLayouts;
        if (ui::MsgAnswerYes && importServices().showHelpPage) importServices().showHelpPage(0);
        data::SheetLayouts->clear();
        unloadWindow();
        return true;
    case ImportOutcome::Kind::Failed:
        // After the message the window closes and gives the main window
        // back, so that the user can choose another file from the menu.
        ui::ShowMessage(ImportTexts::Notice, failedMessage(outcome.error), 1, 1);
        unloadWindow();
        return true;
    case ImportOutcome::Kind::Imported:
        break;
    }
    return false;
}

void ImportFrame::unloadWindow() {
    if (unloaded_) return;
    unloaded_ = true;
    importing_ = false;
    PicWait->show();
    PicWait->raise();
    pumpEvents();
    releaseData();
    busy_.release();
    if (QWidget* main = ui::mainWindow())
        if (main->isEnabled()) {
            main->activateWindow();
            main->setFocus();
        }
    hide();
    deleteLater();
}

void ImportFrame::showEvent(QShowEvent* event) {
    ui::guarded(lcStudents(), "ImportFrame::showEvent", [&] {
        QWidget::showEvent(event);
        if (centred_) return;
        centred_ = true;
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    });
}

void ImportFrame::closeEvent(QCloseEvent* event) {
    ui::guarded(lcStudents(), "ImportFrame::closeEvent", [&] {
        // No close while an import runs: its work would lose its window.
        if (importing_) {
            event->ignore();
            return;
        }
        event->accept();
        unloadWindow();
    });
}

} // namespace velmora::students
