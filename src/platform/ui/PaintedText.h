#pragma once
// Texts painted into pictures or by a widget itself: the caption of a title
// strip, the words under an icon, the faces of drawn buttons. Drawn through
// drawCaption, each is also kept with the control that shows it, so that
// what a picture says is known without reading its pixels: it names the
// control for assistive tools, and the window checks read it.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QString>

class QLabel;
class QPainter;
class QPixmap;
class QWidget;

namespace velmora::ui {

struct PaintedText {
    QString text;
    QRectF rect;                 // where it is laid out, in the picture's pixels
    int flags = Qt::AlignCenter; // alignment and wrapping, as QPainter::drawText takes them
    QFont font;
    QColor color;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    // The picture it is drawn in, in the same pixels (set when it is kept):
    // letters beyond it are lost.
    QRectF picture = {};
};

// Draws `caption` with `painter` (its font, pen and direction set for it and
// restored after) and adds it to `kept` when one is given.
void drawCaption(QPainter& painter, const PaintedText& caption, QList<PaintedText>* kept = nullptr);

// Shows `pixmap` on `label` with the captions drawn into it (in the pixmap's
// pixels); the label's accessible name says them.
void setCaptionedPixmap(QLabel* label, const QPixmap& pixmap, const QList<PaintedText>& captions);

// Keeps the captions a widget paints itself, in its own pixels.
void keepCaptions(QWidget* widget, const QList<PaintedText>& captions);

// The captions `widget` shows, in its own pixels: those it paints itself,
// or those of the picture it shows, placed where the label sets it.
QList<PaintedText> captionsOf(const QWidget* widget);

} // namespace velmora::ui

Q_DECLARE_METATYPE(velmora::ui::PaintedText)
