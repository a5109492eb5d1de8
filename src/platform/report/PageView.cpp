#include "PageView.h"

#include "Painter.h"
#include "platform/ui/Guard.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace velmora::report {

namespace {
constexpr double kMargin = 12; // pixels around the pages
constexpr double kGap = 12;    // pixels between two pages
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Paper has no reading direction: the pages stand where they stand and
    // the scroll bars move them the usual way.
    setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
}

void PageView::setDocument(const ReportDocument* doc) {
    doc_ = doc;
    current_ = pageCount() > 0 ? 1 : 0;
    if (mode_ == ZoomMode::FitInView) fitInView();
    else if (mode_ == ZoomMode::FitToWidth) fitToWidth();
    else applyZoom(zoom_, mode_);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(current_);
}

int PageView::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

double PageView::pixelsPerTwip() const { return zoom_ * logicalDpiX() / 1440.0; }

// Every page of a document has the document's paper, so the pages stand at
// equal steps: where any page lies, and which pages a stretch of the view
// shows, is worked out without walking the pages before it.
QSizeF PageView::pageSize(int index) const {
    if (!doc_ || index < 0 || index >= pageCount()) return {};
    return doc_->paperSize * pixelsPerTwip();
}

double PageView::pageStep() const { return pageCount() > 0 ? pageSize(0).height() + kGap : 0; }

double PageView::pageTop(int index) const { return kMargin + index * pageStep(); }

QSizeF PageView::contentSize() const {
    const int n = pageCount();
    if (n == 0) return QSizeF(2 * kMargin, 0);
    return QSizeF(pageSize(0).width() + 2 * kMargin, pageTop(n - 1) + pageSize(n - 1).height() + kMargin);
}

std::pair<int, int> PageView::pagesBetween(double top, double bottom) const {
    const int n = pageCount();
    const double step = pageStep();
    if (n == 0 || step <= 0 || bottom < top) return {1, 0};
    const int first = std::clamp(int(std::ceil((top - kMargin - pageSize(0).height()) / step)) + 1, 1, n);
    const int last = std::clamp(int(std::floor((bottom - kMargin) / step)) + 1, 1, n);
    return {first, last};
}

QRectF PageView::pageRect(int page) const {
    const int i = page - 1;
    if (i < 0 || i >= pageCount()) return {};
    const QSizeF size = pageSize(i);
    const double contentWidth = std::max(contentSize().width(), double(viewport()->width()));
    const double x = (contentWidth - size.width()) / 2 - horizontalScrollBar()->value();
    const double y = pageTop(i) - verticalScrollBar()->value();
    return QRectF(QPointF(x, y), size);
}

void PageView::updateScrollBars() {
    const QSizeF content = contentSize();
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - view.width()));
}

void PageView::applyZoom(double zoom, ZoomMode mode) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The point at the middle of the view stays where it is in the pages.
    QScrollBar* v = verticalScrollBar();
    const double before = contentSize().height();
    const double anchor = before > 0 ? (v->value() + viewport()->height() / 2.0) / before : 0;
    const bool changed = std::abs(zoom - zoom_) > 1e-9;
    zoom_ = zoom;
    mode_ = mode;
    updateScrollBars();
    v->setValue(int(std::lround(anchor * contentSize().height() - viewport()->height() / 2.0)));
    updateCurrentPage();
    viewport()->update();
    if (changed) emit zoomChanged(zoom_);
}

void PageView::setZoomFactor(double zoom) { applyZoom(zoom, ZoomMode::Custom); }
void PageView::zoomIn(double factor) { applyZoom(zoom_ * factor, ZoomMode::Custom); }
void PageView::zoomOut(double factor) { applyZoom(zoom_ / factor, ZoomMode::Custom); }

void PageView::fitToWidth() {
    const double width = pageCount() > 0 ? doc_->paperSize.width() : 0;
    if (width <= 0) return applyZoom(zoom_, ZoomMode::FitToWidth);
    // When the scroll bar comes or goes, the view is resized and fitted again.
    const double perTwip = (viewport()->width() - 2 * kMargin) / width;
    applyZoom(perTwip * 1440.0 / logicalDpiX(), ZoomMode::FitToWidth);
}

void PageView::fitInView() {
    if (pageCount() == 0) return applyZoom(zoom_, ZoomMode::FitInView);
    const int page = std::max(1, current_);
    const QSizeF paper = doc_->paperSize;
    const double perTwip = std::min((viewport()->width() - 2 * kMargin) / paper.width(),
                                    (viewport()->height() - 2 * kMargin) / paper.height());
    applyZoom(perTwip * 1440.0 / logicalDpiX(), ZoomMode::FitInView);
    setCurrentPage(page);
}

void PageView::setCurrentPage(int page) {
    if (pageCount() == 0) return;
    page = std::clamp(page, 1, pageCount());
    // The page asked for is the current one even where the scroll bar cannot
    // bring its top to the top of the view (the last pages).
    if (page != current_) {
        current_ = page;
        emit currentPageChanged(current_);
    }
    verticalScrollBar()->setValue(int(std::lround(pageTop(page - 1) - kMargin)));
    updateCurrentPage();
}

void PageView::updateCurrentPage() {
    if (pageCount() == 0) return;
    const double viewHeight = viewport()->height();
    int best = current_;
    double bestSeen = -1;
    // Only the pages in view can fill it; the current page is weighed too,
    // so that it keeps its place against one that shows as much.
    const double scrolled = verticalScrollBar()->value();
    const auto [first, last] = pagesBetween(scrolled, scrolled + viewHeight);
    const auto weigh = [&](int p) {
        const QRectF r = pageRect(p);
        const double seen = std::max(0.0, std::min(r.bottom(), viewHeight) - std::max(r.top(), 0.0));
        // A page that shows as much as the current one does not take its place.
        if (seen > bestSeen + 0.5 || (std::abs(seen - bestSeen) <= 0.5 && p == current_)) {
            best = p;
            bestSeen = seen;
        }
    };
    if (current_ >= 1 && current_ < first) weigh(current_);
    for (int p = first; p <= last; ++p) weigh(p);
    if (current_ > last && current_ <= pageCount()) weigh(current_);
    if (best != current_) {
        current_ = best;
        emit currentPageChanged(current_);
    }
}

void PageView::scrollContentsBy(int, int) {
    ui::guarded(lcReport(), "PageView::scrollContentsBy", [&] {
        updateCurrentPage();
        viewport()->update();
    });
}

void PageView::resizeEvent(QResizeEvent* event) {
    ui::guarded(lcReport(), "PageView::resizeEvent", [&] {
        QAbstractScrollArea::resizeEvent(event);
        if (mode_ == ZoomMode::FitToWidth) fitToWidth();
        else if (mode_ == ZoomMode::FitInView) fitInView();
        else applyZoom(zoom_, mode_);
    });
}

void PageView::keyPressEvent(QKeyEvent* event) {
    ui::guarded(lcReport(), "PageView::keyPressEvent", [&] {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        switch (event->key()) {
        case Qt::Key_PageDown: setCurrentPage(current_ + 1); return;
        case Qt::Key_PageUp: setCurrentPage(current_ - 1); return;
        case Qt::Key_Home: setCurrentPage(1); return;
        case Qt::Key_End: setCurrentPage(pageCount()); return;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            if (ctrl) return zoomIn();
            break;
        case Qt::Key_Minus:
            if (ctrl) return zoomOut();
            break;
        default: break;
        }
        QAbstractScrollArea::keyPressEvent(event);
    });
}

void PageView::wheelEvent(QWheelEvent* event) {
    ui::guarded(lcReport(), "PageView::wheelEvent", [&] {
        if (event->modifiers() & Qt::ControlModifier) {
            const int steps = event->angleDelta().y();
            if (steps > 0) zoomIn();
            else if (steps < 0) zoomOut();
            event->accept();
            return;
        }
        QAbstractScrollArea::wheelEvent(event);
    });
}

void PageView::paintEvent(QPaintEvent*) {
    ui::guarded(lcReport(), "PageView::paintEvent", [&] {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), QColor(0x90, 0x90, 0x90));
        if (!doc_) return;
        const QRectF view = viewport()->rect();
        const double perTwip = pixelsPerTwip();
        const double scrolled = verticalScrollBar()->value();
        const auto [first, last] = pagesBetween(scrolled + view.top(), scrolled + view.bottom() + 1);
        for (int p = first; p <= last; ++p) {
            const QRectF r = pageRect(p);
            if (!r.intersects(view)) continue;
            painter.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50)); // the paper's shadow
            painter.save();
            painter.setClipRect(r);
            QtPagePainter pages(painter, perTwip, r.topLeft(), true);
            paintPage(*doc_, p - 1, pages);
            painter.restore();
        }
    }, ui::Tell::Never);
}

} // namespace velmora::report
