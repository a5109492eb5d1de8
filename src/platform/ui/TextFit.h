#pragma once
// Texts that stand whole in a control of a fixed size: a name, a hall, a
// class or a saved date must be read to its last letter and dot, however
// long it is. The rule sets the text in the room the control draws it in,
// as Qt lays it out there (each line a line box of the font's height,
// centred across and down), and looks at the letters' own ink, dots and
// marks included, which must stay a pixel clear of the room's edges:
//
//   at the control's own size when one line holds it; else smaller, down to
//   8 pt, on one line; else, where the control can wrap, on two lines at the
//   largest size that holds them (when that is larger than one line would
//   be); else on one line as small as it must be.
//
// Labels take the size and the wrap (keepWhole); a drop-down list and a
// text field keep their own size for their list and hold their shown text
// whole (keepTextWhole). A text field takes any length: past what 8 pt
// holds it scrolls as it is typed.
#include <QFont>
#include <QRectF>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora::ui {

// The size under which one line gives way to two.
inline constexpr double ReadablePoints = 8.0;

struct TextFit {
    double points = 0;
    bool twoLines = false;
};

// How `text` stands whole in `room` (pixels) at `font`'s size or below.
// With `mayWrap` false the answer is always one line.
TextFit fitText(const QFont& font, const QString& text, const QRectF& room, bool mayWrap);

// True when `text`, set as above at `font` on `lines` lines in `room`, has
// its ink a pixel or more inside the room on every side.
bool inkInside(const QFont& font, const QString& text, const QRectF& room, int lines);

// The label shows `text` whole: its font is `own` at the fitted size, and
// it wraps when the rule says two lines. `own` is kept for the next text.
void setWholeText(QLabel* label, const QFont& own, const QString& text);
// The same at the font the label had when it was first set this way.
void setWholeText(QLabel* label, const QString& text);

// The list's shown entry stands whole in its box from now on, whatever is
// chosen or resized: smaller, then on two lines. Its open list keeps the
// list's own font and is as wide as its widest entry.
void keepTextWhole(QComboBox* combo);

// The field's text stands whole as it is set or typed, down to 8 pt.
void keepTextWhole(QLineEdit* edit);

} // namespace velmora::ui
