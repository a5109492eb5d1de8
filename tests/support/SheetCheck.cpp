#include "SheetCheck.h"

#include "platform/report/Painter.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <map>
#include <tuple>

namespace velmora::test {

using report::OpKind;
using report::RecordedCall;
using report::TextRun;

const char* sheetFaultName(SheetFault kind) {
    switch (kind) {
    case SheetFault::Covered: return "covered by a later fill";
    case SheetFault::OutOfBox: return "ink outside its box";
    case SheetFault::OutOfBand: return "ink outside its section band";
    case SheetFault::Overlap: return "ink overlaps another text";
    case SheetFault::Cut: return "text cut";
    case SheetFault::OnLine: return "ink on a line";
    case SheetFault::Unseen: return "cannot be seen against what is under it";
    case SheetFault::NearSide: return "ink near a side line of its cell";
    case SheetFault::Erased: return "a picture hides a line";
    case SheetFault::Smaller: return "set smaller than its neighbours";
    case SheetFault::Unreadable: return "set under 8 pt";
    }
    return "?";
}

namespace {

// Two boxes overlap when they share more than this in both directions: a
// touch of anti-aliased edges is not a collision.
constexpr double kTouch = 3.0;

bool overlaps(const QRectF& a, const QRectF& b) {
    const QRectF i = a.intersected(b);
    return i.width() > kTouch && i.height() > kTouch;
}

struct Ink {
    int call = 0;           // index of the text's call on its page
    const TextRun* run = nullptr;
    QVector<QRectF> glyphs; // page twips, what shows after clipping
    QRectF bounds;          // their union
    bool cut = false;
    QString cutHow;
    QRectF box;             // page twips
    double size = 0;        // points drawn
};

QString outside(const QRectF& ink, const QRectF& box) {
    const double left = box.left() - ink.left(), right = ink.right() - box.right();
    const double top = box.top() - ink.top(), bottom = ink.bottom() - box.bottom();
    QStringList sides;
    if (left > 0.5) sides << QStringLiteral("left %1").arg(qRound(left));
    if (right > 0.5) sides << QStringLiteral("right %1").arg(qRound(right));
    if (top > 0.5) sides << QStringLiteral("top %1").arg(qRound(top));
    if (bottom > 0.5) sides << QStringLiteral("bottom %1").arg(qRound(bottom));
    return sides.join(QStringLiteral(", "));
}

// The ink of a text as QtPagePainter draws it: fitted in its box (turned for
// a turned label), narrowed about the box's left edge, clipped where the fit
// says.
Ink inkOf(const TextRun& run) {
    Ink ink;
    ink.run = &run;
    ink.box = run.rect;
    if (run.text.isEmpty()) return ink;
    const bool turned = run.rotation == 90 || run.rotation == 270;
    QRectF box = run.rect;
    QTransform toPage;
    if (turned) {
        toPage.translate(run.rect.center().x(), run.rect.center().y());
        toPage.rotate(run.rotation == 90 ? -90.0 : 90.0);
        box = QRectF(-run.rect.height() / 2, -run.rect.width() / 2, run.rect.height(), run.rect.width());
    }
    const report::TextFit fit = report::fitText(run, box, report::twipsFont(run.font));
    ink.size = fit.pointSize();
    ink.cut = fit.cut;
    if (fit.cut) ink.cutHow = QStringLiteral("end left out");
    if (!fit.layout) return ink;
    const QRectF clip = fit.clip.isValid() ? toPage.mapRect(fit.clip) : QRectF();
    for (int l = 0; l < fit.layout->lineCount(); ++l) {
        for (const QGlyphRun& g : fit.layout->lineAt(l).glyphRuns()) {
            const QRawFont raw = g.rawFont();
            const QVector<quint32> indexes = g.glyphIndexes();
            const QVector<QPointF> positions = g.positions();
            for (int i = 0; i < indexes.size() && i < positions.size(); ++i) {
                QRectF r = raw.boundingRect(indexes[i]);
                if (r.isEmpty()) continue;
                r.translate(positions[i]);
                // Narrowing scales about the fit's left edge.
                r = QRectF(fit.origin.x() + r.left() * fit.narrowing, fit.origin.y() + r.top(),
                           r.width() * fit.narrowing, r.height());
                r = toPage.mapRect(r);
                if (clip.isValid()) {
                    const QRectF shown = r.intersected(clip);
                    if (shown.width() < r.width() - kTouch || shown.height() < r.height() - kTouch) {
                        if (!ink.cut) ink.cutHow = QStringLiteral("clipped: ") + outside(r, clip);
                        ink.cut = true;
                    }
                    if (shown.isEmpty()) continue;
                    r = shown;
                }
                ink.glyphs << r;
                ink.bounds = ink.bounds.isNull() ? r : ink.bounds.united(r);
            }
        }
    }
    return ink;
}

QString elementOf(const TextRun& run) { return run.section + QLatin1Char('.') + run.element; }

double beyond(const QRectF& ink, const QRectF& box) {
    return std::max({box.left() - ink.left(), ink.right() - box.right(), box.top() - ink.top(),
                     ink.bottom() - box.bottom()});
}

// What an opaque call hides: a filled box, a text's background, a picture.
QRectF opaqueRect(const RecordedCall& c) {
    switch (c.kind) {
    case OpKind::Box:
        return c.fill.isValid() && c.fill.alpha() == 255 ? c.rect : QRectF();
    case OpKind::Text:
        return c.text.back.isValid() && c.text.back.alpha() == 255 ? c.text.rect : QRectF();
    case OpKind::Image:
        return c.fill.isValid() ? c.rect : c.target;
    case OpKind::Line:
        return {};
    }
    return {};
}

// The strokes a call draws, as rectangles of the pen's width (15 twips):
// a line, or the four sides of an outlined box. A text's border is its own
// box and counts as well.
QVector<QRectF> strokes(const RecordedCall& c) {
    constexpr double half = 7.5;
    QVector<QRectF> out;
    QRectF r;
    if (c.kind == OpKind::Line) {
        if (c.dotted) return out;
        out << QRectF(c.rect.topLeft(), c.rect.bottomRight()).normalized().adjusted(-half, -half, half, half);
        return out;
    }
    if (c.kind == OpKind::Box && c.outline) r = c.rect;
    else if (c.kind == OpKind::Text && c.text.border) r = c.text.rect;
    else return out;
    out << QRectF(r.left() - half, r.top() - half, r.width() + 2 * half, 2 * half)
        << QRectF(r.left() - half, r.bottom() - half, r.width() + 2 * half, 2 * half)
        << QRectF(r.left() - half, r.top() - half, 2 * half, r.height() + 2 * half)
        << QRectF(r.right() - half, r.top() - half, 2 * half, r.height() + 2 * half);
    return out;
}

QString opName(const RecordedCall& c) {
    if (c.kind == OpKind::Text) return elementOf(c.text);
    const char* kinds[] = {"box", "line", "text", "picture"};
    return QStringLiteral("%1 at %2,%3").arg(QString::fromLatin1(kinds[int(c.kind)])).arg(qRound(c.rect.left()))
        .arg(qRound(c.rect.top()));
}

} // namespace

void SheetFindings::note(int page, const QString& element, const QString& text, SheetFault kind,
                         const QString& other, const QString& detail) {
    SheetFinding& f = found_[{element, int(kind), other}];
    if (f.count++ == 0) {
        f.sheet = sheet_;
        f.element = element;
        f.kind = kind;
        f.other = other;
        f.text = text;
        f.detail = detail;
        f.page = page;
    }
}

QVector<SheetFinding> SheetFindings::list() const {
    QVector<SheetFinding> out;
    for (const auto& [key, f] : found_) out << f;
    return out;
}

QVector<SheetFinding> checkSheet(const QString& sheet, const report::ReportDocument& doc) {
    report::RecordingPainter rec;
    report::paintDocument(doc, rec);
    SheetFindings found(sheet);
    const auto note = [&](int page, const TextRun& run, SheetFault kind, const QString& other, const QString& detail) {
        found.note(page, elementOf(run), run.text, kind, other, detail);
    };
    for (int p = 0; p < rec.pages.size(); ++p) {
        const QVector<RecordedCall>& calls = rec.pages[p];
        QVector<Ink> inks;
        for (int i = 0; i < calls.size(); ++i) {
            if (calls[i].kind != OpKind::Text || calls[i].text.text.trimmed().isEmpty()) continue;
            Ink ink = inkOf(calls[i].text);
            ink.call = i;
            if (ink.glyphs.isEmpty() && !ink.cut) continue;
            inks << ink;
        }
        for (const Ink& ink : inks) {
            const TextRun& run = *ink.run;
            if (ink.cut) note(p, run, SheetFault::Cut, QString(), ink.cutHow);
            if (ink.size < kReadable - 0.01 && run.font.points >= kReadable)
                note(p, run, SheetFault::Unreadable, QString(), QStringLiteral("%1 pt").arg(ink.size, 0, 'f', 2));
            if (ink.glyphs.isEmpty()) continue;
            if (beyond(ink.bounds, ink.box) > kInkSlack)
                note(p, run, SheetFault::OutOfBox, QString(), outside(ink.bounds, ink.box));
            if (run.band.isValid() && beyond(ink.bounds, run.band) > kTouch)
                note(p, run, SheetFault::OutOfBand, QString(), outside(ink.bounds, run.band));
            // A stroke shows where no later box or picture is filled over
            // it (letters are painted after every fill of the page).
            const auto hidden = [&](int j, const QRectF& part) {
                for (int k = j + 1; k < calls.size(); ++k)
                    if (calls[k].kind != OpKind::Text && opaqueRect(calls[k]).contains(part)) return true;
                return false;
            };
            for (int j = 0; j < calls.size(); ++j) {
                bool hit = false;
                for (const QRectF& stroke : strokes(calls[j])) {
                    if (!overlaps(stroke, ink.bounds)) continue;
                    for (const QRectF& g : ink.glyphs)
                        if ((hit = overlaps(g, stroke) && !hidden(j, g.intersected(stroke)))) break;
                    if (hit) break;
                }
                if (hit) note(p, run, SheetFault::OnLine, QString(), opName(calls[j]));
            }
            for (int j = ink.call + 1; j < calls.size(); ++j) {
                const QRectF fill = opaqueRect(calls[j]);
                if (fill.isEmpty() || !overlaps(fill, ink.bounds)) continue;
                for (const QRectF& g : ink.glyphs)
                    if (overlaps(g, fill)) {
                        note(p, run, SheetFault::Covered, opName(calls[j]), QString());
                        break;
                    }
            }
        }
        // A heading row: texts of one font in boxes of one top and height,
        // in a header band.
        for (const Ink& ink : inks) {
            const TextRun& run = *ink.run;
            if (run.section == QLatin1String("Section1")) continue;
            double largest = 0;
            QString by;
            for (const Ink& other : inks) {
                const TextRun& o = *other.run;
                if (&other == &ink || o.section != run.section || !(o.font == run.font) ||
                    std::abs(o.rect.top() - run.rect.top()) > 1 || std::abs(o.rect.height() - run.rect.height()) > 1)
                    continue;
                if (other.size > largest) largest = other.size, by = elementOf(o);
            }
            if (largest > 0 && ink.size < kAlike * largest)
                note(p, run, SheetFault::Smaller, by,
                     QStringLiteral("%1 pt beside %2 pt").arg(ink.size, 0, 'f', 2).arg(largest, 0, 'f', 2));
        }
        for (int a = 0; a < inks.size(); ++a) {
            for (int b = a + 1; b < inks.size(); ++b) {
                if (inks[a].glyphs.isEmpty() || inks[b].glyphs.isEmpty() || !overlaps(inks[a].bounds, inks[b].bounds))
                    continue;
                bool hit = false;
                for (const QRectF& ga : inks[a].glyphs) {
                    for (const QRectF& gb : inks[b].glyphs)
                        if ((hit = overlaps(ga, gb))) break;
                    if (hit) break;
                }
                if (hit) note(p, *inks[a].run, SheetFault::Overlap, elementOf(*inks[b].run), QString());
            }
        }
    }
    return found.list();
}

int allowedBy(const SheetFinding& f, const QVector<AllowedFault>& allowed) {
    for (int i = 0; i < allowed.size(); ++i) {
        const AllowedFault& a = allowed[i];
        if (a.kind != f.kind) continue;
        const auto matches = [](const char* pattern, const QString& text) {
            QString re = QRegularExpression::escape(QString::fromUtf8(pattern));
            re.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
            return QRegularExpression(QRegularExpression::anchoredPattern(re), QRegularExpression::CaseInsensitiveOption)
                .match(text)
                .hasMatch();
        };
        if (matches(a.sheet, f.sheet) && matches(a.element, f.element)) return i;
    }
    return -1;
}

QString describe(const SheetFinding& f) {
    QString s = QStringLiteral("%1: %2: %3").arg(f.sheet, f.element, QString::fromLatin1(sheetFaultName(f.kind)));
    if (!f.other.isEmpty()) s += QStringLiteral(" (%1)").arg(f.other);
    if (!f.detail.isEmpty()) s += QStringLiteral(" [%1]").arg(f.detail);
    s += QStringLiteral(" x%1, page %2, \"%3\"").arg(f.count).arg(f.page + 1).arg(f.text.left(40));
    return s;
}

} // namespace velmora::test
