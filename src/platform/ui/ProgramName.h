#pragma once
// The program's name as its users read it: the main window's caption, and
// the caption of every window and message that has none of its own (the
// application's display name, which the window system also puts after the
// caption of every other window).
#include <QString>

namespace velmora::ui {

inline const QString ProgramName = QStringLiteral("فيلمورا");

} // namespace velmora::ui
