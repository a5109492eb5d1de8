#include "PreviewWindow.h"

#include "Output.h"
#include "Painter.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora::report {

// The pages one under the other, at screen size (15 twips a pixel), each page
// rendered once when it first comes into view.
class PageStrip : public QWidget {
public:
    static constexpr int kGap = 12;

    explicit PageStrip(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setLayoutDirection(Qt::LeftToRight);
    }

    void setDocument(const ReportDocument* doc) {
        doc_ = doc;
        cache_.clear();
        const QSize page = pageSize();
        const int n = doc_ ? doc_->pageCount() : 0;
        setFixedSize(page.width() + 2 * kGap, n * (page.height() + kGap) + kGap);
        update();
    }

    QSize pageSize() const {
        if (!doc_) return {};
        return QSize(ui::tw(doc_->paperSize.width()), ui::tw(doc_->paperSize.height()));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        if (!doc_) return;
        const QSize page = pageSize();
        const qreal ratio = devicePixelRatioF();
        for (int i = 0; i < doc_->pageCount(); ++i) {
            const QRect r(kGap, kGap + i * (page.height() + kGap), page.width(), page.height());
            if (!r.intersects(event->rect())) continue;
            auto it = cache_.find(i);
            if (it == cache_.end()) {
                QImage img = renderPageImage(*doc_, i, 96.0 * ratio);
                img.setDevicePixelRatio(ratio);
                it = cache_.insert(i, img);
            }
            p.drawImage(r, it.value());
            p.setPen(QColor(0x40, 0x40, 0x40));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

private:
    const ReportDocument* doc_ = nullptr;
    QHash<int, QImage> cache_;
};

PreviewWindow::PreviewWindow(ReportLayout& layout) : QWidget(nullptr, Qt::Window), layout_(layout) {
    setObjectName(layout.name());
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    auto* print = new QPushButton(QStringLiteral("طباعة"), this);
    print->setObjectName(QStringLiteral("PrintButton"));
    pages_ = new QLabel(this);
    pages_->setObjectName(QStringLiteral("PageCount"));
    bar->addWidget(print);
    bar->addWidget(pages_);
    bar->addStretch(1);
    column->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    strip_ = new PageStrip(scroll_);
    scroll_->setWidget(strip_);
    column->addWidget(scroll_, 1);
    connect(print, &QPushButton::clicked, this, [this] {
        // Nobody above the button can take a failure: it is told to the
        // user here and the preview stays open.
        try {
            printShown();
        } catch (const ReportError& e) {
            ShowMessage(QStringLiteral("تنبيه"), QStringLiteral("تعذرت طباعة التقرير:") + QStringLiteral("\r\n") + e.message(),
                        1, 1);
        }
    });
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showSnapshot(ReportDocument doc) {
    doc_ = std::move(doc);
    setWindowTitle(doc_.caption);
    strip_->setDocument(&doc_);
    pages_->setText(QStringLiteral("عدد الصفحات: %1").arg(doc_.pageCount()));
    resize(ui::tw(layout_.Width()), ui::tw(layout_.windowHeight()));
    scroll_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}

PrintOutcome PreviewWindow::printShown() { return printToDefaultPrinter(doc_); }

} // namespace velmora::report
