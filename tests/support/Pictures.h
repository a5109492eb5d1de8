#pragma once
// Pictures of windows and printed pages. Every picture test checks what its
// picture shows: its size, and that each region that must hold something is
// not blank. With the one switch
//
//   VELMORA_PICTURES=<folder>
//
// set, each checked picture is also kept as <folder>/<name>.png for a person
// to look at (the folder is created). Without it nothing is written.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class QWidget;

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
// A window as a person sees it: grabbed after the pending events, of the
// window's size, with ink; kept under `name`. Returns the grab.
QImage checkWindow(QWidget* window, const QString& name);

// The top and the middle band of a printed page: the header and the body.
inline const QList<QRectF> PageBands = {QRectF(0, 0, 1, 0.25), QRectF(0, 0.25, 1, 0.5)};

} // namespace velmora::test
