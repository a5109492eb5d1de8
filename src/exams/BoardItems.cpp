#include "exams/BoardItems.h"

#include "platform/ui/Guard.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora::exams {

QByteArray BoardDrag::encode() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << int(kind) << row << index << quint64(board);
    return bytes;
}

BoardDrag BoardDrag::decode(const QMimeData* mime) {
    BoardDrag d;
    if (!mime || !mime->hasFormat(BoardMimeType)) return d;
    QDataStream in(mime->data(BoardMimeType));
    int kind = 0;
    quint64 board = 0;
    in >> kind >> d.row >> d.index >> board;
    if (in.status() != QDataStream::Ok || kind < int(DragKind::None) || kind > int(DragKind::Sections)) return {};
    d.kind = DragKind(kind);
    d.board = quintptr(board);
    return d;
}

BoardLabel::BoardLabel(QWidget* parent) : QLabel(parent) {}

void BoardLabel::setFittedText(const QString& text) { ui::setWholeText(this, text); }

void BoardLabel::setDropHandler(std::function<void(const BoardDrag&)> handler) {
    onDrop_ = std::move(handler);
    setAcceptDrops(bool(onDrop_));
}

void BoardLabel::mousePressEvent(QMouseEvent* event) {
    ui::guarded(lcExams(), "BoardLabel::mousePressEvent", [&] {
        pressed_ = event->button() == Qt::LeftButton;
        pressAt_ = event->position().toPoint();
        QLabel::mousePressEvent(event);
    });
}

void BoardLabel::mouseMoveEvent(QMouseEvent* event) {
    ui::guarded(lcExams(), "BoardLabel::mouseMoveEvent", [&] {
        QLabel::mouseMoveEvent(event);
        if (!pressed_ || !(event->buttons() & Qt::LeftButton) || source_.kind == DragKind::None) return;
        if ((event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
        pressed_ = false;
        auto* mime = new QMimeData;
        mime->setData(BoardMimeType, source_.encode());
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(grab());
        drag->setHotSpot(pressAt_);
        drag->exec(Qt::MoveAction);
    });
}

void BoardLabel::dragEnterEvent(QDragEnterEvent* event) {
    ui::guarded(lcExams(), "BoardLabel::dragEnterEvent", [&] {
        if (onDrop_ && event->mimeData()->hasFormat(BoardMimeType)) event->acceptProposedAction();
    });
}

void BoardLabel::dragMoveEvent(QDragMoveEvent* event) {
    ui::guarded(lcExams(), "BoardLabel::dragMoveEvent", [&] {
        if (onDrop_ && event->mimeData()->hasFormat(BoardMimeType)) event->acceptProposedAction();
    });
}

void BoardLabel::dropEvent(QDropEvent* event) {
    ui::guarded(lcExams(), "BoardLabel::dropEvent", [&] {
        const BoardDrag d = BoardDrag::decode(event->mimeData());
        if (d.kind == DragKind::None || !onDrop_) return;
        event->acceptProposedAction();
        onDrop_(d);
    });
}

BoardWindow::BoardWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Controls stand at their given Left values; the surface is not mirrored.
    scroll_->setLayoutDirection(Qt::LeftToRight);
    scroll_->setWidgetResizable(false);
    surface_ = new QWidget;
    surface_->setLayoutDirection(Qt::RightToLeft);
    surface_->setAutoFillBackground(true);
    scroll_->setWidget(surface_);
    layout->addWidget(scroll_);
}

void BoardWindow::setSurfaceSize(int widthTwips, int heightTwips) {
    surface_->setFixedSize(ui::tw(widthTwips), ui::tw(heightTwips));
}

void BoardWindow::fitToScreen(int leftTwips) {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    // Room for the window manager's frame and title bar.
    const int frameW = 16, frameH = 48;
    const QSize want = surface_->size();
    int w = want.width(), h = want.height();
    if (w > area.width() - frameW) {
        w = area.width() - frameW;
        h += scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    if (h > area.height() - frameH) {
        h = area.height() - frameH;
        w = qMin(w + scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent), area.width() - frameW);
    }
    setFixedSize(w, h);
    int x = area.x() + (area.width() - w) / 2;
    const int y = area.y() + qMax(0, (area.height() - h - frameH) / 2);
    if (leftTwips >= 0) x = area.x() + ui::tw(leftTwips);
    x = qBound(area.x(), x, qMax(area.x(), area.x() + area.width() - w - frameW));
    move(x, y);
}

} // namespace velmora::exams
