#pragma once
// Colours are stored as &H00BBGGRR& (blue in the high byte). A value with the
// high bit set names a system colour by its index, taken from the palette.
#include <QColor>

namespace velmora::ui {

constexpr quint32 SysHighlight = 0x8000000D;
constexpr quint32 SysButtonFace = 0x8000000F;
constexpr quint32 SysWindow = 0x80000005;
constexpr quint32 SysWindowText = 0x80000008;
constexpr quint32 SysButtonText = 0x80000012;

QColor vbColor(quint32 value);

} // namespace velmora::ui
