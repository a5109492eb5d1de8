#pragma once
// The program's look over the desktop's widget style, for the whole
// application (installed by app::prepareApplication):
//
// - The keyboard's place shows: the control that has the focus is drawn
//   with a ring inside its edge, a pixel of white and two of FocusRing (a
//   list's current row inside the row; a button, check box or radio button
//   whole), whatever the control's kind. Against the white of a field, the
//   grey of a window or a button and the blue of a chosen row the dark ring
//   stands out by well over 3:1, against the main window's dark blue panel
//   the white one; the desktop styles' own marks (a light blue outline,
//   about 1.3:1 against the grey) do not.
// - Accelerators ("&" in a caption: Qt's own dialogs, translated) are
//   underlined only while Alt is held, as desktops do: an underline drawn
//   under an Arabic letter breaks its joining with the letters beside it.
// - A control outside its window's visible area (below its lower edge, as
//   the file chooser's new-folder frame, or cut off by its parent) takes no
//   focus until it is shown: Tab passes it by, so Space cannot press what
//   nobody sees. It takes the focus it was made with once it is seen again.
#include <QColor>

class QWidget;

namespace velmora::ui {

// The ring's colour: a dark navy.
inline const QColor FocusRing{0x00, 0x20, 0x60};

// Puts the look in place over the current style (again after a style
// change is harmless). The one reset takes it away.
void installProgramLook();
bool programLookInstalled();

// Whether accelerators are underlined now (Alt is held).
bool shortcutsShown();

// Whether any of `control` is inside its window's visible area: its
// rectangle cut by each parent up to the window (a scroll area's viewport
// does not cut: scrolling shows what lies beyond it). A hidden control is
// not seen.
bool seenOnWindow(const QWidget* control);

} // namespace velmora::ui
