#include "app/MainFormImages.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/ProgramName.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace velmora::images {

namespace {

const QColor WindowBlue = ui::vbColor(0x0073582C);
const QColor DeepBlue(0x1f, 0x3b, 0x52);
const QColor Sand(0xe8, 0xd9, 0xb5);
const QColor Leaf(0x4f, 0x9d, 0x69);

QPixmap blank(const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

// Right to left, in the painter's font and pen; kept in `captions` when given.
void drawRtlText(QPainter& p, const QRectF& rect, const QString& text, int flags = Qt::AlignCenter,
                 QList<ui::PaintedText>* captions = nullptr) {
    ui::drawCaption(p, {text, rect, int(Qt::AlignAbsolute) | flags, p.font(), p.pen().color(), Qt::RightToLeft},
                    captions);
}

// An open book seen from the front, centred on c, w wide.
void drawBook(QPainter& p, const QPointF& c, qreal w, const QColor& cover, const QColor& page) {
    const qreal h = w * 0.55;
    QPainterPath left, right;
    left.moveTo(c.x(), c.y() - h * 0.35);
    left.cubicTo(c.x() - w * 0.2, c.y() - h * 0.55, c.x() - w * 0.38, c.y() - h * 0.5, c.x() - w * 0.5, c.y() - h * 0.4);
    left.lineTo(c.x() - w * 0.5, c.y() + h * 0.5);
    left.cubicTo(c.x() - w * 0.38, c.y() + h * 0.4, c.x() - w * 0.2, c.y() + h * 0.45, c.x(), c.y() + h * 0.62);
    left.closeSubpath();
    right = QTransform().translate(2 * c.x(), 0).scale(-1, 1).map(left);
    p.setPen(QPen(cover, w * 0.035));
    p.setBrush(page);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(cover.lighter(130), w * 0.012));
    for (int i = 1; i <= 4; ++i) {
        const qreal y = c.y() - h * 0.25 + i * h * 0.14;
        p.drawLine(QPointF(c.x() - w * 0.42, y - h * 0.04), QPointF(c.x() - w * 0.08, y + h * 0.02));
        p.drawLine(QPointF(c.x() + w * 0.42, y - h * 0.04), QPointF(c.x() + w * 0.08, y + h * 0.02));
    }
}

// The face of a round title-bar button, side wide: a disc lit from the
// upper left, from light to dark, with a thin rim. The painter is left with
// the white pen that draws the button's mark.
void drawButtonFace(QPainter& p, int side, const QColor& light, const QColor& dark, const QColor& rim) {
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(side * 0.4, side * 0.35, side * 0.7);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    p.setPen(QPen(Qt::white, side * 0.11, Qt::SolidLine, Qt::RoundCap));
}

// An eight-pointed star, as on many school emblems.
void drawStar(QPainter& p, const QPointF& c, qreal r, const QColor& color) {
    QPainterPath path;
    for (int i = 0; i < 16; ++i) {
        const qreal a = M_PI / 8 * i - M_PI / 2;
        const qreal rr = (i % 2 == 0) ? r : r * 0.55;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

} // namespace

QPixmap topStrip(const QSize& size, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, WindowBlue.lighter(150));
    g.setColorAt(0.55, WindowBlue.lighter(115));
    g.setColorAt(1, WindowBlue);
    p.fillRect(pm.rect(), g);
    // A fine pattern of diagonal lines over the strip.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int x = -size.height(); x < size.width(); x += 9)
        p.drawLine(QPointF(x, size.height()), QPointF(x + size.height(), 0));
    p.setPen(QPen(Sand, 2));
    p.drawLine(QPointF(0, size.height() - 1), QPointF(size.width(), size.height() - 1));
    // The program's name in the free part of the bar.
    p.setPen(Qt::white);
    p.setFont(ui::vbFont(QStringLiteral("AL OnWan Far"), 13, true));
    const qreal w = size.width();
    drawRtlText(p, QRectF(w * 0.56, 0, w * 0.24, size.height()), ui::ProgramName, Qt::AlignCenter, captions);
    drawStar(p, QPointF(w * 0.56 + 4, size.height() / 2.0), 7, Sand);
    return pm;
}

QPixmap panelTitle(const QSize& size, const QString& caption, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, WindowBlue.lighter(150));
    g.setColorAt(1, WindowBlue);
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(Sand, 2));
    p.drawLine(QPointF(0, size.height() - 1), QPointF(size.width(), size.height() - 1));
    p.setPen(Qt::white);
    p.setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12, true));
    drawRtlText(p, QRectF(size.height(), 0, size.width() - size.height() - 8, size.height()), caption,
                Qt::AlignRight | Qt::AlignVCenter, captions);
    return pm;
}

QPixmap closeMark(int side) {
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    drawButtonFace(p, side, QColor(0xe5, 0x6b, 0x5d), QColor(0xa9, 0x32, 0x26), QColor(0x6e, 0x1e, 0x16));
    const qreal a = side * 0.32, b = side * 0.68;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    return pm;
}

QPixmap minimiseMark(int side) {
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    drawButtonFace(p, side, QColor(0xf2, 0xc9, 0x5c), QColor(0xc0, 0x8c, 0x1c), QColor(0x7a, 0x55, 0x0c));
    p.drawLine(QPointF(side * 0.3, side * 0.52), QPointF(side * 0.7, side * 0.52));
    return pm;
}

QPixmap homePicture(const QSize& size, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(2, 2, -2, -2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, WindowBlue.lighter(165));
    g.setColorAt(1, WindowBlue.lighter(120));
    p.setPen(QPen(Sand, 2));
    p.setBrush(g);
    p.drawRoundedRect(r, 14, 14);
    const qreal w = r.width();
    // A soft halo behind the book.
    QRadialGradient halo(QPointF(r.center().x(), r.top() + w * 0.33), w * 0.42);
    halo.setColorAt(0, QColor(255, 255, 255, 70));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(r.center().x(), r.top() + w * 0.33), w * 0.42, w * 0.42);
    drawBook(p, QPointF(r.center().x(), r.top() + w * 0.33), w * 0.6, DeepBlue, Sand.lighter(112));
    p.setPen(Qt::white);
    p.setFont(ui::vbFont(QStringLiteral("AL OnWan Far"), 20, true));
    drawRtlText(p, QRectF(r.left(), r.top() + r.height() * 0.55, w, r.height() * 0.13), ui::ProgramName, Qt::AlignCenter,
                captions);
    p.setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12));
    p.setPen(Sand);
    drawRtlText(p, QRectF(r.left() + 8, r.top() + r.height() * 0.68, w - 16, r.height() * 0.2),
                QStringLiteral("كشوف الطلاب وسجلات الدرجات"), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, captions);
    p.setPen(QPen(Sand, 1.5));
    p.drawLine(QPointF(r.left() + w * 0.25, r.bottom() - 22), QPointF(r.right() - w * 0.25, r.bottom() - 22));
    drawStar(p, QPointF(r.center().x(), r.bottom() - 22), 5, Sand);
    return pm;
}

QPixmap creditsPicture(const QSize& size, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, DeepBlue);
    g.setColorAt(1, WindowBlue.lighter(140));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(1, 1, -1, -1), 10, 10);
    drawBook(p, QPointF(size.width() * 0.16, size.height() * 0.5), size.height() * 0.9, Sand, QColor(255, 255, 255));
    p.setPen(Qt::white);
    p.setFont(ui::vbFont(QStringLiteral("AL OnWan Far"), 18, true));
    drawRtlText(p, QRectF(size.width() * 0.3, 0, size.width() * 0.66, size.height()), QStringLiteral("شكر وتقدير"),
                Qt::AlignRight | Qt::AlignVCenter, captions);
    return pm;
}

QPixmap creditsIcon(int side) {
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(WindowBlue);
    p.setPen(QPen(DeepBlue, 1));
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    drawStar(p, QPointF(side / 2.0, side / 2.0), side * 0.36, Sand);
    return pm;
}

QPixmap menuSeparator(const QSize& size) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, WindowBlue.lighter(150));
    g.setColorAt(0.5, WindowBlue.lighter(120));
    g.setColorAt(1, WindowBlue.lighter(150));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(Sand, 1));
    p.drawLine(QPointF(0, size.height() - 1), QPointF(size.width(), size.height() - 1));
    return pm;
}

QPixmap closeBar(const QSize& size) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xf3, 0xee, 0xe2));
    g.setColorAt(1, Sand.darker(108));
    p.setPen(QPen(Sand.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5), size.height() / 2.0, size.height() / 2.0);
    return pm;
}

QPixmap optionMark(int side, bool on) {
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(DeepBlue, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(Leaf);
        p.drawEllipse(QRectF(side * 0.3, side * 0.3, side * 0.4, side * 0.4));
    }
    return pm;
}

QPixmap committeeBar(const QSize& size, const QString& caption, bool red, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor top = red ? QColor(0xE0, 0x4A, 0x3C) : QColor(0xF2, 0xF2, 0xF2);
    const QColor bottom = red ? QColor(0xB0, 0x22, 0x18) : QColor(0xCF, 0xCF, 0xCF);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(red ? bottom.darker(130) : QColor(0x8C, 0x8C, 0x8C), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(red ? Qt::white : QColor(0x1E, 0x1E, 0x1E));
    p.setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12, true));
    drawRtlText(p, QRectF(pm.rect()), caption, Qt::AlignCenter, captions);
    return pm;
}

QPixmap reportLogo() {
    QPixmap pm(100, 64);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawStar(p, QPointF(50, 25), 22, Leaf.lighter(150));
    drawBook(p, QPointF(50, 28), 56, Leaf.darker(130), QColor(255, 255, 255));
    p.setPen(Leaf.darker(140));
    p.setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 7, true));
    drawRtlText(p, QRectF(0, 46, 100, 18), QStringLiteral("التعليم"));
    return pm;
}

} // namespace velmora::images
