#include "platform/ui/WindowRoutines.h"

#include <QElapsedTimer>
#include <QEventLoop>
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

} // namespace velmora::ui
