#include "FrmWait.h"

#include "platform/Seams.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace velmora::printing {

FrmWait& FrmWait::instance() {
    // Made on first use and kept; the one reset closes it between tests.
    static seams::Window<FrmWait> window("printing: FrmWait");
    if (!window) window = new FrmWait;
    return *window;
}

FrmWait::FrmWait() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setObjectName(QStringLiteral("FrmWait"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    resize(ui::tw(4440), ui::tw(3315));
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setGeometry(0, 0, ui::tw(4410), ui::tw(3300));
    picture_->setAlignment(Qt::AlignCenter);
    QList<ui::PaintedText> captions;
    const QPixmap pm = picture(&captions);
    ui::setCaptionedPixmap(picture_, pm, captions);
}

void FrmWait::showBusy() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QPixmap FrmWait::picture(QList<ui::PaintedText>* captions) {
    QPixmap pm(293, 220);
    pm.fill(QColor(0xF4, 0xF1, 0xEA));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // Frame.
    p.setPen(QPen(QColor(0x2E, 0x5E, 0x4E), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, 287, 214), 10, 10);

    // Hourglass: two glass bulbs between two wooden plates, sand running down.
    const QPointF c(146.5, 78);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8B, 0x5A, 0x2B));
    p.drawRoundedRect(QRectF(c.x() - 30, c.y() - 50, 60, 8), 3, 3);
    p.drawRoundedRect(QRectF(c.x() - 30, c.y() + 42, 60, 8), 3, 3);
    QPainterPath glass;
    glass.moveTo(c.x() - 22, c.y() - 42);
    glass.lineTo(c.x() + 22, c.y() - 42);
    glass.cubicTo(c.x() + 22, c.y() - 15, c.x() + 4, c.y() - 8, c.x() + 4, c.y());
    glass.cubicTo(c.x() + 4, c.y() + 8, c.x() + 22, c.y() + 15, c.x() + 22, c.y() + 42);
    glass.lineTo(c.x() - 22, c.y() + 42);
    glass.cubicTo(c.x() - 22, c.y() + 15, c.x() - 4, c.y() + 8, c.x() - 4, c.y());
    glass.cubicTo(c.x() - 4, c.y() - 8, c.x() - 22, c.y() - 15, c.x() - 22, c.y() - 42);
    p.setBrush(QColor(0xDD, 0xEE, 0xF4));
    p.setPen(QPen(QColor(0x55, 0x77, 0x88), 2));
    p.drawPath(glass);
    const QColor sand(0xE0, 0xA8, 0x3A);
    p.setPen(Qt::NoPen);
    p.setBrush(sand);
    QPainterPath top;
    top.moveTo(c.x() - 14, c.y() - 24);
    top.lineTo(c.x() + 14, c.y() - 24);
    top.lineTo(c.x() + 2, c.y() - 4);
    top.lineTo(c.x() - 2, c.y() - 4);
    top.closeSubpath();
    p.drawPath(top);
    p.drawRect(QRectF(c.x() - 1, c.y() - 4, 2, 40));
    QPainterPath bottom;
    bottom.moveTo(c.x() - 20, c.y() + 41);
    bottom.quadTo(c.x(), c.y() + 18, c.x() + 20, c.y() + 41);
    bottom.closeSubpath();
    p.drawPath(bottom);

    // Words, right to left.
    const QColor words(0x1F, 0x3D, 0x33);
    ui::drawCaption(p,
                    {QStringLiteral("جاري تصدير الأسماء"), QRectF(8, 138, 277, 34), Qt::AlignCenter | Qt::AlignAbsolute,
                     ui::vbFont(QStringLiteral("Al Murn Cool"), 14, true), words, Qt::RightToLeft},
                    captions);
    ui::drawCaption(p,
                    {QStringLiteral("يرجى الانتظار ..."), QRectF(8, 172, 277, 30), Qt::AlignCenter | Qt::AlignAbsolute,
                     ui::vbFont(QStringLiteral("Al Murn Cool"), 11), words, Qt::RightToLeft},
                    captions);
    return pm;
}

} // namespace velmora::printing
