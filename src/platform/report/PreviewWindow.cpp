#include "PreviewWindow.h"

#include "Output.h"
#include "Painter.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora::report {

namespace {

PreviewWindow::PrintDialogRunner& dialogRunner() {
    static PreviewWindow::PrintDialogRunner runner;
    return runner;
}

bool runQtPrintDialog(QPrinter& printer, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

// Qt's own texts of its print preview dialog, in the language loaded.
QString qtText(const char* text) { return QCoreApplication::translate("QPrintPreviewDialog", text); }

QPageLayout::Orientation pageOrientation(int orientation) {
    return orientation == LandscapeCode ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

bool loadQtTranslations() {
    static bool loaded = [] {
        if (!QCoreApplication::instance()) return false;
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QLocale(QLocale::Arabic, QLocale::SaudiArabia), QStringLiteral("qtbase"),
                              QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return false;
        }
        QCoreApplication::installTranslator(translator);
        return true;
    }();
    return loaded;
}

void PreviewWindow::setPrintDialogRunner(PrintDialogRunner runner) { dialogRunner() = std::move(runner); }

QAction* PreviewWindow::addTool(const QString& name, const char* text, const char* icon) {
    auto* action = new QAction(qtText(text), this);
    action->setObjectName(name);
    const QString path = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png")
                             .arg(QLatin1String(icon));
    if (QFile::exists(path)) action->setIcon(QIcon(path));
    return action;
}

PreviewWindow::PreviewWindow() : QWidget(nullptr, Qt::Window) {
    loadQtTranslations();
    // Closing the window gives back everything it holds.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setLayoutDirection(Qt::RightToLeft);

    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("PreviewPages"));
    view_->setViewMode(QPrintPreviewWidget::SinglePageView);
    view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintPreview);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updateControls);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewTools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));

    QAction* print = addTool(QStringLiteral("PrintAction"), "Print", "print");
    QAction* fitWidth = addTool(QStringLiteral("FitWidthAction"), "Fit width", "fit-width");
    QAction* fitPage = addTool(QStringLiteral("FitPageAction"), "Fit page", "fit-page");
    QAction* zoomIn = addTool(QStringLiteral("ZoomInAction"), "Zoom in", "zoom-in");
    QAction* zoomOut = addTool(QStringLiteral("ZoomOutAction"), "Zoom out", "zoom-out");
    // Read right to left, the next page lies to the left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QAction* first = addTool(QStringLiteral("FirstPageAction"), "First page", rtl ? "go-last" : "go-first");
    QAction* previous = addTool(QStringLiteral("PreviousPageAction"), "Previous page", rtl ? "go-next" : "go-previous");
    QAction* next = addTool(QStringLiteral("NextPageAction"), "Next page", rtl ? "go-previous" : "go-next");
    QAction* last = addTool(QStringLiteral("LastPageAction"), "Last page", rtl ? "go-first" : "go-last");

    pageNumber_ = new QSpinBox(this);
    pageNumber_->setObjectName(QStringLiteral("PageNumber"));
    pageNumber_->setMinimum(1);
    pageNumber_->setAlignment(Qt::AlignCenter);
    pageCount_ = new QLabel(this);
    pageCount_->setObjectName(QStringLiteral("PageCount"));
    zoom_ = new QLabel(this);
    zoom_->setObjectName(QStringLiteral("ZoomFactor"));
    zoom_->setMinimumWidth(50);
    zoom_->setAlignment(Qt::AlignCenter);

    bar->addAction(print);
    bar->addSeparator();
    bar->addAction(fitWidth);
    bar->addAction(fitPage);
    bar->addAction(zoomIn);
    bar->addWidget(zoom_);
    bar->addAction(zoomOut);
    bar->addSeparator();
    bar->addAction(first);
    bar->addAction(previous);
    bar->addWidget(pageNumber_);
    bar->addWidget(pageCount_);
    bar->addAction(next);
    bar->addAction(last);
    // The page buttons carry only their pictures (their names show on hover).
    for (QAction* a : {first, previous, next, last})
        if (!a->icon().isNull())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(view_, 1);

    connect(fitWidth, &QAction::triggered, view_, &QPrintPreviewWidget::fitToWidth);
    connect(fitPage, &QAction::triggered, view_, &QPrintPreviewWidget::fitInView);
    connect(zoomIn, &QAction::triggered, view_, [this] { view_->zoomIn(1.25); });
    connect(zoomOut, &QAction::triggered, view_, [this] { view_->zoomOut(1.25); });
    connect(first, &QAction::triggered, view_, [this] { view_->setCurrentPage(1); });
    connect(previous, &QAction::triggered, view_, [this] { view_->setCurrentPage(view_->currentPage() - 1); });
    connect(next, &QAction::triggered, view_, [this] { view_->setCurrentPage(view_->currentPage() + 1); });
    connect(last, &QAction::triggered, view_, [this] { view_->setCurrentPage(view_->pageCount()); });
    connect(pageNumber_, &QSpinBox::valueChanged, view_, [this](int page) {
        if (page != view_->currentPage()) view_->setCurrentPage(page);
    });
    connect(print, &QAction::triggered, this, [this] {
        // Nobody above the button can take a failure: it is told to the
        // user here and the preview stays open.
        try {
            printWithDialog();
        } catch (const ReportError& e) {
            ShowMessage(QStringLiteral("تنبيه"),
                        QStringLiteral("تعذرت طباعة التقرير:") + QStringLiteral("\r\n") + e.message(), 1, 1);
        }
    });
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::paintPreview(QPrinter* printer) {
    if (doc_.pageCount() == 0) return;
    try {
        printOn(doc_, *printer);
    } catch (const ReportError&) {
        // The preview's own recording device does not refuse pages; should
        // it, the preview stays empty rather than failing.
    }
}

void PreviewWindow::updateControls() {
    const int pages = view_->pageCount();
    pageNumber_->setMaximum(std::max(1, pages));
    pageNumber_->setValue(std::max(1, view_->currentPage()));
    pageCount_->setText(QStringLiteral(" من %1 ").arg(pages));
    // A zoom factor of 1 shows the paper at its real size on the screen.
    zoom_->setText(QStringLiteral("%1%").arg(qRound(view_->zoomFactor() * 100)));
}

int PreviewWindow::currentPage() const { return view_->currentPage(); }

void PreviewWindow::showSnapshot(ReportDocument doc, double widthTwips) {
    doc_ = std::move(doc);
    setObjectName(doc_.name);
    setWindowTitle(doc_.caption);
    printer_->setFullPage(true);
    printer_->setPageOrientation(pageOrientation(doc_.orientation));
    printer_->setDocName(doc_.name);

    // Inside the screen's available area: the layout's width as far as it
    // allows, its whole height, room left for the window's frame.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!isVisible() && screen) {
        const QRect area = screen->availableGeometry();
        constexpr int kFrame = 8, kTitle = 32;
        const int w = std::min(ui::tw(widthTwips), area.width() - 2 * kFrame);
        const int h = area.height() - kTitle - kFrame;
        setGeometry(area.left() + (area.width() - w) / 2, area.top() + kTitle, w, h);
    }
    view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    view_->updatePreview();
    view_->setCurrentPage(1);
    show();
    raise();
    activateWindow();
    updateControls();
}

bool PreviewWindow::printWithDialog() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageOrientation(pageOrientation(doc_.orientation));
    printer.setDocName(doc_.name);
    printer.setFromTo(0, 0);
    const PrintDialogRunner& runner = dialogRunner();
    const bool accepted = runner ? runner(printer, doc_.pageCount(), this)
                                 : runQtPrintDialog(printer, doc_.pageCount(), this);
    if (!accepted) return false;
    printOn(doc_, printer);
    return true;
}

} // namespace velmora::report
