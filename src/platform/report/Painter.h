#pragma once
// Painters draw the pages of a ReportDocument. paintPage() turns each
// operation into a call on a PagePainter, resolving what every painter shares:
// the Qt alignment flags of a text (absolute, so that "right" stays right under
// right-to-left text), its direction, its line breaks and where a zoomed
// picture stands. QtPagePainter draws through QPainter (screen, printer, PDF,
// image); RecordingPainter keeps the calls for tests.
#include "Document.h"

#include <QFont>
#include <QHash>
#include <QVector>

class QPainter;

namespace velmora::report {

struct TextRun {
    QString section;
    QString element;
    QRectF rect;               // twips
    QString text;              // line breaks as '\n'
    FontSpec font;
    int flags = 0;             // Qt::AlignAbsolute | horizontal | Qt::AlignTop [| Qt::TextWordWrap]
    Qt::LayoutDirection direction = Qt::RightToLeft;
    int rotation = 0;
    QColor color = Qt::black;
    QColor back;               // invalid: transparent
    bool border = false;
};

class PagePainter {
public:
    virtual ~PagePainter() = default;
    virtual void beginPage(int index, const QSizeF& paperTwips) {}
    virtual void endPage() {}
    virtual void drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) = 0;
    virtual void drawLine(const QPointF& from, const QPointF& to, const QColor& color, bool dotted) = 0;
    virtual void drawText(const TextRun& run) = 0;
    // `target` is the picture zoomed into its element and centred there;
    // `frame` is the element itself, filled with `back` when that is valid.
    virtual void drawImage(const QRectF& frame, const QRectF& target, const QImage& image,
                           const QColor& back) = 0;
};

// Qt alignment flags of a text element.
int textFlags(int alignmentCode, bool wrap);
// The rectangle of an image of `imageSize` zoomed into `frame`, centred.
QRectF zoomedRect(const QRectF& frame, const QSizeF& imageSize);

void paintPage(const ReportDocument& doc, int index, PagePainter& painter);
void paintDocument(const ReportDocument& doc, PagePainter& painter);

// The installed font that prints a FontSpec, sized in twips (pixel size =
// points x 20) for a painter that works in twips.
QFont twipsFont(const FontSpec& fontSpec);

class QtPagePainter : public PagePainter {
public:
    // `devicePerTwip`: device pixels per twip; `origin`: where the paper's
    // top left corner lies on the device. `fillPaper` paints the paper white.
    QtPagePainter(QPainter& painter, double devicePerTwip, QPointF origin = {}, bool fillPaper = false);
    void beginPage(int index, const QSizeF& paperTwips) override;
    void endPage() override;
    void drawBox(const QRectF& rect, const QColor& fill, bool outline, bool rounded) override;
    void drawLine(const QPointF& from, const QPointF& to, const QColor& color, bool dotted) override;
    void drawText(const TextRun& run) override;
    void drawImage(const QRectF& frame, const QRectF& target, const QImage& image,
                   const QColor& back) override;

private:
    const QFont& fontFor(const FontSpec& fontSpec);
    QRectF referenceInk(const QFont& font);
    QPainter& p_;
    double scale_;
    QPointF origin_;
    bool fillPaper_;
    QHash<QString, QFont> fonts_;
    QHash<QString, QRectF> inks_;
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
