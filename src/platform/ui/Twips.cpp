/*
 * Converts between twips and whole pixels; rectangles and widget placement round through the same
 * single-value function.
 */
#include "platform/ui/Twips.h"

#include <QWidget>
#include <cmath>

namespace velmora::ui {

int tw(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

int toTwips(int px) { return px * TwipsPerPixel; }

QRect twRect(double left, double top, double width, double height) {
    // Each value rounds alone: left 8 and width 8 end at pixel 2, though tw(16) is 1.
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

void place(QWidget* widget, double left, double top, double width, double height) {
    if (widget) widget->setGeometry(twRect(left, top, width, height));
}

} // namespace velmora::ui
