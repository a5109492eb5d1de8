#include "platform/ui/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace velmora::ui {

namespace {

// System colour index -> palette role (and group), by what each index paints.
QColor systemColor(quint32 index) {
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0:  return pal.color(QPalette::Button);              // scroll bar
    case 1:  return pal.color(QPalette::Window);              // desktop
    case 2:  return pal.color(QPalette::Highlight);           // active caption
    case 3:  return pal.color(QPalette::Inactive, QPalette::Highlight);
    case 4:  return pal.color(QPalette::Window);              // menu
    case 5:  return pal.color(QPalette::Base);                // window
    case 6:  return pal.color(QPalette::Shadow);              // window frame
    case 7:  return pal.color(QPalette::WindowText);          // menu text
    case 8:  return pal.color(QPalette::Text);                // window text
    case 9:  return pal.color(QPalette::HighlightedText);     // caption text
    case 10: return pal.color(QPalette::Button);              // active border
    case 11: return pal.color(QPalette::Button);              // inactive border
    case 12: return pal.color(QPalette::Dark);                // application workspace
    case 13: return pal.color(QPalette::Highlight);           // highlight
    case 14: return pal.color(QPalette::HighlightedText);     // highlight text
    case 15: return pal.color(QPalette::Button);              // button face
    case 16: return pal.color(QPalette::Dark);                // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18: return pal.color(QPalette::ButtonText);          // button text
    case 19: return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return pal.color(QPalette::Light);               // button highlight
    case 21: return pal.color(QPalette::Shadow);              // 3D dark shadow
    case 22: return pal.color(QPalette::Midlight);            // 3D light
    case 23: return pal.color(QPalette::ToolTipText);         // info text
    case 24: return pal.color(QPalette::ToolTipBase);         // info background
    default: return pal.color(QPalette::Window);
    }
}

} // namespace

QColor vbColor(quint32 value) {
    if (value & 0x80000000u) return systemColor(value & 0x00FFFFFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace velmora::ui
