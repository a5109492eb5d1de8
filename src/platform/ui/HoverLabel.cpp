/*
 * Turns mouse events into signals and accepts them, so that they do not go on to the parent
 * widget. A click is pieced together from a press and a release, with leftDown_ carrying the press
 * between the two handlers.
 */
#include "platform/ui/HoverLabel.h"

#include "platform/ui/Guard.h"

#include <QMouseEvent>

namespace velmora::ui {

HoverLabel::HoverLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
}

HoverLabel::HoverLabel(const QString& text, QWidget* parent) : HoverLabel(parent) { setText(text); }

void HoverLabel::mouseMoveEvent(QMouseEvent* event) {
    ui::guarded(lcUi(), "HoverLabel::mouseMoveEvent", [&] {
        emit pointerMoved();
        event->accept();
    });
}

void HoverLabel::mousePressEvent(QMouseEvent* event) {
    ui::guarded(lcUi(), "HoverLabel::mousePressEvent", [&] {
        if (event->button() == Qt::LeftButton) leftDown_ = true;
        emit pressed(event->button());
        event->accept();
    });
}

void HoverLabel::mouseReleaseEvent(QMouseEvent* event) {
    ui::guarded(lcUi(), "HoverLabel::mouseReleaseEvent", [&] {
        const Qt::MouseButton button = event->button();
        // Read before leftDown_ is cleared. A left press on the label, dragged outside and let go
        // there, gives released() but no clicked().
        const bool click = button == Qt::LeftButton && leftDown_ && rect().contains(event->position().toPoint());
        if (button == Qt::LeftButton) leftDown_ = false;
        event->accept();
        // The click routine may hide or delete the label: emit last.
        emit released(button);
        if (click) emit clicked();
    });
}

} // namespace velmora::ui
