#include "platform/ui/Drag.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace velmora::ui {

namespace {

// One per dragged window (a child of the window), filtering the events of
// each of its handles.
class DragFilter : public QObject {
public:
    DragFilter(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("velmoraDragFilter"));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcUi(), "DragFilter::eventFilter", [&]() -> bool {
            if (event->type() == QEvent::MouseButtonPress) {
                auto* me = static_cast<QMouseEvent*>(event);
                recorded_ = toTwipsPoint(me->position());
            } else if (event->type() == QEvent::MouseMove) {
                auto* me = static_cast<QMouseEvent*>(event);
                if (me->buttons() == Qt::LeftButton && window_) {
                    const QPoint current = toTwipsPoint(me->position());
                    const int left = toTwips(window_->x()) - (recorded_.x() - current.x());
                    const int top = toTwips(window_->y()) - (recorded_.y() - current.y());
                    window_->move(tw(left), tw(top));
                }
            }
            return QObject::eventFilter(watched, event);
        });
    }

private:
    static QPoint toTwipsPoint(const QPointF& px) {
        return QPoint(int(std::lround(px.x() * TwipsPerPixel)), int(std::lround(px.y() * TwipsPerPixel)));
    }

    QPointer<QWidget> window_;
    QPoint recorded_;
};

} // namespace

void makeDragHandle(QWidget* handle, QWidget* window) {
    if (!handle || !window) return;
    QObject* filter = window->findChild<QObject*>(QStringLiteral("velmoraDragFilter"), Qt::FindDirectChildrenOnly);
    if (!filter) filter = new DragFilter(window);
    // A press or move on a handle inside another handle must not reach the
    // outer one as well, or the window would move twice.
    handle->setAttribute(Qt::WA_NoMousePropagation, true);
    handle->installEventFilter(filter);
}

} // namespace velmora::ui
