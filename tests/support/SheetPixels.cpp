#include "SheetPixels.h"

#include "platform/report/Painter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora::test {

using report::DrawOp;
using report::OpKind;

namespace {

constexpr double kScale = 600.0 / 1440.0; // dots per twip
constexpr double kFind = 4;                // the first look at a text: 150 dpi
constexpr int kHalf = 128;                 // a dot is inked from half its area
constexpr int kUnseen = 85;                // a third of the grey scale

QString elementOf(const DrawOp& op) { return op.section + QLatin1Char('.') + op.element; }

// Operations drawn by the printing painter, as a page of their own, into an
// image of `format` covering `region`: pixels of the page at `scale` pixels
// a twip.
QImage drawOps(const QVector<DrawOp>& ops, const QSizeF& paper, const QRect& region, QImage::Format format,
               double scale = kScale, const PagePaint& paint = {}) {
    report::ReportDocument one;
    one.paperSize = paper;
    one.pages.resize(1);
    one.pages[0].ops = ops;
    QImage image(region.size(), format);
    image.fill(format == QImage::Format_Alpha8 || format == QImage::Format_ARGB32_Premultiplied ? Qt::transparent
                                                                                                : Qt::white);
    QPainter painter(&image);
    QTransform t;
    t.translate(-region.left(), -region.top());
    t.scale(scale, scale);
    report::QtPagePainter pages(painter, t);
    if (paint) paint(one, 0, pages);
    else report::paintPage(one, 0, pages);
    return image;
}

QRect pixelsOf(const QRectF& twips, double scale = kScale) {
    return QRect(QPoint(int(std::floor(twips.left() * scale)), int(std::floor(twips.top() * scale))),
                 QPoint(int(std::ceil(twips.right() * scale)) - 1, int(std::ceil(twips.bottom() * scale)) - 1));
}

// The dots whose centres lie inside a rectangle of twips.
QRect centresIn(const QRectF& twips) {
    return QRect(QPoint(int(std::ceil(twips.left() * kScale - 0.5)), int(std::ceil(twips.top() * kScale - 0.5))),
                 QPoint(int(std::floor(twips.right() * kScale - 0.5)), int(std::floor(twips.bottom() * kScale - 0.5))));
}

QPointF twipsOf(int x, int y) { return QPointF((x + 0.5) / kScale, (y + 0.5) / kScale); }

QString at(const QPointF& p) { return QStringLiteral("%1,%2").arg(qRound(p.x())).arg(qRound(p.y())); }

// What an operation may draw on, twips (a line's pen reaches half its width
// beyond it); empty for the letters of a text.
QRectF reach(const DrawOp& op) {
    constexpr double pen = 10;
    switch (op.kind) {
    case OpKind::Box: return op.rect.adjusted(-pen, -pen, pen, pen);
    case OpKind::Line: return QRectF(op.rect.topLeft(), op.rect.bottomRight()).normalized().adjusted(-pen, -pen, pen, pen);
    case OpKind::Image: return op.rect;
    case OpKind::Text: return op.fill.isValid() || op.outline ? op.rect.adjusted(-pen, -pen, pen, pen) : QRectF();
    }
    return {};
}

// Where a page's lines show and what lies under its letters, drawn for one
// region: "under" is everything but the letters with every line black,
// "bare" the same without lines and outlines. A line shows where it darkens
// the ground by half or more; on a ground too dark for a line to show, none
// does.
struct Ground {
    QRect region;
    QImage under;          // Format_Grayscale8
    QVector<quint8> lines; // 1 where a line shows, row by row
    bool line(int x, int y) const {
        return region.contains(x, y) && lines[(y - region.top()) * region.width() + x - region.left()];
    }
    int grey(int x, int y) const { return under.constScanLine(y - region.top())[x - region.left()]; }
};

Ground groundOf(const report::ReportDocument& doc, int page, const QVector<QRectF>& reaches, const QRect& region,
                const PagePaint& paint, bool pictures = true) {
    const QVector<DrawOp>& ops = doc.pages[page].ops;
    const QRectF twips(region.left() / kScale, region.top() / kScale, region.width() / kScale, region.height() / kScale);
    QVector<DrawOp> under, bare;
    for (int i = 0; i < ops.size(); ++i) {
        if (!reaches[i].intersects(twips) || (!pictures && ops[i].kind == OpKind::Image)) continue;
        DrawOp op = ops[i];
        if (op.kind == OpKind::Text) op.text.clear();
        if (op.kind == OpKind::Line) op.color = Qt::black;
        under << op;
        if (op.kind == OpKind::Line) continue;
        op.outline = false;
        bare << op;
    }
    Ground g;
    g.region = region;
    g.under = drawOps(under, doc.paperSize, region, QImage::Format_Grayscale8, kScale, paint);
    const QImage plain = drawOps(bare, doc.paperSize, region, QImage::Format_Grayscale8, kScale, paint);
    g.lines.resize(region.width() * region.height());
    for (int y = 0; y < region.height(); ++y) {
        const uchar* u = g.under.constScanLine(y);
        const uchar* b = plain.constScanLine(y);
        quint8* out = g.lines.data() + y * region.width();
        for (int x = 0; x < region.width(); ++x) out[x] = b[x] > 64 && u[x] * 2 <= b[x];
    }
    return g;
}

// The letters of one text drawn alone (no cell) at 600 dpi over the dots
// they ink: found first at 150 dpi in a region around the box that grows
// until no letter reaches its edge.
struct Letters {
    QImage alpha;  // Format_Alpha8: how much of each dot the letters cover
    QRect region;  // dots of the page
};

Letters lettersOf(const report::ReportDocument& doc, const DrawOp& op) {
    DrawOp alone = op;
    alone.fill = QColor();
    alone.outline = false;
    alone.color = Qt::black;
    const QRectF paper(QPointF(0, 0), doc.paperSize);
    const double mx = 240, my = std::max(240.0, op.font.points * 20);
    // Around the box, and the band the painter may clip the letters to with
    // some room, so that letters clipped at the band reach no edge.
    QRectF around = op.rect.adjusted(-mx, -my, mx, my);
    if (op.band.isValid()) around |= QRectF(op.rect.left() - mx, op.band.top() - 20, op.rect.width() + 2 * mx, op.band.height() + 40);
    const double coarse = kScale / kFind;
    QRect found;
    for (int attempt = 0; attempt < 4; ++attempt) {
        around &= paper;
        const QRect region = pixelsOf(around, coarse);
        const QImage look = drawOps({alone}, doc.paperSize, region, QImage::Format_Alpha8, coarse);
        QRect ink;
        for (int y = 0; y < look.height(); ++y) {
            const uchar* a = look.constScanLine(y);
            for (int x = 0; x < look.width(); ++x)
                if (a[x]) ink |= QRect(x, y, 1, 1);
        }
        const bool whole = around == paper;
        if (!ink.isEmpty() && (whole || (ink.left() > 0 && ink.top() > 0 && ink.right() < look.width() - 1 &&
                                         ink.bottom() < look.height() - 1))) {
            found = ink.translated(region.topLeft());
            break;
        }
        if (whole) break;
        around = ink.isEmpty() ? paper : around.adjusted(-around.width(), -around.height(), around.width(), around.height());
    }
    Letters l;
    if (found.isEmpty()) return l;
    const QRect dots = QRect(found.topLeft() * int(kFind), found.size() * int(kFind)).adjusted(-kFind, -kFind, kFind, kFind);
    l.region = dots.intersected(pixelsOf(paper));
    // Letters drawn as outlines are filled quicker on 32-bit pixels.
    const QImage argb = drawOps({alone}, doc.paperSize, l.region, QImage::Format_ARGB32_Premultiplied);
    l.alpha = QImage(argb.size(), QImage::Format_Alpha8);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = l.alpha.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) out[x] = uchar(qAlpha(in[x]));
    }
    return l;
}

} // namespace

QRectF printedLetters(const report::ReportDocument& doc, int page, int index) {
    const Letters t = lettersOf(doc, doc.pages[page].ops[index]);
    QRect inked;
    for (int y = 0; y < t.alpha.height(); ++y) {
        const uchar* a = t.alpha.constScanLine(y);
        for (int x = 0; x < t.alpha.width(); ++x)
            if (a[x] >= kHalf) inked |= QRect(x, y, 1, 1);
    }
    if (inked.isEmpty()) return {};
    inked.translate(t.region.topLeft());
    return QRectF(inked.left() / kScale, inked.top() / kScale, inked.width() / kScale, inked.height() / kScale);
}

QVector<SheetFinding> checkPrintedSheet(const QString& sheet, const report::ReportDocument& doc,
                                        const PixelOptions& options, PixelStats* stats) {
    SheetFindings found(sheet);
    const auto note = [&](int page, const DrawOp& op, SheetFault kind, const QString& other, const QString& detail) {
        found.note(page, elementOf(op), op.text, kind, other, detail);
    };
    // Nine dots of paper between letters and a line beside them: 21.6 twips,
    // the clearance less what the dots of the page round away.
    const int sideDots = int(kSideClearance / kDotTwips);
    const QRect pageDots = pixelsOf(QRectF(QPointF(0, 0), doc.paperSize));
    // Which text inks a dot (its index + 1), to find two texts on one dot:
    // made once for every sheet, and the dots a page sets cleared after it.
    static QVector<quint16> owner;
    if (owner.size() < pageDots.width() * pageDots.height()) owner.fill(0, pageDots.width() * pageDots.height());
    QVector<QRect> owned;
    const auto clearOwned = [&] {
        for (const QRect& r : owned)
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::fill_n(owner.begin() + y * pageDots.width() + r.left(), r.width(), quint16(0));
        owned.clear();
    };
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QVector<DrawOp>& ops = doc.pages[p].ops;
        QVector<QRectF> reaches;
        for (const DrawOp& op : ops) reaches << reach(op);
        clearOwned();
        if (stats) ++stats->pages;
        for (int i = 0; i < ops.size(); ++i) {
            const DrawOp& op = ops[i];
            if (op.kind == OpKind::Image) {
                // The lines under a picture stay whole.
                const QRect region = pixelsOf(op.rect).adjusted(-2, -2, 2, 2).intersected(pageDots);
                const Ground with = groundOf(doc, p, reaches, region, options.paint);
                const Ground without = groundOf(doc, p, reaches, region, options.paint, false);
                int erased = 0;
                QPointF first;
                for (int y = region.top(); y <= region.bottom(); ++y)
                    for (int x = region.left(); x <= region.right(); ++x)
                        if (without.line(x, y) && !with.line(x, y) && erased++ == 0) first = twipsOf(x, y);
                if (erased)
                    note(p, op, SheetFault::Erased, QString(),
                         QStringLiteral("%1 dots of lines, first at %2").arg(erased).arg(at(first)));
                continue;
            }
            if (op.kind != OpKind::Text || op.text.trimmed().isEmpty()) continue;
            const Letters t = lettersOf(doc, op);
            if (t.region.isEmpty()) {
                note(p, op, SheetFault::Unseen, QString(), QStringLiteral("no dot inked"));
                continue;
            }
            const Ground g =
                groundOf(doc, p, reaches, t.region.adjusted(-sideDots, -1, sideDots, 1).intersected(pageDots),
                         options.paint);
            if (stats) {
                ++stats->texts;
                stats->regionPixels += qint64(g.region.width()) * g.region.height();
            }
            const int textGrey = qGray(op.color.isValid() ? op.color.rgb() : qRgb(0, 0, 0));
            const QRectF box = op.rect.adjusted(-options.boxSlack, -options.boxSlack, options.boxSlack, options.boxSlack);
            int inked = 0, onLine = 0, outBox = 0, outBand = 0, unseen = 0, nearSide = 0;
            QPointF lineAt, boxAt, bandAt, unseenAt, sideAt;
            QVector<int> overlaps;
            owned << t.region;
            // The dots whose centres lie inside the box and the band.
            const QRect boxDots = centresIn(box), bandDots = op.band.isValid() ? centresIn(op.band) : pageDots;
            const int gw = g.region.width(), gh = g.region.height();
            const quint8* lines = g.lines.constData();
            const auto lineAtDot = [&](int x, int y) { // ground coordinates
                return x >= 0 && y >= 0 && x < gw && y < gh && lines[y * gw + x];
            };
            for (int y = 0; y < t.alpha.height(); ++y) {
                const uchar* a = t.alpha.constScanLine(y);
                const int py = t.region.top() + y;
                const int gy = py - g.region.top();
                const uchar* under = g.under.constScanLine(gy);
                for (int x = 0; x < t.alpha.width(); ++x) {
                    if (a[x] < kHalf) continue;
                    const int px = t.region.left() + x;
                    const int gx = px - g.region.left();
                    ++inked;
                    bool line = false;
                    for (int dy = -1; dy <= 1 && !line; ++dy)
                        line = lineAtDot(gx - 1, gy + dy) || lineAtDot(gx, gy + dy) || lineAtDot(gx + 1, gy + dy);
                    if (line && onLine++ == 0) lineAt = twipsOf(px, py);
                    if (!line) {
                        for (int d = 2; d <= sideDots; ++d)
                            if (lineAtDot(gx - d, gy) || lineAtDot(gx + d, gy)) {
                                if (nearSide++ == 0) sideAt = twipsOf(px, py);
                                break;
                            }
                    }
                    if (!boxDots.contains(px, py) && outBox++ == 0) boxAt = twipsOf(px, py);
                    if (!bandDots.contains(px, py) && outBand++ == 0) bandAt = twipsOf(px, py);
                    if (!line && a[x] == 255 && std::abs(textGrey - int(under[gx])) < kUnseen && unseen++ == 0)
                        unseenAt = twipsOf(px, py);
                    quint16& o = owner[py * pageDots.width() + px];
                    if (o && o != i + 1 && !overlaps.contains(o - 1)) overlaps << o - 1;
                    o = quint16(i + 1);
                }
            }
            if (stats) stats->dots += inked;
            const auto dots = [](int n, const QPointF& where) {
                return QStringLiteral("%1 dots, first at %2").arg(n).arg(at(where));
            };
            if (onLine) note(p, op, SheetFault::OnLine, QString(), dots(onLine, lineAt));
            if (outBox) note(p, op, SheetFault::OutOfBox, QString(), dots(outBox, boxAt));
            if (outBand) note(p, op, SheetFault::OutOfBand, QString(), dots(outBand, bandAt));
            if (unseen) note(p, op, SheetFault::Unseen, QString(), dots(unseen, unseenAt));
            if (nearSide) note(p, op, SheetFault::NearSide, QString(), dots(nearSide, sideAt));
            for (int o : overlaps) note(p, ops[o], SheetFault::Overlap, elementOf(op), QString());
        }
    }
    clearOwned();
    return found.list();
}

} // namespace velmora::test
