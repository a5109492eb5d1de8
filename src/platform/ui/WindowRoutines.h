#pragma once
// Routines every window may call: keep a window above the others, release it,
// and let time pass while the windows stay responsive.
class QWidget;

namespace velmora::ui {

// Keeps the widget's window above ordinary windows, also while hidden and
// after it is shown again. Place, size and visibility stay as they were.
void SetTopMost(QWidget* window);
// Lets ordinary windows cover the window again.
void SetNotTopMost(QWidget* window);
bool isTopMost(const QWidget* window);

// Returns after the given number of seconds (fractions included), running the
// events of every window meanwhile in a local event loop. Zero, a negative
// number or NaN returns at once without running any event.
void WaitSeconds(double seconds);

} // namespace velmora::ui

namespace velmora {
using ui::SetNotTopMost;
using ui::SetTopMost;
using ui::WaitSeconds;
} // namespace velmora
