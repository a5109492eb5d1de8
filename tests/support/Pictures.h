#pragma once
// Pictures of windows and printed pages. Every picture test checks what its
// picture shows. A printed page: ink in each region that must hold
// something. A window: what a person must see on it (Shows) — the named
// controls drawn and all seen, each text read whole and exactly on the
// control named for it, each caption in the picture of its control drawn
// and uncovered, both standing out from what lies around them, no two texts
// drawn over one another, the empty fields empty — checked on the window's
// grab, with the geometry of its controls and the captions its pictures
// keep. With the one switch
//
//   VELMORA_PICTURES=<folder>
//
// set, each checked picture is also kept as <folder>/<name>.png for a person
// to look at (the folder is created). Without it nothing is written.
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace velmora::ui {
struct ShownMessage;
}

namespace velmora::test {

// The folder of VELMORA_PICTURES, or empty.
QString picturesFolder();

// True when the part of `image` in `region` (fractions of its width and
// height) holds more than its background: at least a thousandth of its
// pixels differ from the commonest colour.
bool hasInk(const QImage& image, const QRectF& region = QRectF(0, 0, 1, 1));

// A rectangle in pixels as a region (fractions) of a picture of `whole`.
inline QRectF regionOf(const QRect& pixels, const QSize& whole) {
    return QRectF(double(pixels.x()) / whole.width(), double(pixels.y()) / whole.height(),
                  double(pixels.width()) / whole.width(), double(pixels.height()) / whole.height());
}

// Checks a picture (not null; of `size` when one is given; ink in every
// region) and keeps it under `name` when VELMORA_PICTURES is set.
void checkPicture(const QImage& image, const QString& name, const QList<QRectF>& inked = {QRectF(0, 0, 1, 1)},
                  const QSize& size = QSize());

// An area the window paints itself, with no control of its own (a strip, a
// page in a view), in the window's pixels.
struct Area {
    QString name;
    QRect rect;
};

// A control the window is laid out to show in part: `control` (by
// objectName) cut by the edge of `by` (the window, by its objectName, or a
// parent) or covered by what `by` (a widget stacked above it) paints. Only
// that cause is excused, and only for the control's own rectangle: its
// texts and captions are still read whole.
struct Overlap {
    QString control;
    QString by;
};

// A text a person must read on the window and the control that shows it:
// by its objectName (a control array's member as "Name(3)", a tool button
// by its action's name, the window itself by its own).
struct Text {
    QString control;
    QString text;
};

// How far a text's ink must stand out from the pixels around it, measured
// on the grab as the WCAG relative-luminance contrast ratio (L1 + 0.05) /
// (L2 + 0.05): at least 3:1 for every text, the level WCAG sets for large
// text (AA) and for the parts of a control a person must make out. The
// windows are set in Arabic display faces of 11 to 14 points on the strips
// and selections the desktop colours (white on the offscreen desktop's
// selection blue is 3.7:1, on the red strip of an error 3.6:1), so WCAG's
// 4.5:1 for body text would fail colours the program does not choose; 3:1
// still fails every text a person has to strain to read (a caption in the
// colour of its own strip is 1:1, white on light grey 1.1:1). The text
// of a disabled control is not held to it (WCAG leaves inactive controls
// out).
inline constexpr double MinimumContrast = 3.0;

// The WCAG contrast ratio of two colours: (L1 + 0.05) / (L2 + 0.05), L the
// relative luminance of each (its sRGB channels made linear), the lighter
// over the darker.
double contrastRatio(QRgb a, QRgb b);

// What a window must show. Tables give it as {drawn, texts} mostly; the
// other lists by name.
struct Shows {
    // Controls, by objectName (a control array's member as "Name(3)" or as
    // the window names it): each shown on the window, and all of it seen:
    // inside the window, cut by no parent, no part of it covered by what a
    // widget stacked above it (a sibling of it or of a parent) paints; and
    // drawn: the control, with the rim of its parent around it, is not of
    // one colour.
    QStringList drawn = {};
    // Texts that must be read on the window, each the whole text its
    // control shows (a label, a button or check box, a line edit or spin
    // box, a combo box's shown entry, an item of a list or table), not a
    // part of it, and shown by that control, not by another. The text
    // stands whole: its letters inside the control (not cut by its own
    // size), all of them seen on the window, ink where they stand, and that
    // ink standing out from what lies around it (MinimumContrast). Another
    // control showing the same text cut fails it too.
    QList<Text> texts = {};
    // Controls seen whole: the same as drawn (kept for the tables that name
    // them apart).
    QStringList whole = {};
    // Controls, by objectName, where nothing must be drawn: every pixel
    // inside their frame of one colour (a hidden control's place shows its
    // parent's background alone).
    QStringList blank = {};
    // Areas the window paints itself: each inside the window, with ink.
    QList<Area> areas = {};
    // Captions painted into pictures or by a widget itself (ui::PaintedText,
    // kept with the control that shows them), each the whole caption and
    // kept by its control: its letters inside their picture, all of them
    // seen on the window (nothing cuts or covers them), drawn there (the
    // pixels they fill are of the caption's colour) and standing out from
    // the pixels around them on the grab (MinimumContrast).
    QList<Text> captions = {};
    // Where the window is laid out so that a control in drawn is not all
    // seen (a panel larger than the window, a close mark on a title strip).
    QList<Overlap> overlaps = {};
};

// A window as a person sees it: grabbed after the pending events and checked
// against what it must show; kept under `name`. Besides what `shows` names,
// no two texts a person sees on it (any control's, any caption, named or
// not) are drawn over one another: a control's text by its letters' box, a
// caption by the pixels its letters fill. Returns the grab. Each fault is a
// non-fatal failure naming the picture, the control or text and why.
QImage checkWindow(QWidget* window, const QString& name, const Shows& shows);

// What the message box shows for message `m`: its title strip with the title
// whole (the program's name for none), the message, and the buttons of its
// code with their captions.
Shows messageBoxShows(const ui::ShownMessage& m);

// The part of `control`'s rectangle a person sees on `window`, in the
// window's pixels: clipped by every parent, less what the opaque siblings
// stacked above it (or above any of its parents) cover. Empty when the
// control is hidden on the window.
QRegion seenRegion(const QWidget* control, const QWidget* window);

// The top and the middle band of a printed page: the header and the body.
inline const QList<QRectF> PageBands = {QRectF(0, 0, 1, 0.25), QRectF(0, 0.25, 1, 0.5)};

} // namespace velmora::test
