#include "platform/ui/WindowRoutines.h"

#include "platform/ui/Guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>

namespace velmora::ui {

namespace {

void setStaysOnTop(QWidget* widget, bool on) {
    if (!widget) return;
    QWidget* window = widget->window();
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    // Changing the window flags hides the window and loses its place: keep
    // place, size and visibility as they were. A window never placed or sized
    // keeps being placed by the system when first shown.
    const bool visible = window->isVisible();
    const bool placed = window->testAttribute(Qt::WA_Moved);
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible || placed) {
        window->setGeometry(geometry);
        if (!visible && !sized) window->setAttribute(Qt::WA_Resized, false);
    } else if (sized) {
        window->resize(geometry.size());
    }
    if (visible) {
        window->show();
        if (on) window->raise();
    }
}

// Drops what the user does while it is installed on the application: every
// input event (pointer, keys, wheel, touch, shortcuts, input methods) and a
// window closed from its frame. Only in the loop it was installed from: a
// loop started meanwhile (a message box) gets its input.
class InputDropper : public QObject {
public:
    InputDropper() : level_(QThread::currentThread()->loopLevel()) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcUi(), "InputDropper::eventFilter", [&]() -> bool {
            if (QThread::currentThread()->loopLevel() != level_) return QObject::eventFilter(watched, event);
            const QEvent::Type type = event->type();
            const bool input = event->isInputEvent() || type == QEvent::Shortcut || type == QEvent::InputMethod ||
                               (type == QEvent::Close && event->spontaneous());
            if (!input) return QObject::eventFilter(watched, event);
            event->ignore();
            return true;
        });
    }

private:
    int level_;
};

} // namespace

void SetTopMost(QWidget* window) { setStaysOnTop(window, true); }

void SetNotTopMost(QWidget* window) { setStaysOnTop(window, false); }

bool isTopMost(const QWidget* window) {
    return window && window->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void WaitSeconds(double seconds) {
    if (!(seconds > 0)) return;
    const double total = seconds * 1000.0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const double remaining = total - double(clock.nsecsElapsed()) / 1e6;
        if (remaining <= 0) return;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(std::min(std::ceil(remaining), double(INT_MAX))));
        loop.exec();
        // The loop also ends when the application is quitting; do not wait on.
        if (timer.isActive()) return;
    }
}

void paintPending() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    // Removed from the application when it goes.
    InputDropper dropper;
    app->installEventFilter(&dropper);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace velmora::ui
