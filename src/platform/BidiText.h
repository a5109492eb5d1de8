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
//
// A file name or a path reads as the desktop shows it. isolatedName() makes a
// name one first-strong isolate (U+2068 ... U+2069): an Arabic name reads
// right to left as a whole ("كشف الدرجات - الشعبة 2 - القرآن 1 (5).pdf" from
// its first word on the right to ".pdf" on the left), a Latin one left to
// right. Each number in it ("2", "1-1", "2026-12-13") is a left-to-right
// isolate of its own: it keeps its own order and its place among the words.
// isolatedPath() sets a path's folders left to right, one left-to-right
// isolate, each folder's name and the file's name as isolatedName() sets it.
#include <QString>

namespace velmora {

inline constexpr char16_t LeftToRightIsolate = 0x2066;
inline constexpr char16_t FirstStrongIsolate = 0x2068;
inline constexpr char16_t PopDirectionalIsolate = 0x2069;
inline constexpr char16_t LeftToRightMark = 0x200E;

// The invisible direction marks: isolates, embeddings and overrides, the
// left-to-right, right-to-left and Arabic letter marks.
inline bool isDirectionMark(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
// The text without them, where they mean nothing: a log line, a file name.
inline QString withoutDirectionMarks(QString text) {
    text.removeIf(isDirectionMark);
    return text;
}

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

inline QString isolatedName(const QString& name) {
    auto digit = [](QChar c) { return c.direction() == QChar::DirEN || c.direction() == QChar::DirAN; };
    QString out;
    out.reserve(name.size() + 8);
    out += QChar(FirstStrongIsolate);
    for (int i = 0; i < name.size();) {
        if (!digit(name.at(i))) {
            out += name.at(i++);
            continue;
        }
        // A number: digits, and the marks between digits ("1-1", "1/1",
        // "2026-12-13", "12.5").
        int end = i;
        while (end < name.size() &&
               (digit(name.at(end)) || (QStringView(u"-/.:,").contains(name.at(end)) && end + 1 < name.size() &&
                                        digit(name.at(end + 1)) && end > i)))
            ++end;
        out += QChar(LeftToRightIsolate);
        out += QStringView(name).mid(i, end - i);
        out += QChar(PopDirectionalIsolate);
        i = end;
    }
    out += QChar(PopDirectionalIsolate);
    return out;
}

inline QString isolatedPath(const QString& path) {
    auto separator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    bool hasFolder = false;
    for (const QChar c : path) hasFolder = hasFolder || separator(c);
    if (!hasFolder) return isolatedName(path);
    QString out;
    out.reserve(path.size() + 16);
    out += QChar(LeftToRightIsolate);
    int start = 0;
    for (int i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !separator(path.at(i))) continue;
        if (i > start) out += isolatedName(path.mid(start, i - start));
        if (i < path.size()) out += path.at(i);
        start = i + 1;
    }
    out += QChar(PopDirectionalIsolate);
    return out;
}

} // namespace velmora
