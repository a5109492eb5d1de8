#include "platform/ui/MessageLayout.h"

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

// The Latin face of the left-to-right isolates; their Arabic letters (an
// Arabic file name) still come from the message's own face.
QList<QTextLayout::FormatRange> latinRuns(const QString& text, const QFont& font) {
    QTextCharFormat latin;
    QStringList families = {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    families += font.families().isEmpty() ? QStringList{font.family()} : font.families();
    latin.setFontFamilies(families);
    QList<QTextLayout::FormatRange> out;
    int depth = 0, start = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isIsolateStart(c)) {
            if (depth++ == 0 && c.unicode() == LeftToRightIsolate) start = i;
        } else if (isIsolateEnd(c) && depth > 0 && --depth == 0 && start >= 0) {
            out.append({start, i + 1 - start, latin});
            start = -1;
        }
    }
    if (start >= 0) out.append({start, int(text.size()) - start, latin});
    // A Latin word outside an isolate ("Labels.mdb" at the end of an Arabic
    // sentence) too, with the digits and marks inside it.
    auto inWord = [](QChar c) {
        return (c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringView(u"._-/\\:@").contains(c)));
    };
    for (int i = 0; i < text.size();) {
        if (!inWord(text.at(i))) {
            ++i;
            continue;
        }
        int end = i;
        bool letter = false;
        while (end < text.size() && inWord(text.at(end))) letter |= text.at(end++).isLetter();
        const bool covered = std::any_of(out.cbegin(), out.cend(), [&](const QTextLayout::FormatRange& r) {
            return i >= r.start && i < r.start + r.length;
        });
        if (letter && !covered) out.append({i, end - i, latin});
        i = end;
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

class Setter {
public:
    Setter(const QFont& font, qreal width) : font_(font), width_(width) {}

    qreal naturalWidth(const QString& text) const {
        QTextLayout layout(text, font_);
        layout.setTextOption(rightToLeft(Qt::AlignRight));
        layout.setFormats(latinRuns(text, font_));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e9);
        layout.endLayout();
        return line.naturalTextWidth();
    }
    bool fits(const QString& text) const { return width_ <= 0 || naturalWidth(text) <= width_; }

    // The paragraph's lines.
    QStringList paragraph(const QString& text) const {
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

private:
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
    // "_" or ".", else wherever the line ends. What sticks to the isolate
    // goes with its first and last piece.
    QStringList cutIsolate(const QString& word) const {
        const int open = int(std::find_if(word.begin(), word.end(), isIsolateStart) - word.begin());
        int close = int(word.size()) - 1;
        while (close > open && !isIsolateEnd(word.at(close))) --close;
        if (close <= open) return wrapWords(word);
        const QChar opener = word.at(open);
        const QString before = word.left(open);
        const QString after = word.mid(close + 1);
        QString rest = word.mid(open + 1, close - open - 1);
        auto piece = [&](const QString& part, bool first, bool last) {
            return (first ? before : QString()) + opener + part + QChar(PopDirectionalIsolate) + (last ? after : QString());
        };
        QStringList out;
        bool first = true;
        while (!rest.isEmpty()) {
            if (fits(piece(rest, first, true))) {
                out << piece(rest, first, true);
                break;
            }
            // The longest head that fits (found by halving: a longer head is
            // never narrower), then the best place to cut in it.
            int fit = 0, low = 1, high = int(rest.size()) - 1;
            while (low <= high) {
                const int k = (low + high) / 2;
                if (fits(piece(rest.left(k), first, false))) {
                    fit = k;
                    low = k + 1;
                } else {
                    high = k - 1;
                }
            }
            if (fit > 0 && rest.at(fit - 1).isHighSurrogate()) --fit;
            if (fit == 0) fit = rest.at(0).isHighSurrogate() && rest.size() > 1 ? 2 : 1;
            int cut = fit;
            for (const QString& marks : {QStringLiteral("/\\"), QStringLiteral(" "), QStringLiteral("-_.")}) {
                int k = fit;
                while (k > fit / 3 && !marks.contains(rest.at(k - 1))) --k;
                if (k > fit / 3) {
                    cut = k;
                    break;
                }
            }
            out << piece(rest.left(cut), first, false);
            rest = rest.mid(cut);
            first = false;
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
    for (const QString& t : texts) width_ = std::max(width_, setter.naturalWidth(t));
    const qreal lineWidth = width > 0 ? width : width_;

    // One pitch for every line: the tallest line's, at least the face's.
    pitch_ = QFontMetricsF(font).height();
    for (const QString& t : texts) {
        auto layout = std::make_shared<QTextLayout>(t, font);
        layout->setTextOption(rightToLeft(Qt::AlignHCenter));
        layout->setFormats(latinRuns(t, font));
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(lineWidth);
        layout->endLayout();
        pitch_ = std::max(pitch_, line.height());
        lines_.push_back(std::move(layout));
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->lineAt(0).setPosition(QPointF(0, i * pitch_));
    height_ = pitch_ * qreal(lines_.size());
}

void MessageLayout::draw(QPainter* painter, qreal boxWidth) const {
    for (const auto& layout : lines_) {
        const qreal lineWidth = layout->lineAt(0).width();
        layout->draw(painter, QPointF(std::round((boxWidth - lineWidth) / 2), 0));
    }
}

} // namespace velmora::ui
