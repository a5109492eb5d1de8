#include "PaintedText.h"

#include <QLabel>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVariant>

namespace velmora::ui {

namespace {

constexpr char CaptionsProperty[] = "velmoraCaptions";
constexpr char PictureProperty[] = "velmoraCaptionedPicture";

QList<PaintedText> kept(const QWidget* widget, const char* property) {
    return widget->property(property).value<QList<PaintedText>>();
}

} // namespace

void drawCaption(QPainter& painter, const PaintedText& caption, QList<PaintedText>* kept) {
    painter.save();
    painter.setFont(caption.font);
    painter.setPen(caption.color);
    painter.setLayoutDirection(caption.direction);
    painter.drawText(caption.rect, caption.flags, caption.text);
    painter.restore();
    if (!kept) return;
    PaintedText drawn = caption;
    const QTransform& t = painter.worldTransform();
    drawn.rect = t.mapRect(caption.rect);
    if (const QPaintDevice* device = painter.device()) {
        // A picture's size in its own pixels, a widget's in the window's.
        const bool picture = device->devType() == QInternal::Pixmap || device->devType() == QInternal::Image;
        const qreal ratio = picture ? device->devicePixelRatioF() : 1.0;
        drawn.picture = QRectF(0, 0, device->width() / ratio, device->height() / ratio);
    }
    kept->append(drawn);
}

void setCaptionedPixmap(QLabel* label, const QPixmap& pixmap, const QList<PaintedText>& captions) {
    label->setPixmap(pixmap);
    label->setProperty(PictureProperty, QVariant::fromValue(captions));
    QStringList said;
    for (const PaintedText& c : captions) said << c.text;
    label->setAccessibleName(said.join(QLatin1Char(' ')));
}

void keepCaptions(QWidget* widget, const QList<PaintedText>& captions) {
    widget->setProperty(CaptionsProperty, QVariant::fromValue(captions));
}

QList<PaintedText> captionsOf(const QWidget* widget) {
    QList<PaintedText> captions = kept(widget, CaptionsProperty);
    const auto* label = qobject_cast<const QLabel*>(widget);
    const QList<PaintedText> drawnIn = kept(widget, PictureProperty);
    if (!label || drawnIn.isEmpty()) return captions;
    const QPixmap pixmap = label->pixmap();
    if (pixmap.isNull()) return captions;
    // Where the label sets its picture: aligned in its contents, or
    // stretched over them.
    const QRect contents = label->contentsRect();
    const QSizeF size = pixmap.deviceIndependentSize();
    QRectF placed(QPointF(), size);
    if (label->hasScaledContents())
        placed = contents;
    else
        placed = QStyle::alignedRect(label->layoutDirection(),
                                     QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                     size.toSize(), contents);
    const qreal sx = placed.width() / size.width(), sy = placed.height() / size.height();
    for (PaintedText c : drawnIn) {
        const auto place = [&](const QRectF& r) {
            return QRectF(placed.left() + r.left() * sx, placed.top() + r.top() * sy, r.width() * sx, r.height() * sy);
        };
        c.rect = place(c.rect);
        c.picture = c.picture.isEmpty() ? placed : place(c.picture) & placed;
        if (!qFuzzyCompare(sy, 1.0)) c.font.setPointSizeF(c.font.pointSizeF() * sy);
        captions << c;
    }
    return captions;
}

} // namespace velmora::ui
