#include "Painter.h"

#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace velmora::report {

namespace {

constexpr double kPenTwips = 15.0; // a thin line: one pixel on screen

QString normaliseBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString fontKey(const FontSpec& s) {
    return s.family + QLatin1Char('|') + QString::number(s.points) + QLatin1Char('|') +
           QString::number(s.weight) + QLatin1Char('|') + QLatin1Char(s.italic ? 'i' : '-') +
           QLatin1Char(s.underline ? 'u' : '-');
}

} // namespace

int textFlags(int alignmentCode, bool wrap) {
    int flags = Qt::AlignAbsolute | Qt::AlignTop;
    switch (alignmentCode) {
    case AlignRightCode: flags |= Qt::AlignRight; break;
    case AlignCenterCode: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    if (wrap) flags |= Qt::TextWordWrap;
    return flags;
}

QRectF zoomedRect(const QRectF& frame, const QSizeF& imageSize) {
    if (imageSize.isEmpty() || frame.isEmpty()) return frame;
    const double k = std::min(frame.width() / imageSize.width(), frame.height() / imageSize.height());
    const QSizeF size(imageSize.width() * k, imageSize.height() * k);
    return QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
                  size.width(), size.height());
}

void paintPage(const ReportDocument& doc, int index, PagePainter& painter) {
    painter.beginPage(index, doc.paperSize);
    for (const DrawOp& op : doc.pages[index].ops) {
        switch (op.kind) {
        case OpKind::Box:
            painter.drawBox(op.rect, op.fill, op.outline, op.rounded);
            break;
        case OpKind::Line:
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight(), op.color, op.dotted);
            break;
        case OpKind::Image:
            painter.drawImage(op.rect, zoomedRect(op.rect, op.image.size()), op.image, op.fill);
            break;
        case OpKind::Text: {
            TextRun run;
            run.section = op.section;
            run.element = op.element;
            run.rect = op.rect;
            run.text = normaliseBreaks(op.text);
            run.font = op.font;
            run.flags = textFlags(op.alignment, op.wrap);
            run.direction = op.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
            run.rotation = op.rotation;
            run.color = op.color;
            run.back = op.fill;
            run.border = op.outline;
            painter.drawText(run);
            break;
        }
        }
    }
    painter.endPage();
}

void paintDocument(const ReportDocument& doc, PagePainter& painter) {
    for (int i = 0; i < doc.pages.size(); ++i) paintPage(doc, i, painter);
}

QFont twipsFont(const FontSpec& fontSpec) {
    QFont font = ui::vbFont(fontSpec.family, fontSpec.points, false);
    font.setPixelSize(std::max(1, int(std::lround(fontSpec.points * 20.0))));
    font.setWeight(QFont::Weight(std::clamp(fontSpec.weight, 1, 1000)));
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// ---- QtPagePainter ----

QtPagePainter::QtPagePainter(QPainter& painter, double devicePerTwip, QPointF origin, bool fillPaper)
    : p_(painter), scale_(devicePerTwip), origin_(origin), fillPaper_(fillPaper) {}

const QFont& QtPagePainter::fontFor(const FontSpec& fontSpec) {
    const QString key = fontKey(fontSpec);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) it = fonts_.insert(key, twipsFont(fontSpec));
    return it.value();
}

void QtPagePainter::beginPage(int, const QSizeF& paperTwips) {
    p_.save();
    p_.translate(origin_);
    p_.scale(scale_, scale_);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (fillPaper_) p_.fillRect(QRectF(QPointF(0, 0), paperTwips), Qt::white);
}

void QtPagePainter::endPage() { p_.restore(); }

void QtPagePainter::drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) {
    QPen pen(Qt::black, kPenTwips);
    pen.setJoinStyle(Qt::MiterJoin);
    p_.setPen(outline ? pen : QPen(Qt::NoPen));
    p_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    if (rounded) {
        const double radius = std::min(120.0, std::min(rect.width(), rect.height()) / 4.0);
        p_.drawRoundedRect(rect, radius, radius);
    } else {
        p_.drawRect(rect);
    }
}

void QtPagePainter::drawLine(const QPointF& from, const QPointF& to, const QColor& color, bool dotted) {
    QPen pen(color.isValid() ? color : QColor(Qt::black), kPenTwips);
    pen.setCapStyle(Qt::FlatCap);
    if (dotted) pen.setDashPattern({1.0, 2.0});
    p_.setPen(pen);
    p_.setBrush(Qt::NoBrush);
    p_.drawLine(from, to);
}

QRectF QtPagePainter::referenceInk(const QFont& font) {
    // The letters of the script reach from the top of a hamza over an alef to
    // the tail of a yeh: every row set in one font shares this ink box, so
    // that the rows of a list keep one size and one baseline.
    const QString key = font.key();
    auto it = inks_.find(key);
    if (it == inks_.end())
        it = inks_.insert(key, QFontMetricsF(font).tightBoundingRect(
                                   QStringLiteral("أإلكط ظي عي غي جي حي خي مي ني سي شي 0123456789")));
    return it.value();
}

void QtPagePainter::drawText(const TextRun& run) {
    if (run.back.isValid()) p_.fillRect(run.rect, run.back);
    if (run.border) drawBox(run.rect, QColor(), true, false);
    if (run.text.isEmpty()) return;

    p_.save();
    QRectF box = run.rect;
    if (run.rotation == 90 || run.rotation == 270) {
        // A turned label: its text runs along the element's height.
        p_.translate(run.rect.center());
        p_.rotate(run.rotation == 90 ? -90.0 : 90.0);
        box = QRectF(-run.rect.height() / 2, -run.rect.width() / 2, run.rect.height(), run.rect.width());
    }

    QString text = run.text;
    const bool breaks = text.contains(QLatin1Char('\n'));
    QFont font = fontFor(run.font);
    // A box one line high keeps its text on one line. The installed fonts
    // that stand in for the layouts' own are larger for the same point size,
    // so a text that would overrun such a box is set a little smaller, and a
    // line taller than its box has its letters centred in the box. A line
    // break in such a box (a value typed with Enter) reads as a space, so the
    // second line never prints over the rows around it.
    const QFontMetricsF metrics(font);
    const bool oneLineBox = box.height() < 1.5 * metrics.height();
    const bool oneLine = (!breaks || oneLineBox) && (!(run.flags & Qt::TextWordWrap) || oneLineBox);
    text.replace(QLatin1Char('\n'), oneLine ? QChar(QLatin1Char(' ')) : QChar(QChar::LineSeparator));
    const bool tall = metrics.height() > box.height();
    if (oneLine && box.width() > 0 && box.height() > 0) {
        double k = 1.0;
        const double natural = metrics.horizontalAdvance(text);
        if (natural > box.width()) k = box.width() / natural;
        if (tall) {
            const QRectF ink = referenceInk(font);
            if (ink.height() > box.height()) k = std::min(k, box.height() / ink.height());
        }
        if (k < 1.0) font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * std::max(0.6, k)))));
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setAlignment(Qt::Alignment(run.flags & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute)));
    option.setTextDirection(run.direction);
    option.setWrapMode(oneLine || !(run.flags & Qt::TextWordWrap) ? QTextOption::NoWrap
                                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0, widest = 0, firstAscent = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        if (height == 0) firstAscent = line.ascent();
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();

    double top = box.top(); // lines that fit stand at the top of their box
    if (height > box.height()) {
        if (oneLine) {
            const QRectF ink = referenceInk(font);
            const double baseline = box.top() + (box.height() - ink.height()) / 2.0 - ink.top();
            top = baseline - firstAscent;
        } else {
            top = box.top() + (box.height() - height) / 2.0;
        }
    }
    if (widest > box.width() + 0.5 || height > box.height()) {
        // A single line keeps to its box sideways; upwards and downwards it
        // may use a little room, so that no dot or tail is cut off.
        const QRectF clip = oneLine ? box.adjusted(0, -box.height() / 4, 0, box.height() / 4)
                                    : QRectF(box.left(), std::min(box.top(), top), box.width(),
                                             std::max(box.height(), height));
        p_.setClipRect(clip, Qt::IntersectClip);
    }
    p_.setPen(run.color.isValid() ? run.color : QColor(Qt::black));
    layout.draw(&p_, QPointF(box.left(), top));
    p_.restore();
}

void QtPagePainter::drawImage(const QRectF& frame, const QRectF& target, const QImage& image,
                              const QColor& back) {
    if (back.isValid()) p_.fillRect(frame, back);
    if (!image.isNull()) p_.drawImage(target, image);
}

// ---- RecordingPainter ----

void RecordingPainter::beginPage(int, const QSizeF& paperTwips) {
    pages.push_back({});
    paperSizes.push_back(paperTwips);
}

void RecordingPainter::drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) {
    RecordedCall c;
    c.kind = OpKind::Box;
    c.rect = rect;
    c.fill = fill;
    c.outline = outline;
    c.rounded = rounded;
    pages.back().push_back(c);
}

void RecordingPainter::drawLine(const QPointF& from, const QPointF& to, const QColor&, bool dotted) {
    RecordedCall c;
    c.kind = OpKind::Line;
    c.rect = QRectF(from, to);
    c.dotted = dotted;
    pages.back().push_back(c);
}

void RecordingPainter::drawText(const TextRun& run) {
    RecordedCall c;
    c.kind = OpKind::Text;
    c.rect = run.rect;
    c.text = run;
    pages.back().push_back(c);
}

void RecordingPainter::drawImage(const QRectF& frame, const QRectF& target, const QImage&,
                                 const QColor& back) {
    RecordedCall c;
    c.kind = OpKind::Image;
    c.rect = frame;
    c.target = target;
    c.fill = back;
    pages.back().push_back(c);
}

QVector<TextRun> RecordingPainter::texts(int page) const {
    QVector<TextRun> out;
    for (int i = 0; i < pages.size(); ++i) {
        if (page >= 0 && i != page) continue;
        for (const RecordedCall& c : pages[i])
            if (c.kind == OpKind::Text) out.push_back(c.text);
    }
    return out;
}

const TextRun* RecordingPainter::textOf(const QString& element, int page) const {
    if (page < 0 || page >= pages.size()) return nullptr;
    for (const RecordedCall& c : pages[page])
        if (c.kind == OpKind::Text && c.text.element.compare(element, Qt::CaseInsensitive) == 0)
            return &c.text;
    return nullptr;
}

} // namespace velmora::report
