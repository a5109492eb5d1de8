#pragma once
// Painters draw the pages of a ReportDocument. paintPage() turns each
// operation into a call on a PagePainter, resolving what every painter shares:
// the Qt alignment flags of a text (absolute, so that "right" stays right under
// right-to-left text), its direction, its line breaks and where a zoomed
// picture stands, and the order: every text's letters after all the boxes,
// lines, pictures and text cells of the page; the lines a picture lies over
// drawn again over it. QtPagePainter draws through
// QPainter (screen, printer, PDF, image); RecordingPainter keeps the calls for
// tests.
#include "Document.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QHash>
#include <QTransform>
#include <QVector>
#include <deque>
#include <memory>
#include <utility>

class QPainter;
class QTextLayout;

namespace velmora::report {

struct TextRun {
    QString section;
    QString element;
    QRectF rect;               // twips
    QRectF band;               // the section band around it (invalid: the box alone)
    QString text;              // line breaks as '\n'
    FontSpec font;
    int flags = 0;             // Qt::AlignAbsolute | horizontal | vertical [| Qt::TextWordWrap]
    Qt::LayoutDirection direction = Qt::RightToLeft;
    int rotation = 0;
    QColor color = Qt::black;
    QColor back;               // invalid: transparent
    bool border = false;       // back and border: the text's cell, which
                               // paintPage paints as a box beneath the texts
    QRectF lines;              // the lines around it (DrawOp::lines); invalid: not known
    // The part of its box that no other text of its band takes: cut at the
    // top of a text box beside it that begins inside it, and at the foot of
    // one that ends inside it (boxes of the original layouts overlap: a
    // class line over the teacher's). Invalid: all of its box.
    QRectF room;
};

class PagePainter {
public:
    virtual ~PagePainter() = default;
    virtual void beginPage(int index, const QSizeF& paperTwips) {}
    virtual void endPage() {}
    virtual void drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) = 0;
    virtual void drawLine(const QPointF& from, const QPointF& to, const QColor& color, bool dotted) = 0;
    // The letters of a text; its cell comes before as a drawBox call.
    virtual void drawText(const TextRun& run) = 0;
    // `target` is the picture zoomed into its element and centred there;
    // `frame` is the element itself, filled with `back` when that is valid.
    virtual void drawImage(const QRectF& frame, const QRectF& target, const QImage& image,
                           const QColor& back) = 0;
    // What is drawn until unclip() shows only within `rect` (twips).
    virtual void clipTo(const QRectF& rect) {}
    virtual void unclip() {}
};

// Qt alignment flags of a text element.
int textFlags(int alignmentCode, bool wrap, int vertical = Qt::AlignTop);
// The rectangle of an image of `imageSize` zoomed into `frame`, centred.
QRectF zoomedRect(const QRectF& frame, const QSizeF& imageSize);
// A picture as a page prints it: without the white ground around its
// drawing (a logo drawn on a white bitmap), so that no picture erases the
// lines it lies over. The light pixels that reach the picture's edges are
// taken off the white as if drawn on nothing (a white pixel becomes clear, a
// light edge of the drawing keeps its colour and part of its cover); white
// inside the drawing stays. Worked out once per image (kept by its cache
// key) and thread-safe.
QImage withoutPaperGround(const QImage& picture);

void paintPage(const ReportDocument& doc, int index, PagePainter& painter);
void paintDocument(const ReportDocument& doc, PagePainter& painter);

// The installed font that prints a FontSpec, sized in twips (pixel size =
// points x 20 x the stand-in face's scale, ui::fontScale) for a painter that
// works in twips.
QFont twipsFont(const FontSpec& fontSpec);

// The text rule (src/layouts/README.md, "Text in its box"): a low box never
// makes a text smaller. A text is set in its box kept kFitInset from the side
// lines of its cell; a text wider than that wraps when the box holds more
// than one line; otherwise its letters are drawn narrower (never lower) down
// to kNarrowFloor of their width, fitted to its box less kFitInset on each
// side as well; a one-line text still too wide is then set smaller, down to
// kAlikeSize of its size, or on two lines stacked by their own letters where
// the box holds them larger than one line would be, or smaller still down to
// kSmallestSize of its size (kReadablePoints where two thirds are more);
// what still does not fit is cut at the end of reading, so the beginning
// always shows. The insets give way before a letter is left out. A one-line
// text taller than its box is centred on the box and may use its section
// band. The letters of a one-line text keep kLineClear from the lines above
// and below them (and inside their band): in a low row they are centred
// between its lines, elsewhere moved just enough. Two stacked lines stand
// in the part of the box no other text takes (TextRun::room).
constexpr double kNarrowFloor = 0.75;
constexpr double kAlikeSize = 0.8;
constexpr double kSmallestSize = 2.0 / 3.0;
constexpr double kReadablePoints = 8.0;
constexpr double kFitInset = 30.0;
// Half the pen of a line (7.5) and two dots of a 600-dpi printer.
constexpr double kLineClear = 12.5;

struct TextFit {
    QFont font;                 // the font drawn: the element's own, smaller only for width
    double narrowing = 1.0;     // horizontal scale of the letters, kNarrowFloor..1
    int lines = 0;              // lines drawn
    bool cut = false;           // part of the text is left out at the end of reading
    QPointF origin;             // twips: where the laid-out text is drawn, before narrowing
    QRectF clip;                // twips: what the text may cover; invalid: its box holds it
    std::shared_ptr<QTextLayout> layout; // the text shaped once and laid out
    double pointSize() const;   // the size asked for, as the layout gives it
};

// Sets a text by the rule in `box` (the run's rectangle, or the turned box of
// a turned label, in that label's own turned coordinates). `font` is the
// run's font as twipsFont() gives it.
TextFit fitText(const TextRun& run, const QRectF& box, const QFont& font);
TextFit fitText(const TextRun& run);

// The texts a print sets again and again (the headers, titles and legend of
// every sheet of a batch, a class's names on each of its subjects' sheets)
// are set by the rule once and kept: fitText through a cache keyed by all
// the rule looks at (text, font and size, box, the band around it,
// alignment, direction), bounded in memory (the least recently used go
// first) and emptied when the installed fonts change. What is drawn from a
// kept text is exactly what setting it afresh draws. GUI thread only;
// elsewhere fitText runs every time.
namespace shapedTexts {
// What the kept texts may hold of the heap, their shaping kept with them.
constexpr qint64 MaxBytes = 8 * 1024 * 1024;
struct Stats {
    int entries = 0;
    qint64 bytes = 0; // estimated from letters and lines, as measured
    qint64 hits = 0, misses = 0;
};
Stats stats();
void clear();
// fitText(run, box, font) moved to `box`, set only when not kept already.
TextFit fit(const TextRun& run, const QRectF& box, const QFont& font);
} // namespace shapedTexts

// Where a page goes on a device whose printable area is smaller than the
// paper: a document page is drawn at full size when the printable area holds
// its printed area (the paper within the layout's margins); otherwise it is
// scaled down about the paper's centre until the printed area lies inside
// the printable area, so no frame or row is cut. All in twips.
QTransform printableTransform(const QSizeF& paper, const QRectF& printedArea, const QRectF& printable);

class QtPagePainter : public PagePainter {
public:
    // `devicePerTwip`: device pixels per twip; `origin`: where the paper's
    // top left corner lies on the device. `fillPaper` paints the paper white.
    QtPagePainter(QPainter& painter, double devicePerTwip, QPointF origin = {}, bool fillPaper = false);
    // Any mapping of paper twips onto the device.
    QtPagePainter(QPainter& painter, const QTransform& twipsToDevice, bool fillPaper = false);
    void beginPage(int index, const QSizeF& paperTwips) override;
    void endPage() override;
    void drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) override;
    void drawLine(const QPointF& from, const QPointF& to, const QColor& color, bool dotted) override;
    void drawText(const TextRun& run) override;
    void drawImage(const QRectF& frame, const QRectF& target, const QImage& image,
                   const QColor& back) override;
    void clipTo(const QRectF& rect) override;
    void unclip() override;

private:
    const QFont& fontFor(const FontSpec& fontSpec);
    QPainter& p_;
    QTransform transform_;
    bool fillPaper_;
    std::deque<std::pair<FontSpec, QFont>> fonts_; // fonts made so far (stable addresses)
    QPen boxPen_, noPen_, textPen_;
    QBrush noBrush_, fillBrush_;
};

struct RecordedCall {
    OpKind kind = OpKind::Box;
    QRectF rect;      // box, line (from topLeft to bottomRight), text, image frame
    QRectF target;    // image: the zoomed picture
    QColor fill;
    bool outline = false;
    bool rounded = false;
    bool dotted = false;
    TextRun text;     // kind Text
};

class RecordingPainter : public PagePainter {
public:
    void beginPage(int index, const QSizeF& paperTwips) override;
    void drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) override;
    void drawLine(const QPointF& from, const QPointF& to, const QColor& color, bool dotted) override;
    void drawText(const TextRun& run) override;
    void drawImage(const QRectF& frame, const QRectF& target, const QImage& image,
                   const QColor& back) override;

    QVector<QVector<RecordedCall>> pages;
    QVector<QSizeF> paperSizes;
    // All texts of a page (or of every page when page < 0), in drawing order.
    QVector<TextRun> texts(int page = -1) const;
    // The first text drawn for an element on a page, or nullptr.
    const TextRun* textOf(const QString& element, int page = 0) const;
};

} // namespace velmora::report
