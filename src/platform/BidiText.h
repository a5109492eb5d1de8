#pragma once
// Text that is not Arabic prose inside an Arabic message: a path, a file
// name, a date written with "-", SQLite's English words. isolated() makes it
// one left-to-right isolate (U+2066 ... U+2069): it reads left to right, as
// a file manager shows a path, whatever letter it begins with, and the Arabic
// words around it keep their places.
//
// Inside the isolate, digits that follow Arabic letters would still be taken
// for Arabic numbers, which turns "الرياضيات 1-1.xlsx" into "1-1 الرياضيات.xlsx"
// and "... 2026-12-13.pdf" into "13-12-2026 ....pdf". A left-to-right mark
// (U+200E) before such digits makes them European numbers, so "1-1" and
// "2026-12-13" keep their own order after the Arabic words they follow.
#include <QString>

namespace velmora {

inline constexpr char16_t LeftToRightIsolate = 0x2066;
inline constexpr char16_t PopDirectionalIsolate = 0x2069;
inline constexpr char16_t LeftToRightMark = 0x200E;

inline QString isolated(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    out += QChar(LeftToRightIsolate);
    bool afterArabic = false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL: afterArabic = true; break;
        case QChar::DirL: afterArabic = false; break;
        case QChar::DirEN:
            if (afterArabic) out += QChar(LeftToRightMark);
            afterArabic = false;
            break;
        default: break;
        }
        out += c;
    }
    out += QChar(PopDirectionalIsolate);
    return out;
}

} // namespace velmora
