#pragma once
// The pages of a report on screen, one under the other, drawn straight from
// the document by the same painter (QtPagePainter) that writes them into a
// PDF or sends them to a printer: what the preview shows is what prints,
// letter for letter. Nothing is recorded in between; a page is drawn when it
// comes into view.
//
// The current page is the one that fills most of the view, whatever moved it
// (a button, the scroll bar, the wheel, the keys); it is announced whenever
// it changes, and so is the zoom. Zoom 1 shows the paper at its real size.
// Keys: Page Down and Page Up go to the next and previous page, Home and End
// to the first and last; Ctrl with the wheel, + or - zooms.
#include "Document.h"

#include <QAbstractScrollArea>
#include <utility>

namespace velmora::report {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Custom, FitToWidth, FitInView };

    explicit PageView(QWidget* parent = nullptr);
    // The pages shown: the document is not copied and must outlive the view
    // or be replaced before it goes.
    void setDocument(const ReportDocument* doc);

    int pageCount() const;
    int currentPage() const { return current_; } // 1-based; 0 with no pages
    double zoomFactor() const { return zoom_; }
    ZoomMode zoomMode() const { return mode_; }
    // Pixels of the view per twip of paper at the present zoom.
    double pixelsPerTwip() const;
    // Where page `page` (1-based) stands in the viewport, in pixels.
    QRectF pageRect(int page) const;

    // Commands: plain members, not slots, so that Qt reaches them only
    // through the guard the preview connects them with.
    void setCurrentPage(int page);
    void setZoomFactor(double zoom);
    void zoomIn(double factor = 1.25);
    void zoomOut(double factor = 1.25);
    void fitToWidth();
    void fitInView();

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSizeF pageSize(int index) const; // pixels, at the present zoom
    double pageStep() const;          // pixels from one page's top to the next's
    double pageTop(int index) const;  // pixels from the top of the content
    // The pages (1-based, first and last) that reach into the stretch of the
    // content from `top` to `bottom` pixels; first > last when none does.
    std::pair<int, int> pagesBetween(double top, double bottom) const;
    QSizeF contentSize() const;
    void applyZoom(double zoom, ZoomMode mode);
    void updateScrollBars();
    void updateCurrentPage();

    const ReportDocument* doc_ = nullptr;
    double zoom_ = 1.0;
    ZoomMode mode_ = ZoomMode::FitToWidth;
    int current_ = 0;
};

} // namespace velmora::report
