#pragma once
// Routines every window may call: keep a window above the others, release it,
// let time pass while the windows stay responsive, and paint the windows in
// the middle of a long work.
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

// Paints what the windows have waiting (a window just shown, a text just
// changed) and runs the other events already due, without waiting for any.
// What the user clicks, types or closes meanwhile is dropped, as a disabled
// window drops it, so no command starts in the middle of the work; a window
// that an event opens with a loop of its own (a message box) takes input as
// ever. For long work on the window thread (a batch of sheets), between its
// steps, so that the window telling how far it has come is seen.
void paintPending();

} // namespace velmora::ui

namespace velmora {
using ui::SetNotTopMost;
using ui::SetTopMost;
using ui::WaitSeconds;
} // namespace velmora
