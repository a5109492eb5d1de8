#pragma once
// Geometry of the windows is given in twips; on screen 15 twips make one pixel.
#include <QRect>

class QWidget;

namespace velmora::ui {

constexpr int TwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
int tw(double twips);
// Pixels to twips.
int toTwips(int px);
// A rectangle given in twips, in pixels.
QRect twRect(double left, double top, double width, double height);
// Sets a widget's geometry from twips (relative to its parent, not mirrored).
void place(QWidget* widget, double left, double top, double width, double height);

} // namespace velmora::ui
