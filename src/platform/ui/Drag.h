#pragma once
// Moving a window without a system title bar by dragging one of its controls.
// Pressing any mouse button on a handle records the pointer position in the
// handle's own coordinates, rounded to whole twips; moving the pointer with
// the left button alone down moves the window by the pointer's offset from
// that position. All handles of one window share the recorded position.
class QWidget;

namespace velmora::ui {

void makeDragHandle(QWidget* handle, QWidget* window);

} // namespace velmora::ui
