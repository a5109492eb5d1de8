#pragma once
// Paths, file names and other Latin text shown inside Arabic messages are
// wrapped in a first-strong isolate (U+2068 ... U+2069): the text keeps its
// own direction and its leading "/" or trailing digits stay with it instead
// of moving next to the Arabic words around it.
#include <QString>

namespace velmora {

inline QString isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069);
}

} // namespace velmora
