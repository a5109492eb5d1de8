#include "platform/ui/MessageLayout.h"
#include "platform/ui/Fonts.h"

#include "platform/BidiText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>

namespace velmora::ui {

namespace {

bool isIsolateStart(QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2068; }
bool isIsolateEnd(QChar c) { return c.unicode() == PopDirectionalIsolate; }

QTextOption rightToLeft(Qt::Alignment align) {
    QTextOption option(align);
    option.setTextDirection(Qt::RightToLeft);
    return option;
}

// The Latin face: for what the isolates hold but Arabic letters (a path's
// Latin folders, an Arabic file name's digits and ".pdf"; its Arabic words
// keep the message's own face), and for Latin words outside them.
QList<QTextLayout::FormatRange> latinRuns(const QString& text, const QFont& font) {
    QTextCharFormat latin;
    QStringList families = {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    families += font.families().isEmpty() ? QStringList{font.family()} : font.families();
    latin.setFontFamilies(families);
    QList<QTextLayout::FormatRange> out;
    // Inside isolates: every run of characters that are not Arabic script.
    int depth = 0, start = -1;
    auto close = [&](int end) {
        if (start >= 0 && end > start) out.append({start, end - start, latin});
        start = -1;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isIsolateStart(c)) {
            ++depth;
            continue;
        }
        if (isIsolateEnd(c) && depth > 0) {
            if (--depth == 0) close(i + 1);
            continue;
        }
        if (depth == 0) continue;
        const bool arabic = c.script() == QChar::Script_Arabic;
        if (arabic) close(i);
        else if (start < 0) start = i;
    }
    close(int(text.size()));
    // A Latin word outside an isolate ("Labels.mdb" at the end of an Arabic
    // sentence) too, with the digits and marks inside it.
    auto inWord = [](QChar c) {
        return (c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringView(u"._-/\\:@").contains(c)));
    };
    depth = 0;
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isIsolateStart(c)) ++depth;
        else if (isIsolateEnd(c) && depth > 0) --depth;
        if (depth > 0 || !inWord(c)) {
            ++i;
            continue;
        }
        int end = i;
        bool letter = false;
        while (end < text.size() && inWord(text.at(end))) letter |= text.at(end++).isLetter();
        if (letter) out.append({i, end - i, latin});
        i = end;
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

// A line of the message laid out as it is drawn: one paragraph, right to
// left, centred, its Latin runs in the Latin face, never wrapped.
std::shared_ptr<QTextLayout> drawnLine(const QString& text, const QFont& font, qreal width) {
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option = rightToLeft(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(latinRuns(text, font));
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(width);
    layout->endLayout();
    return layout;
}

// The width a line needs as it is drawn, centred: its advances, and its
// letters where they reach beyond them (a tail, a mark), on either side.
qreal drawnWidth(const QString& text, const QFont& font) {
    const auto layout = drawnLine(text, font, 1e6);
    const QTextLine line = layout->lineAt(0);
    const qreal advance = line.naturalTextWidth();
    const QRectF ink = glyphInk(line);
    if (ink.isEmpty()) return advance;
    const qreal start = line.naturalTextRect().left();
    const qreal left = ink.left() - start, right = ink.right() - start;
    return std::max({advance, advance - 2 * left, 2 * right - advance});
}

class Setter {
public:
    Setter(const QFont& font, qreal width) : font_(font), width_(width) {}

    qreal naturalWidth(const QString& text) const { return drawnWidth(text, font_); }
    bool fits(const QString& text) const { return width_ <= 0 || naturalWidth(text) <= width_; }

    // The paragraph's lines, each standing whole as it is drawn alone: a
    // line that comes out wider alone than within its paragraph (its last
    // letters take their final forms) gives its last word to the next.
    QStringList paragraph(const QString& text) const {
        QStringList lines = wrapped(text);
        for (int i = 0; i < lines.size(); ++i) {
            while (!fits(lines[i])) {
                const int cut = lastBreak(lines[i]);
                if (cut <= 0) break;
                const QString rest = lines[i].mid(cut + 1).trimmed();
                lines[i] = lines[i].left(cut).trimmed();
                if (i + 1 < lines.size() && !startsIsolate(lines[i + 1]) && fits(rest + QLatin1Char(' ') + lines[i + 1]))
                    lines[i + 1] = rest + QLatin1Char(' ') + lines[i + 1];
                else
                    lines.insert(i + 1, rest);
            }
        }
        return lines;
    }

private:
    static bool startsIsolate(const QString& line) { return !line.isEmpty() && isIsolateStart(line.at(0)); }

    // The last space of a line outside its isolates, or -1.
    static int lastBreak(const QString& line) {
        int depth = 0, found = -1;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (isIsolateStart(c)) ++depth;
            else if (isIsolateEnd(c) && depth > 0) --depth;
            else if (depth == 0 && c.isSpace()) found = i;
        }
        return found;
    }

    QStringList wrapped(const QString& text) const {
        if (fits(text)) return {text};
        QStringList lines;
        QString current;
        for (const Piece& piece : pieces(text)) {
            const QString candidate = current + piece.text;
            if (fits(candidate)) {
                current = candidate;
            } else if (!piece.isolate) {
                const QStringList wrapped = wrapWords(candidate);
                for (int i = 0; i + 1 < wrapped.size(); ++i) lines << wrapped[i];
                current = wrapped.isEmpty() ? QString() : wrapped.last();
            } else {
                if (!current.trimmed().isEmpty()) lines << current;
                const QStringList cut = fits(piece.text) ? QStringList{piece.text} : cutIsolate(piece.text);
                for (int i = 0; i + 1 < cut.size(); ++i) lines << cut[i];
                current = cut.last();
            }
        }
        if (!current.trimmed().isEmpty() || lines.isEmpty()) lines << current;
        for (QString& l : lines) l = l.trimmed();
        return lines;
    }

    struct Piece {
        QString text;
        bool isolate = false; // a word (no space outside its isolates) holding an isolate
    };

    // Plain text, and the words that hold an isolate with whatever sticks
    // to it ("(", ")", ":"), taken whole.
    static QList<Piece> pieces(const QString& text) {
        QList<Piece> out;
        int i = 0;
        const int n = int(text.size());
        while (i < n) {
            // The next isolate, and the word around it.
            int iso = i;
            while (iso < n && !isIsolateStart(text.at(iso))) ++iso;
            if (iso == n) {
                out.append({text.mid(i), false});
                break;
            }
            int wordStart = iso;
            while (wordStart > i && !text.at(wordStart - 1).isSpace()) --wordStart;
            int end = iso, depth = 0;
            while (end < n) {
                const QChar c = text.at(end);
                if (isIsolateStart(c)) ++depth;
                else if (isIsolateEnd(c) && depth > 0) --depth;
                else if (depth == 0 && c.isSpace()) break;
                ++end;
            }
            if (wordStart > i) out.append({text.mid(i, wordStart - i), false});
            out.append({text.mid(wordStart, end - wordStart), true});
            i = end;
        }
        return out;
    }

    // Plain words wrapped at the width; a word wider than a line is cut.
    QStringList wrapWords(const QString& text) const {
        QTextLayout layout(text, font_);
        QTextOption option = rightToLeft(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFormats(latinRuns(text, font_));
        layout.beginLayout();
        QStringList out;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width_);
            out << text.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        return out;
    }

    // An isolate wider than a line: pieces that fit, each an isolate of its
    // own, cut after "/" or "\" where it can, else after a space, a "-",
    // "_" or ".", else wherever the line ends; a cut between the outer
    // isolate's own marks first (a path's folders), inside an isolate it
    // holds (an Arabic file name) only when nothing else serves. The
    // isolates open at a cut are closed at the end of the piece and opened
    // again at the start of the next. What sticks to the isolate goes with
    // its first and last piece.
    QStringList cutIsolate(const QString& word) const {
        const int open = int(std::find_if(word.begin(), word.end(), isIsolateStart) - word.begin());
        int close = int(word.size()) - 1;
        while (close > open && !isIsolateEnd(word.at(close))) --close;
        if (close <= open) return wrapWords(word);
        const QChar opener = word.at(open);
        const QString before = word.left(open);
        const QString after = word.mid(close + 1);
        const QString inside = word.mid(open + 1, close - open - 1);
        // The isolates open before each position of `inside`: their openers.
        QList<QString> openAt(inside.size() + 1);
        {
            QString stack;
            for (int i = 0; i < inside.size(); ++i) {
                openAt[i] = stack;
                const QChar c = inside.at(i);
                if (isIsolateStart(c)) stack += c;
                else if (isIsolateEnd(c) && !stack.isEmpty()) stack.chop(1);
            }
            openAt[inside.size()] = stack;
        }
        // inside[from, to) as a piece.
        auto piece = [&](int from, int to, bool first, bool last) {
            QString text = (first ? before : QString()) + opener + openAt[from] + inside.mid(from, to - from);
            text += QString(openAt[to].size(), QChar(PopDirectionalIsolate));
            return text + QChar(PopDirectionalIsolate) + (last ? after : QString());
        };
        QStringList out;
        int from = 0;
        const int n = int(inside.size());
        while (from < n) {
            const bool first = out.isEmpty();
            if (fits(piece(from, n, first, true))) {
                out << piece(from, n, first, true);
                break;
            }
            // The longest head that fits (found by halving: a longer head is
            // never narrower), then the best place to cut in it.
            int fit = 0, low = from + 1, high = n - 1;
            while (low <= high) {
                const int k = (low + high) / 2;
                if (fits(piece(from, k, first, false))) {
                    fit = k;
                    low = k + 1;
                } else {
                    high = k - 1;
                }
            }
            if (fit > from && inside.at(fit - 1).isHighSurrogate()) --fit;
            if (fit <= from) fit = from + (inside.at(from).isHighSurrogate() && from + 1 < n ? 2 : 1);
            int cut = fit;
            const int least = from + (fit - from) / 3;
            bool found = false;
            for (const bool outer : {true, false}) {
                for (const QString& marks : {QStringLiteral("/\\"), QStringLiteral(" "), QStringLiteral("-_.")}) {
                    int k = fit;
                    while (k > least && !(marks.contains(inside.at(k - 1)) && (!outer || openAt[k].isEmpty()))) --k;
                    if (k > least) {
                        cut = k;
                        found = true;
                        break;
                    }
                }
                if (found) break;
            }
            // Not just after an isolate's opening mark.
            while (cut > from + 1 && isIsolateStart(inside.at(cut - 1))) --cut;
            out << piece(from, cut, first, false);
            from = cut;
        }
        return out;
    }

    QFont font_;
    qreal width_;
};

} // namespace

MessageLayout::MessageLayout(const QString& text, const QFont& font, qreal width) : font_(font) {
    const Setter setter(font, width);
    QStringList texts;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) texts += setter.paragraph(paragraph);
    // As wide as the widest line is drawn, its letters included.
    for (const QString& t : texts) width_ = std::max(width_, setter.naturalWidth(t));
    const qreal lineWidth = width > 0 ? std::max(width, width_) : width_;

    // One pitch for every line: the tallest line's, at least the face's.
    pitch_ = QFontMetricsF(font).height();
    for (const QString& t : texts) {
        auto layout = drawnLine(t, font, lineWidth);
        pitch_ = std::max(pitch_, layout->lineAt(0).height());
        lines_.push_back(std::move(layout));
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->lineAt(0).setPosition(QPointF(0, i * pitch_));
    height_ = pitch_ * qreal(lines_.size());
    // A mark or a tail that reaches beyond the lines' pitch below.
    height_ = std::max(height_, std::ceil(inkRect(lineWidth).bottom()));
}

QRectF MessageLayout::inkRect(qreal boxWidth) const {
    QRectF ink;
    for (const auto& layout : lines_) {
        const QTextLine line = layout->lineAt(0);
        const QRectF own = glyphInk(line);
        if (!own.isEmpty()) ink |= own.translated(std::round((boxWidth - line.width()) / 2), 0);
    }
    return ink;
}

void MessageLayout::draw(QPainter* painter, qreal boxWidth) const {
    for (const auto& layout : lines_) {
        const qreal lineWidth = layout->lineAt(0).width();
        layout->draw(painter, QPointF(std::round((boxWidth - lineWidth) / 2), 0));
    }
}

} // namespace velmora::ui
