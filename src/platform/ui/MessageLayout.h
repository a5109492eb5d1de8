#pragma once
// How the message box sets its text: line by line, right to left, each line
// centred. The text's own line breaks are kept; a line wider than the box
// wraps between words. A path, a file name or other foreign text that the
// message holds as an isolate (velmora::isolated) is kept whole on one line
// when it fits on a line of its own: rather than break it, the line ends
// before it. One wider than a line is cut after a "/" (or a space, or
// anywhere when nothing else serves) into pieces that each read left to
// right, one under another in their order. Each line is its own paragraph,
// so no piece is reordered with the Arabic words of another line. The
// left-to-right isolates and Latin words are set in a Latin face (the Arabic
// faces draw the full stop of "marks_data.mdb" as a raised dot). Each line
// is measured as it is drawn, alone, its letters' ink included: a line that
// comes out wider alone than within its paragraph gives its last word to
// the next, so that no line of any message is cut.
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace velmora::ui {

class MessageLayout {
public:
    MessageLayout() = default;
    // `width` <= 0: no wrapping, one line for each of the text's lines.
    MessageLayout(const QString& text, const QFont& font, qreal width);

    qreal width() const { return width_; }   // of the widest line as drawn, its letters included
    qreal height() const { return height_; } // every line at one pitch
    int lineCount() const { return int(lines_.size()); }
    // Line i: its text and its layout (one line at x 0, y as drawn, as wide
    // as the wrap width or the widest line, its text centred).
    QString lineText(int i) const { return lines_.at(i)->text(); }
    const QTextLayout& line(int i) const { return *lines_.at(i); }

    // Draws the lines centred in a band `boxWidth` wide from (0, 0).
    void draw(QPainter* painter, qreal boxWidth) const;
    // Where the letters stand when drawn so: the ink of their glyphs, marks
    // and tails included. The box measures its message by it (width() and
    // height() hold it), and so may whoever looks at the box.
    QRectF inkRect(qreal boxWidth) const;

private:
    std::vector<std::shared_ptr<QTextLayout>> lines_;
    qreal width_ = 0;
    qreal height_ = 0;
    qreal pitch_ = 0;
    QFont font_;
};

} // namespace velmora::ui
