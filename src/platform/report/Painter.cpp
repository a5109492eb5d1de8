#include "Painter.h"

#include "platform/Seams.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"

#include <QCache>
#include <QMutex>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QThread>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::report {

namespace {

constexpr double kPenTwips = 15.0; // a thin line: one pixel on screen
constexpr double kDotTwips = 1440.0 / 600.0; // a dot of a 600-dpi printer

QString normaliseBreaks(QString text) {
    if (!text.contains(QLatin1Char('\r'))) return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

int textFlags(int alignmentCode, bool wrap, int vertical) {
    int flags = Qt::AlignAbsolute | (vertical & Qt::AlignVertical_Mask);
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

namespace {

// A pixel of the white ground or of a drawing's light edge on it.
bool light(QRgb p) { return qAlpha(p) == 0 || std::min({qRed(p), qGreen(p), qBlue(p)}) >= 160; }

QImage groundTakenOff(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = out.width(), h = out.height();
    std::vector<quint8> seen(size_t(w) * h, 0);
    std::vector<QPoint> todo;
    const auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x]) return;
        seen[size_t(y) * w + x] = 1;
        if (light(out.pixel(x, y))) todo.push_back(QPoint(x, y));
    };
    for (int x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
    for (int y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        QRgb* px = reinterpret_cast<QRgb*>(out.scanLine(p.y())) + p.x();
        // Taken off white: the least cover that, laid on white, gives
        // this colour.
        const int r = qRed(*px), g = qGreen(*px), b = qBlue(*px), a = qAlpha(*px);
        const int cover = 255 - std::min({r, g, b});
        const int alpha = cover * a / 255;
        const auto unblend = [&](int c) { return cover == 0 ? 0 : std::clamp((c - (255 - cover)) * 255 / cover, 0, 255); };
        *px = qRgba(unblend(r), unblend(g), unblend(b), alpha);
        reach(p.x() + 1, p.y()), reach(p.x() - 1, p.y()), reach(p.x(), p.y() + 1), reach(p.x(), p.y() - 1);
    }
    return out;
}

} // namespace

QImage withoutPaperGround(const QImage& picture) {
    if (picture.isNull()) return picture;
    static QMutex mutex;
    static seams::Seam<QCache<qint64, QImage>> done(
        "report: pictures off their white ground", seams::Kind::State, [](QCache<qint64, QImage>& c) { c.clear(); },
        [](const QCache<qint64, QImage>& c) { return c.isEmpty(); }, 64);
    const QMutexLocker lock(&mutex);
    if (const QImage* kept = done->object(picture.cacheKey())) return *kept;
    const QImage out = groundTakenOff(picture);
    done->insert(picture.cacheKey(), new QImage(out));
    return out;
}

namespace {

// What an operation's lines may reach (a pen's half beyond them), or
// nothing when it draws none.
QRectF strokeReach(const DrawOp& op) {
    constexpr double pen = 8;
    if (op.kind == OpKind::Line)
        return QRectF(op.rect.topLeft(), op.rect.bottomRight()).normalized().adjusted(-pen, -pen, pen, pen);
    if ((op.kind == OpKind::Box || op.kind == OpKind::Text) && op.outline) return op.rect.adjusted(-pen, -pen, pen, pen);
    return {};
}

bool opaqueOver(const DrawOp& op, const QRectF& part) {
    if (!op.fill.isValid() || op.fill.alpha() < 255) return false;
    return (op.kind == OpKind::Box || op.kind == OpKind::Text || op.kind == OpKind::Image) && op.rect.contains(part);
}

// The lines a picture lies over are drawn again over it, within it: a
// picture never erases a rule (the header frame's line under the logo).
// A line that a fill drawn between them hides there stays hidden.
void redrawLinesUnder(const QVector<DrawOp>& ops, int picture, const QRectF& over, PagePainter& painter) {
    bool clipped = false;
    for (int j = 0; j < picture; ++j) {
        const DrawOp& op = ops[j];
        const QRectF part = strokeReach(op).intersected(over);
        if (part.isEmpty()) continue;
        bool hidden = false;
        for (int k = j + 1; k < picture && !hidden; ++k) hidden = opaqueOver(ops[k], part);
        if (hidden) continue;
        if (!clipped) painter.clipTo(over);
        clipped = true;
        if (op.kind == OpKind::Line) painter.drawLine(op.rect.topLeft(), op.rect.bottomRight(), op.color, op.dotted);
        else painter.drawBox(op.rect, QColor(), true, op.kind == OpKind::Box && op.rounded);
    }
    if (clipped) painter.unclip();
}

} // namespace

void paintPage(const ReportDocument& doc, int index, PagePainter& painter) {
    painter.beginPage(index, doc.paperSize);
    const QVector<DrawOp>& ops = doc.pages[index].ops;
    // Boxes, lines, pictures and the cells of texts (their backgrounds and
    // borders) in the order of their bands; the letters of every text after
    // them all, so that no fill of a later band or a later cell can hide a
    // text whose letters reach beyond its box.
    for (int i = 0; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        switch (op.kind) {
        case OpKind::Box:
            painter.drawBox(op.rect, op.fill, op.outline, op.rounded);
            break;
        case OpKind::Line:
            painter.drawLine(op.rect.topLeft(), op.rect.bottomRight(), op.color, op.dotted);
            break;
        case OpKind::Image: {
            const QRectF target = zoomedRect(op.rect, op.image.size());
            painter.drawImage(op.rect, target, op.image, op.fill);
            redrawLinesUnder(ops, i, op.fill.isValid() ? op.rect : target, painter);
            break;
        }
        case OpKind::Text:
            if (op.fill.isValid() || op.outline) painter.drawBox(op.rect, op.fill, op.outline, false);
            break;
        }
    }
    for (const DrawOp& op : ops) {
        if (op.kind != OpKind::Text) continue;
        TextRun run;
        run.section = op.section;
        run.element = op.element;
        run.rect = op.rect;
        run.band = op.band;
        run.text = normaliseBreaks(op.text);
        run.font = op.font;
        run.flags = textFlags(op.alignment, op.wrap, op.verticalAlignment);
        run.direction = op.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        run.rotation = op.rotation;
        run.color = op.color;
        run.back = op.fill;
        run.border = op.outline;
        run.lines = op.lines;
        run.room = op.room;
        painter.drawText(run);
    }
    painter.endPage();
}

void paintDocument(const ReportDocument& doc, PagePainter& painter) {
    for (int i = 0; i < doc.pages.size(); ++i) paintPage(doc, i, painter);
}

QFont twipsFont(const FontSpec& fontSpec) {
    QFont font = ui::vbFont(fontSpec.family, fontSpec.points, false);
    font.setPixelSize(std::max(1, int(std::lround(fontSpec.points * 20.0 * ui::fontScale(fontSpec.family)))));
    font.setWeight(QFont::Weight(std::clamp(fontSpec.weight, 1, 1000)));
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// ---- the text rule ----

double TextFit::pointSize() const { return font.pixelSize() / (20.0 * ui::fontScale(font.family())); }

namespace {

// What the rule measures of a font, kept for the few fonts a sheet uses
// (rows alternate between them: a serial in one, a name in another).
struct FontMeasures {
    QFont font;
    double lineHeight = 0;
    // The letters of the script reach from the madda over an alef (as in
    // "آل") to the tail of a yeh: every row set in one font shares this ink box,
    // so that the rows of a list keep one size and one baseline.
    QRectF ink;
};

const FontMeasures& measures(const QFont& font) {
    static seams::Seam<std::vector<FontMeasures>> kept("report: font measures", {}, seams::Kind::State);
    std::vector<FontMeasures>& known = kept.get();
    for (const FontMeasures& m : known)
        if (m.font == font) return m;
    if (known.size() >= 64) known.clear();
    const QFontMetricsF metrics(font);
    known.push_back({font, metrics.height(),
                     metrics.tightBoundingRect(QStringLiteral("أإلكط ظي عي غي جي حي خي مي ني سي شي آل 0123456789"))});
    return known.back();
}

QRectF referenceInk(const QFont& font) { return measures(font).ink; }

// A text to be set by the rule: its layout keeps what shaping and laying it
// out made (QTextLayout otherwise throws the glyphs away at the end of each
// layout and of each draw, and shapes the text again for the next), so that
// the rule's trial layouts, its ink measures and every later draw of a kept
// text reuse one shaping.
std::shared_ptr<QTextLayout> shapedLayout(const QString& text, const QFont& font) {
    auto layout = std::make_shared<QTextLayout>(text, font);
    layout->setCacheEnabled(true);
    return layout;
}

QTextOption textOption(int alignment, Qt::LayoutDirection direction, QTextOption::WrapMode wrap) {
    QTextOption option;
    option.setAlignment(Qt::Alignment(alignment));
    option.setTextDirection(direction);
    option.setWrapMode(wrap);
    return option;
}

struct Lines {
    int count = 0;
    double height = 0;
    double widest = 0;
    double firstAscent = 0;
    bool more = false; // text left over after the last line made
};

// Lays out at most `limit` lines of `width` (0: no limit).
Lines layOut(QTextLayout& layout, double width, int limit) {
    Lines out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, out.height));
        if (out.count == 0) out.firstAscent = line.ascent();
        out.height += line.height();
        out.widest = std::max(out.widest, line.naturalTextWidth());
        ++out.count;
        if (limit > 0 && out.count == limit) {
            out.more = line.textStart() + line.textLength() < layout.text().size();
            break;
        }
    }
    layout.endLayout();
    return out;
}

} // namespace

TextFit fitText(const TextRun& run) {
    return fitText(run, run.rect, twipsFont(run.font));
}

namespace {

// Two lines of a one-line box, stacked by their own letters: the text
// broken where its longer line is shortest (balanced lines at one size) of
// the breaks that give lines larger than `least`, each line as narrow as
// its width needs (down to the floor), the second line's letters `gap`
// below the first's, the whole centred between `top` and `bottom`. Where
// one line would hold the text whole (`oneLineWhole`, smaller and
// narrowed), only breaks whose shorter line is kBalanced of the longer or
// more. Returns the size (a share of the font's) at which both lines fit,
// or 0.
constexpr double kBalanced = 0.6;

struct Stacked {
    QString text;    // with the break
    double size = 0;
    double narrowing = 1;
};

// A word that belongs with the word after it: a line does not end with it
// ("بن عبدالله", "آل الشيخ", "أ. عبدالرحمن").
bool bindsToNext(const QString& word) {
    static const QStringList words = {
        QStringLiteral("بن"), QStringLiteral("بنت"), QStringLiteral("ابن"), QStringLiteral("أبو"),
        QStringLiteral("أبا"), QStringLiteral("أبي"), QStringLiteral("آل"), QStringLiteral("عبد"),
        QStringLiteral("أم"), QStringLiteral("ذو"), QStringLiteral("أ."), QStringLiteral("د."),
        QStringLiteral("م.")};
    return words.contains(word);
}

Stacked stackedLines(const QString& text, const QFont& font, double width, double height, double least,
                     bool oneLineWhole) {
    struct Break {
        int at;
        bool binds;
        double wide;
    };
    std::vector<Break> breaks;
    const QFontMetricsF metrics(font);
    for (int i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        const QString first = text.left(i).trimmed(), second = text.mid(i + 1).trimmed();
        if (first.isEmpty() || second.isEmpty()) continue;
        const double a = metrics.horizontalAdvance(first), b = metrics.horizontalAdvance(second);
        // Where one line holds the text whole, two lines only when they are
        // balanced: never one word over all the rest.
        if (oneLineWhole && std::min(a, b) < kBalanced * std::max(a, b)) continue;
        breaks.push_back({i, bindsToNext(first.section(QLatin1Char(' '), -1)), std::max(a, b)});
    }
    // The most balanced first (the longer line shortest), a break after a
    // word that belongs with the next after all the others: the first whose
    // lines come out larger than `least`.
    std::stable_sort(breaks.begin(), breaks.end(),
                     [](const Break& a, const Break& b) { return a.binds != b.binds ? b.binds : a.wide < b.wide; });
    for (const Break& b : breaks) {
        const QString first = text.left(b.at).trimmed(), second = text.mid(b.at + 1).trimmed();
        const QRectF ia = metrics.tightBoundingRect(first), ib = metrics.tightBoundingRect(second);
        // Letters a twentieth of their size apart.
        const double tall = ia.height() + ib.height() + font.pixelSize() * 0.05;
        const double size = std::min({1.0, width / (b.wide * kNarrowFloor), height / tall});
        if (size <= least) continue;
        Stacked out;
        out.text = first + QChar(QChar::LineSeparator) + second;
        out.size = size;
        out.narrowing = std::clamp(width / (b.wide * size), kNarrowFloor, 1.0);
        return out;
    }
    return {};
}

} // namespace

TextFit fitText(const TextRun& run, const QRectF& box, const QFont& font) {
    TextFit fit;
    fit.font = font;
    if (run.text.isEmpty() || box.width() <= 0) return fit;
    const int align = run.flags & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
    const bool wrap = run.flags & Qt::TextWordWrap;
    // The side where reading starts: what stays when a text must be cut.
    const int startSide = Qt::AlignAbsolute | (run.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    const bool upright = run.rotation == 0;
    // The band a text may use beyond its box, up and down: its section band,
    // or a quarter of the box's height where the band is not known.
    const QRectF band = run.band.isValid() && upright
                            ? QRectF(run.band.left(), run.band.top(), run.band.width(), run.band.height())
                            : box.adjusted(-box.height() / 4, -box.height() / 4, box.height() / 4, box.height() / 4);
    // The lines around it (their middles; far away where there is none).
    const QRectF lines = run.lines.isValid() && upright ? run.lines : QRectF();

    // Where lines that fit their box stand: at its top, as the report
    // runtime sets them, unless the element asks for its middle or its foot.
    const auto placed = [&](double height) {
        if (run.flags & Qt::AlignBottom) return box.bottom() - height;
        if (run.flags & Qt::AlignVCenter) return box.top() + (box.height() - height) / 2.0;
        return box.top();
    };

    // The width a text is set in: its box, kept kFitInset from the side
    // lines of its cell. A text that must be fitted (narrowed, set smaller)
    // is fitted to its box less kFitInset on each side as well. Both give
    // way before anything is cut.
    QRectF room = box;
    if (lines.isValid()) {
        room.setLeft(std::max(box.left(), lines.left() + kFitInset));
        room.setRight(std::min(box.right(), lines.right() - kFitInset));
        if (room.width() < box.width() / 2) room = box;
    }
    QRectF tight = room;
    if (box.width() > 4 * kFitInset) {
        tight.setLeft(std::max(room.left(), box.left() + kFitInset));
        tight.setRight(std::min(room.right(), box.right() - kFitInset));
        if (tight.width() < box.width() / 2) tight = room;
    }
    // The smallest size a one-line text is set at: two thirds of its own,
    // or a readable 8 pt where two thirds are more.
    const double points = font.pixelSize() / (20.0 * ui::fontScale(font.family()));
    const double smallest = std::min(kSmallestSize, kReadablePoints / std::max(1.0, points));

    QString text = run.text;
    const bool breaks = text.contains(QLatin1Char('\n'));
    // How many lines the box holds: a box lower than one and a half lines
    // is a one-line box; a line break in it reads as a space, so that a
    // value typed with Enter never prints over the rows around it.
    const double lineHeight = measures(font).lineHeight;
    const int boxLines = box.height() < 1.5 * lineHeight ? 1
                                                      : std::max(2, int(std::floor(box.height() / lineHeight + 0.25)));
    const bool multi = boxLines > 1 && (wrap || breaks);
    text.replace(QLatin1Char('\n'), multi ? QChar(QChar::LineSeparator) : QChar(QLatin1Char(' ')));

    // Letters keep clear of the lines above and below them, and inside
    // their band.
    const double marks = font.pixelSize() * 0.05;
    const double clearTop = std::max(band.top() + marks, lines.isValid() ? lines.top() + kLineClear : band.top());
    const double clearBottom =
        std::min(band.bottom() - marks, lines.isValid() ? lines.bottom() - kLineClear : band.bottom());

    if (!multi) {
        // One line: shaped once, laid out at the width it is set in;
        // narrowed when wider, and laid out again (no new shaping) at the
        // width the narrowing gives, so that it fills that width exactly.
        const auto oneLine = [&](const QFont& f, int alignment, double width) {
            fit.layout = shapedLayout(text, f);
            fit.layout->setTextOption(textOption(alignment, run.direction, QTextOption::NoWrap));
            fit.layout->beginLayout();
            QTextLine line = fit.layout->createLine();
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
            return line;
        };
        QTextLine line = oneLine(font, align, room.width());
        const double natural = line.naturalTextWidth();
        bool smaller = false;
        QRectF fitBox = room;
        if (natural > room.width() + 0.5) {
            fitBox = tight;
            fit.narrowing = std::max(kNarrowFloor, fitBox.width() / natural);
            smaller = natural * fit.narrowing > fitBox.width() + 0.5;
            if (!smaller) line.setLineWidth(natural);
        }
        double ascent = line.ascent();
        double height = line.height();
        fit.layout->endLayout();
        if (smaller) {
            // Narrowed to the floor and still too wide (a long heading in
            // a narrow column): set smaller as well, down to 80 % of its
            // size on one line. A box that holds two lines of its letters
            // at a larger size than one line would take then gets two lines
            // (a heading among others keeps near their size; a text that
            // may not wrap never does); else the one line goes down to the
            // smallest size, and what still does not fit is cut at the end
            // of reading. The inset gives way before a letter is left out.
            const double oneLineSize = fitBox.width() / (natural * kNarrowFloor);
            if (oneLineSize < kAlikeSize && wrap) {
                const QRectF own = run.room.isValid() && upright ? run.room : box;
                const double top = std::max({box.top(), own.top(), clearTop});
                const double bottom = std::min({box.bottom(), own.bottom(), clearBottom});
                const Stacked two =
                    stackedLines(text, font, fitBox.width(), bottom - top, std::max(oneLineSize, smallest),
                                 oneLineSize >= smallest);
                if (two.size > 0) {
                    // Laid out at the size found, then a pixel smaller at a
                    // time while the letters as drawn (the size was found
                    // from the whole font's measures) stand taller than
                    // their room, or wider than their width even narrowed
                    // to the floor, down to the smallest size. Letters that
                    // reach beyond their advances (a tail) are narrowed a
                    // little more, and kept inside the width.
                    // Half a printer's dot inside the room, top and foot.
                    const double room = bottom - top - kDotTwips;
                    const int fewest = std::max(1, int(std::ceil(font.pixelSize() * smallest)));
                    double inkHeight = 0, inkLeft = 0, inkRight = 0;
                    QRectF a;
                    for (int pixels = std::max(1, int(std::floor(font.pixelSize() * two.size)));; --pixels) {
                        fit.font.setPixelSize(pixels);
                        fit.layout = shapedLayout(two.text, fit.font);
                        fit.layout->setTextOption(textOption(align, run.direction, QTextOption::NoWrap));
                        const Lines natural = layOut(*fit.layout, 1e9, 0);
                        fit.narrowing = std::clamp(fitBox.width() / std::max(1.0, natural.widest), kNarrowFloor, 1.0);
                        QRectF b;
                        for (int pass = 0; pass < 2; ++pass) {
                            layOut(*fit.layout, fitBox.width() / fit.narrowing, 0);
                            // Each line's own letters, from its own top.
                            fit.layout->lineAt(1).setPosition(QPointF(0, 0));
                            a = ui::glyphInk(fit.layout->lineAt(0));
                            b = ui::glyphInk(fit.layout->lineAt(1));
                            inkLeft = std::min(a.left(), b.left());
                            inkRight = std::max(a.right(), b.right());
                            const double inkWidth = (inkRight - inkLeft) * fit.narrowing;
                            if (inkWidth <= fitBox.width() || fit.narrowing <= kNarrowFloor) break;
                            fit.narrowing = std::max(kNarrowFloor, fit.narrowing * fitBox.width() / inkWidth);
                        }
                        // The lines a twentieth of their size apart, closer
                        // (down to two dots) before they are set smaller.
                        const double gap =
                            std::clamp(room - a.height() - b.height(), 2 * kDotTwips,
                                       std::max(2 * kDotTwips, fit.font.pixelSize() * 0.05));
                        fit.layout->lineAt(1).setPosition(QPointF(0, a.bottom() + gap - b.top()));
                        inkHeight = a.height() + gap + b.height();
                        const bool tooWide = (inkRight - inkLeft) * fit.narrowing > fitBox.width() + 0.5;
                        if ((inkHeight <= room && !tooWide) || pixels <= fewest) break;
                    }
                    double originX = fitBox.left();
                    const double left = originX + inkLeft * fit.narrowing, right = originX + inkRight * fit.narrowing;
                    if (left < fitBox.left()) originX += std::min(fitBox.left() - left, std::max(0.0, fitBox.right() - right));
                    else if (right > fitBox.right()) originX -= std::min(right - fitBox.right(), std::max(0.0, left - fitBox.left()));
                    fit.lines = 2;
                    fit.origin = QPointF(originX, (top + bottom - inkHeight) / 2.0 - a.top());
                    return fit;
                }
            }
            const auto setSmaller = [&] {
                const double size = std::max(smallest, fitBox.width() / (natural * kNarrowFloor));
                fit.font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * size))));
                line = oneLine(fit.font, align, fitBox.width() / kNarrowFloor);
                fit.cut = line.naturalTextWidth() * kNarrowFloor > fitBox.width() + 0.5;
            };
            setSmaller();
            if (fit.cut && fitBox != box) {
                fit.layout->endLayout();
                fitBox = box;
                setSmaller();
            }
            ascent = line.ascent();
            height = line.height();
            fit.layout->endLayout();
            if (fit.cut) {
                // The text starts at the side where reading begins.
                oneLine(fit.font, startSide, fitBox.width() / kNarrowFloor);
                fit.layout->endLayout();
            }
        }
        fit.lines = 1;
        // A number (a text without letters: serials, record numbers,
        // maxima) has neither the marks nor the tails of the script: its own
        // digits are what is placed.
        const bool number = std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
        const QRectF own = ui::glyphInk(fit.layout->lineAt(0)).translated(0, -ascent);
        double baseline = placed(height) + ascent; // a line that fits
        if (height > box.height() || (run.flags & Qt::AlignVCenter)) {
            // Taller than its box, or centred in it: the letters themselves
            // stand in the middle of the box at their own size (a number's
            // own digits; words by the letters of their face, so that words
            // of one font in one row share a baseline), not the line with
            // the room it keeps for marks and tails; for a text taller than
            // its box, the band around it gives them room.
            const QRectF ink = number ? own : referenceInk(fit.font);
            baseline = box.top() + (box.height() - ink.height()) / 2.0 - ink.top();
        }
        // Letters that would come nearer a line above or below than
        // kLineClear (or leave their band) move clear of it where the lines
        // hold them: in a row hardly higher than they are, their own letters
        // are centred between its lines, so that heads and tails keep
        // equally clear; elsewhere they move just enough.
        const QRectF placedInk = (own.isEmpty() ? referenceInk(fit.font) : own).translated(0, baseline);
        if (placedInk.top() < clearTop || placedInk.bottom() > clearBottom) {
            const double between = clearBottom - clearTop;
            if (placedInk.height() > between || between < 2 * placedInk.height())
                baseline += (clearTop + clearBottom) / 2.0 - placedInk.center().y();
            else
                baseline += placedInk.top() < clearTop ? clearTop - placedInk.top() : clearBottom - placedInk.bottom();
        }
        // Letters (with room for marks above and below them) that could
        // still reach beyond the band are clipped to the band.
        const QRectF finalInk = (own.isEmpty() ? referenceInk(fit.font) : own).translated(0, baseline);
        if (finalInk.top() - marks < band.top() || finalInk.bottom() + marks > band.bottom()) fit.clip = band;
        double originX = fitBox.left();
        if (!fit.cut && !own.isEmpty()) {
            // Letters that reach beyond their advances (a tail, a swash) are
            // kept inside the width they are set in as well: moved, or
            // narrowed a little more down to the floor.
            const double inkWidth = own.width() * fit.narrowing;
            if (inkWidth > fitBox.width() && fit.narrowing > kNarrowFloor) {
                fit.narrowing = std::max(kNarrowFloor, fit.narrowing * fitBox.width() / inkWidth);
            }
            const double left = originX + own.left() * fit.narrowing, right = originX + own.right() * fit.narrowing;
            if (left < fitBox.left()) originX += std::min(fitBox.left() - left, std::max(0.0, fitBox.right() - right));
            else if (right > fitBox.right()) originX -= std::min(right - fitBox.right(), std::max(0.0, left - fitBox.left()));
        }
        if (fit.cut) {
            const QRectF sides(fitBox.left(), band.top(), fitBox.width(), band.height());
            fit.clip = fit.clip.isValid() ? fit.clip.intersected(sides) : sides;
        }
        fit.origin = QPointF(originX, baseline - ascent);
        return fit;
    }

    // Several lines: wrapped at the box's width when they all fit; else
    // narrowed until they do, down to the floor; else the lines after the
    // last one the box holds are left out. Narrowed lines are fitted to the
    // box less the inset on each side.
    const QTextOption::WrapMode mode = wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
    QRectF width = room;
    Lines laid;
    const auto attempt = [&](double k, const QRectF& w) {
        width = w;
        fit.layout = shapedLayout(text, font);
        fit.layout->setTextOption(textOption(align, run.direction, mode));
        fit.narrowing = k;
        laid = layOut(*fit.layout, width.width() / k, k == kNarrowFloor ? boxLines : 0);
        fit.cut = laid.more || laid.widest * k > width.width() + 0.5;
    };
    for (double k : {1.0, 0.9, kNarrowFloor}) {
        attempt(k, k < 1.0 ? tight : room);
        if (laid.count <= boxLines && !fit.cut) break;
    }
    // The inset gives way before a line is left out.
    if (fit.cut && width != box) attempt(kNarrowFloor, box);
    fit.lines = laid.count;
    double top = placed(laid.height);
    if (laid.height > box.height()) {
        top = box.top() + (box.height() - laid.height) / 2.0;
        fit.clip = QRectF(width.left(), band.top(), width.width(), band.height());
    } else if (fit.cut) {
        fit.clip = QRectF(width.left(), band.top(), width.width(), band.height());
    }
    fit.origin = QPointF(width.left(), top);
    return fit;
}

// ---- texts set once and kept ----

namespace {

struct ShapeKey {
    QString text;
    QFont font;
    QSizeF box;
    QRectF band;  // around the box, from its top left corner; invalid when the rule does not look at it
    QRectF lines; // the same
    QRectF room;  // the same
    int flags = 0;
    int direction = 0;
    bool operator==(const ShapeKey& o) const {
        return flags == o.flags && direction == o.direction && box == o.box && band == o.band && lines == o.lines &&
               room == o.room && text == o.text && font == o.font;
    }
};

// Hashed by what tells kept texts apart at little cost (a sheet looks up a
// hundred texts): the text, the font's size and weight rather than the whole
// font, the box and the flags; the rest is compared when the hashes meet.
size_t qHash(const ShapeKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.text, k.font.pixelSize(), k.font.weight(), int(k.box.width()), int(k.box.height()),
                      k.flags, k.direction);
}

// A kept fit: origin and clip from the box's top left corner.
struct KeptFit {
    TextFit fit;
};

struct ShapeCache {
    QCache<ShapeKey, KeptFit> kept{qsizetype(shapedTexts::MaxBytes)}; // cost in bytes
    qint64 hits = 0, misses = 0;
};

ShapeCache* shapeCache() {
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    // Made once and never destroyed: its text layouts hold fonts that must
    // not outlive the application's font database at exit.
    static seams::Seam<ShapeCache*> cache(
        "report: shaped texts", seams::Kind::State,
        [](ShapeCache*& c) {
            c->kept.clear();
            c->hits = c->misses = 0;
        },
        [](ShapeCache* const& c) { return c->kept.isEmpty(); }, [] {
            auto* c = new ShapeCache;
            if (qGuiApp)
                QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                                 ui::guard(lcReport(), "emptying the shaped texts (fonts changed)",
                                           [] { shapedTexts::clear(); }));
            return c;
        }());
    return cache;
}

// What a kept text holds of the heap, in bytes: the entry, its key and its
// layout (about 1,200 bytes), each letter with its glyph, advance, offset and
// attributes kept (about 40), and each line laid out (about 100). Measured
// over every kind of text the rule sets, one line, narrowed, wrapped and
// stacked, of 8 to 120 letters: within 15 % of what the heap gives back
// (tests/platform/report/ShapedTextsTest.cpp holds it within a quarter).
qsizetype costOf(const QString& text, int lines) { return 1200 + 40 * text.size() + 100 * std::max(1, lines); }

// The lines around a text from its box's corner; a side with no line stays
// exactly kNoLine away, wherever the box stands.
QRectF linesFrom(const QRectF& lines, const QPointF& corner) {
    const auto side = [](double v, double from) {
        return v <= -kNoLine / 2 ? -kNoLine : v >= kNoLine / 2 ? kNoLine : v - from;
    };
    return QRectF(QPointF(side(lines.left(), corner.x()), side(lines.top(), corner.y())),
                  QPointF(side(lines.right(), corner.x()), side(lines.bottom(), corner.y())));
}

TextFit moved(TextFit fit, const QPointF& by) {
    fit.origin += by;
    if (fit.clip.isValid()) fit.clip.translate(by);
    return fit;
}

} // namespace

namespace shapedTexts {

Stats stats() {
    Stats out;
    if (ShapeCache* c = shapeCache()) {
        out.entries = int(c->kept.count());
        out.bytes = qint64(c->kept.totalCost());
        out.hits = c->hits;
        out.misses = c->misses;
    }
    return out;
}

void clear() {
    if (ShapeCache* c = shapeCache()) {
        c->kept.clear();
        c->hits = c->misses = 0;
    }
}

TextFit fit(const TextRun& run, const QRectF& box, const QFont& font) {
    ShapeCache* cache = shapeCache();
    if (!cache) return fitText(run, box, font);
    // The rule sets a text in its box the same wherever the box stands, so
    // it is set once at the page's corner and moved where it is drawn.
    const QPointF corner = box.topLeft();
    const bool upright = run.rotation == 0;
    ShapeKey key{run.text,
                 font,
                 box.size(),
                 upright && run.band.isValid() ? run.band.translated(-corner) : QRectF(),
                 upright && run.lines.isValid() ? linesFrom(run.lines, corner) : QRectF(),
                 upright && run.room.isValid() ? run.room.translated(-corner) : QRectF(),
                 run.flags,
                 int(run.direction)};
    if (const KeptFit* kept = cache->kept.object(key)) {
        ++cache->hits;
        return moved(kept->fit, corner);
    }
    ++cache->misses;
    TextRun atCorner = run;
    atCorner.band = key.band;
    atCorner.lines = key.lines;
    atCorner.room = key.room;
    const TextFit fit = fitText(atCorner, QRectF(QPointF(0, 0), box.size()), font);
    const qsizetype cost = costOf(fit.layout ? fit.layout->text() : run.text, fit.layout ? fit.layout->lineCount() : 1);
    cache->kept.insert(std::move(key), new KeptFit{fit}, cost);
    return moved(fit, corner);
}

} // namespace shapedTexts

QTransform printableTransform(const QSizeF& paper, const QRectF& printedArea, const QRectF& printable) {
    if (printedArea.isEmpty() || printable.isEmpty() || printable.contains(printedArea)) return {};
    const QPointF centre(paper.width() / 2, paper.height() / 2);
    // x' = c + k (x - c): each side of the printed area moves towards the
    // centre; k is the largest that brings every side inside.
    double k = 1.0;
    bool sound = true;
    const auto limit = [&](double side, double edge, double c) {
        const double d = side - c;
        if (std::abs(d) < 1e-9) return;
        const double r = (edge - c) / d;
        if (r <= 0) sound = false;
        else k = std::min(k, r);
    };
    limit(printedArea.left(), printable.left(), centre.x());
    limit(printedArea.right(), printable.right(), centre.x());
    limit(printedArea.top(), printable.top(), centre.y());
    limit(printedArea.bottom(), printable.bottom(), centre.y());
    QTransform t;
    if (sound) {
        t.translate(centre.x(), centre.y());
        t.scale(k, k);
        t.translate(-centre.x(), -centre.y());
        return t;
    }
    // A printable area that does not hold the paper's centre: the printed
    // area is fitted into it, centred there.
    k = std::min({1.0, printable.width() / printedArea.width(), printable.height() / printedArea.height()});
    t.translate(printable.center().x(), printable.center().y());
    t.scale(k, k);
    t.translate(-printedArea.center().x(), -printedArea.center().y());
    return t;
}

// ---- QtPagePainter ----

QtPagePainter::QtPagePainter(QPainter& painter, double devicePerTwip, QPointF origin, bool fillPaper)
    : QtPagePainter(painter, QTransform::fromTranslate(origin.x(), origin.y()).scale(devicePerTwip, devicePerTwip),
                    fillPaper) {}

QtPagePainter::QtPagePainter(QPainter& painter, const QTransform& twipsToDevice, bool fillPaper)
    : p_(painter), transform_(twipsToDevice), fillPaper_(fillPaper), boxPen_(Qt::black, kPenTwips),
      noPen_(Qt::NoPen), textPen_(Qt::black), noBrush_(Qt::NoBrush) {
    boxPen_.setJoinStyle(Qt::MiterJoin);
}

const QFont& QtPagePainter::fontFor(const FontSpec& fontSpec) {
    // A sheet uses a handful of fonts: a short list compared by value is
    // quicker than a key made for every text.
    for (const auto& [known, font] : fonts_)
        if (known == fontSpec) return font;
    fonts_.emplace_back(fontSpec, twipsFont(fontSpec));
    return fonts_.back().second;
}

void QtPagePainter::beginPage(int, const QSizeF& paperTwips) {
    p_.save();
    p_.setTransform(transform_, true);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (fillPaper_) p_.fillRect(QRectF(QPointF(0, 0), paperTwips), Qt::white);
}

void QtPagePainter::endPage() { p_.restore(); }

void QtPagePainter::drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) {
    // Pens and brushes are made once: a sheet draws thousands of boxes in
    // a few kinds.
    p_.setPen(outline ? boxPen_ : noPen_);
    if (!fill.isValid()) {
        p_.setBrush(noBrush_);
    } else {
        if (fill != fillBrush_.color() || fillBrush_.style() != Qt::SolidPattern) fillBrush_ = QBrush(fill);
        p_.setBrush(fillBrush_);
    }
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

void QtPagePainter::drawText(const TextRun& run) {
    // The cell (background, border) is painted by paintPage with the boxes.
    if (run.text.isEmpty()) return;

    const bool turned = run.rotation == 90 || run.rotation == 270;
    QRectF box = run.rect;
    if (turned) {
        // A turned label: its text runs along the element's height.
        p_.save();
        p_.translate(run.rect.center());
        p_.rotate(run.rotation == 90 ? -90.0 : 90.0);
        box = QRectF(-run.rect.height() / 2, -run.rect.width() / 2, run.rect.height(), run.rect.width());
    }
    const TextFit fit = shapedTexts::fit(run, box, fontFor(run.font));
    const bool clipped = fit.clip.isValid();
    const bool narrowed = fit.narrowing < 1.0;
    if (!turned && (clipped || narrowed)) p_.save();
    if (clipped) p_.setClipRect(fit.clip, Qt::IntersectClip);
    const QColor ink = run.color.isValid() ? run.color : QColor(Qt::black);
    if (ink != textPen_.color()) textPen_ = QPen(ink);
    p_.setPen(textPen_);
    if (narrowed) {
        p_.translate(fit.origin.x(), 0);
        p_.scale(fit.narrowing, 1.0);
        fit.layout->draw(&p_, QPointF(0, fit.origin.y()));
    } else {
        fit.layout->draw(&p_, fit.origin);
    }
    if (turned || clipped || narrowed) p_.restore();
}

void QtPagePainter::clipTo(const QRectF& rect) {
    p_.save();
    p_.setClipRect(rect, Qt::IntersectClip);
}

void QtPagePainter::unclip() { p_.restore(); }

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
