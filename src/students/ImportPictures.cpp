#include "ImportPictures.h"

#include "platform/ui/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velmora::students::pictures {

namespace {

QPixmap blank(const QSize& size, const QColor& fill = Qt::transparent) {
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(fill);
    return pm;
}

void drawText(QPainter& p, const QRect& r, const QString& text, int flags, const QFont& font, const QColor& color,
              QList<ui::PaintedText>* captions) {
    ui::drawCaption(p, {text, r, int(Qt::AlignAbsolute) | flags | Qt::TextWordWrap, font, color, p.layoutDirection()},
                    captions);
}

// A small green workbook: a sheet with a grid and an "X" badge.
void drawWorkbookIcon(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet = r.adjusted(r.width() * 0.25, 0, 0, 0);
    p.setPen(QPen(QColor(0x1D, 0x6F, 0x42), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 3, 3);
    p.setPen(QPen(QColor(0x9C, 0xC9, 0xAE), 1));
    for (int i = 1; i < 5; ++i) {
        const qreal y = sheet.top() + sheet.height() * i / 5.0;
        p.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
    }
    for (int i = 1; i < 3; ++i) {
        const qreal x = sheet.left() + sheet.width() * i / 3.0;
        p.drawLine(QPointF(x, sheet.top() + 3), QPointF(x, sheet.bottom() - 3));
    }
    const QRectF badge(r.left(), r.top() + r.height() * 0.2, r.width() * 0.55, r.height() * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1D, 0x6F, 0x42));
    p.drawRoundedRect(badge, 3, 3);
    QFont f = ui::vbFont(QStringLiteral("Arial"), 10, true);
    f.setPixelSize(qMax(6, int(badge.height() * 0.7)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("X"));
    p.restore();
}

} // namespace

QPixmap titleStrip(const QSize& size, const QString& caption, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x2E, 0x7D, 0x5B));
    g.setColorAt(1, QColor(0x14, 0x4D, 0x36));
    p.fillRect(pm.rect(), g);
    const int h = size.height();
    drawWorkbookIcon(p, QRectF(8, h * 0.15, h * 0.9, h * 0.7));
    drawText(p, QRect(h + 12, 0, size.width() - h - 22, h), caption, Qt::AlignRight | Qt::AlignVCenter,
             ui::vbFont(QStringLiteral("Al Murn Cool"), 11, true), Qt::white, captions);
    return pm;
}

QPixmap spreadsheetInvitation(const QSize& size, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    const int iconH = int(size.height() * 0.58);
    drawWorkbookIcon(p, QRectF((size.width() - iconH * 1.2) / 2.0, 2, iconH * 1.2, iconH));
    drawText(p, QRect(0, iconH + 2, size.width(), size.height() - iconH - 2),
             QStringLiteral("استيراد أسماء الطلاب من ملف إكسل"), Qt::AlignHCenter | Qt::AlignVCenter,
             ui::vbFont(QStringLiteral("Al Murn Cool"), 9), QColor(0x14, 0x4D, 0x36), captions);
    return pm;
}

QPixmap hourglass(const QSize& size) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = size.height() * 0.9, w = h * 0.6;
    const QRectF r((size.width() - w) / 2.0, (size.height() - h) / 2.0, w, h);
    const QColor wood(0x8B, 0x5A, 0x2B);
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(r.left() - 4, r.top(), r.width() + 8, h * 0.07), 2, 2);
    p.drawRoundedRect(QRectF(r.left() - 4, r.bottom() - h * 0.07, r.width() + 8, h * 0.07), 2, 2);
    QPainterPath glass;
    const qreal top = r.top() + h * 0.07, bottom = r.bottom() - h * 0.07, mid = (top + bottom) / 2.0;
    glass.moveTo(r.left() + 2, top);
    glass.lineTo(r.right() - 2, top);
    glass.cubicTo(r.right() - 2, mid - h * 0.1, r.center().x() + 3, mid - 4, r.center().x() + 3, mid);
    glass.cubicTo(r.center().x() + 3, mid + 4, r.right() - 2, mid + h * 0.1, r.right() - 2, bottom);
    glass.lineTo(r.left() + 2, bottom);
    glass.cubicTo(r.left() + 2, mid + h * 0.1, r.center().x() - 3, mid + 4, r.center().x() - 3, mid);
    glass.cubicTo(r.center().x() - 3, mid - 4, r.left() + 2, mid - h * 0.1, r.left() + 2, top);
    p.setBrush(QColor(0xE8, 0xF4, 0xFA));
    p.setPen(QPen(QColor(0x60, 0x80, 0x90), 1.5));
    p.drawPath(glass);
    // Sand: a little left above, a heap below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xB0, 0x50));
    QPainterPath upper;
    upper.moveTo(r.left() + w * 0.25, mid - h * 0.12);
    upper.lineTo(r.right() - w * 0.25, mid - h * 0.12);
    upper.lineTo(r.center().x(), mid - 2);
    upper.closeSubpath();
    p.drawPath(upper);
    QPainterPath lower;
    lower.moveTo(r.left() + 6, bottom - 1);
    lower.lineTo(r.right() - 6, bottom - 1);
    lower.lineTo(r.center().x(), bottom - h * 0.18);
    lower.closeSubpath();
    p.drawPath(lower);
    p.drawRect(QRectF(r.center().x() - 1, mid, 2, bottom - mid - h * 0.1));
    return pm;
}

QPixmap browserToolbar(const QSize& size, QList<ui::PaintedText>* captions) {
    static const char16_t* const names[10] = {u"المزيد", u"الأول",  u"السابق", u"التالي", u"الأخير",
                                              u"إخفاء",  u"إضافة", u"تعديل",  u"حذف",    u"استيراد"};
    QPixmap pm = blank(size, QColor(0xEC, 0xEC, 0xEC));
    QPainter p(&pm);
    const int cellW = size.width() / 5, rowH = size.height() / 2;
    for (int i = 0; i < 10; ++i) {
        const int col = i % 5, row = i / 5;
        const QRect r(size.width() - (col + 1) * cellW + 2, row * rowH + 2, cellW - 4, rowH - 4);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.setBrush(QColor(0xF8, 0xF8, 0xF8));
        p.drawRoundedRect(r, 3, 3);
        drawText(p, r, QString::fromUtf16(names[i]), Qt::AlignCenter, ui::vbFont(QStringLiteral("Al Murn Cool"), 9),
                 Qt::black, captions);
    }
    return pm;
}

QPixmap deleteConfirmation(const QSize& size, QList<ui::PaintedText>* captions) {
    QPixmap pm = blank(size, QColor(0xFF, 0xF8, 0xE8));
    QPainter p(&pm);
    p.setPen(QPen(QColor(0xB0, 0x30, 0x30), 2));
    p.drawRect(pm.rect().adjusted(1, 1, -2, -2));
    const QFont font = ui::vbFont(QStringLiteral("Al Murn Cool"), 11, true);
    drawText(p, QRect(0, 10, size.width(), size.height() / 2), QStringLiteral("هل تريد حذف هذا السجل؟"),
             Qt::AlignCenter, font, QColor(0xB0, 0x30, 0x30), captions);
    const int bw = size.width() / 3, bh = size.height() / 4, top = size.height() - bh - 14;
    const QRect yes(size.width() - bw - 20, top, bw, bh), no(20, top, bw, bh);
    for (const auto& [r, text] : {std::pair{yes, QStringLiteral("نعم")}, std::pair{no, QStringLiteral("لا")}}) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 4, 4);
        drawText(p, r, text, Qt::AlignCenter, font, Qt::black, captions);
    }
    return pm;
}

} // namespace velmora::students::pictures
