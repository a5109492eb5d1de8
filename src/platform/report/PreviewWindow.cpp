#include "PreviewWindow.h"
#include "platform/Seams.h"

#include "Output.h"
#include "PageView.h"
#include "Painter.h"

#include "platform/BidiText.h"
#include "platform/WriteFailure.h"
#include "platform/log/Log.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace velmora::report {

namespace {

PreviewWindow::PrintDialogRunner& dialogRunner() {
    static seams::Seam<PreviewWindow::PrintDialogRunner> seam("report: print dialog runner");
    return seam.get();
}

// The texts of Qt's print dialog that Qt's Arabic translation lacks, and
// the one it renders badly: its "Cancel" ("ألغِ") reads as a word cut off.
// Searched before Qt's own translation.
class ArabicQtTexts : public QTranslator {
public:
    ArabicQtTexts() {
        const auto add = [this](const char* context, const char* source, const char* arabic) {
            texts_.insert(QString::fromLatin1(context) + QLatin1Char('|') + QString::fromLatin1(source),
                          QString::fromUtf8(arabic));
        };
        add("QPlatformTheme", "Cancel", "إلغاء");
        add("QPrintSettingsOutput", "Pages", "الصّفحات");
        add("QPrintSettingsOutput",
            "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
            "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
            "اكتب الصّفحات أو مجالاتها مفصولة بفواصل، والمجال رقمان بينهما شرطة. مثال: 3,5-7,9 يطبع الصّفحات 3 "
            "و5 و6 و7 و9.");
        add("QPrintSettingsOutput", "Double Sided Printing", "الطّباعة على الوجهين");
        add("QPrintSettingsOutput", "Off", "لا");
        add("QPrintSettingsOutput", "Long side binding", "التّجليد من الجهة الطّويلة");
        add("QPrintSettingsOutput", "Short side binding", "التّجليد من الجهة القصيرة");
        add("QPrintPropertiesWidget", "Advanced", "متقدّم");
        add("QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
            "بعض الخيارات يتعارض بعضها مع بعض، فضلًا صحّحها.");
        add("QPrintDialog", "Invalid Pages Definition", "تحديد الصّفحات غير صحيح");
        add("QPrintDialog",
            "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define "
            "ranges and make sure ranges do not intersect with each other.",
            "الصّفحات %1 مكتوبة على غير الصّيغة: افصل الصّفحات والمجالات بفاصلة ',' واكتب المجال بشرطة '-'، "
            "ولا تجعل مجالين يتداخلان.");
        add("QPrintDialog", "Duplex Settings Conflicts", "تعارض في إعداد الطّباعة على الوجهين");
        add("QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
            "إعداد الطّباعة على الوجهين متعارض. أتريد تصحيحه؟");
        add("QPrintDialog", "Advanced Option Conflicts", "تعارض في الخيارات المتقدّمة");
        add("QPrintDialog", "There are conflicts in some advanced options. Do you want to fix them?",
            "بعض الخيارات المتقدّمة متعارضة. أتريد تصحيحها؟");
        add("QCupsJobWidget", "Banner Pages", "الصّفحات الفاصلة");
        add("QAbstractFileIconProvider", "Folder", "مجلّد");
        add("QAbstractFileIconProvider", "Drive", "قرص");
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        return ui::guardedOr(QString(), lcReport(), "ArabicQtTexts::translate", [&]() -> QString {
            if (!context || !source) return {};
            return texts_.value(QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source));
        }, ui::Tell::Never);
    }

private:
    QHash<QString, QString> texts_;
};

// Keeps a dialog, and the dialogs it opens (the printer's properties), at
// least as large as their contents ask, as far as the screen allows: Qt's
// print dialog grows its height when its options open, but not its width,
// and cuts its contents.
class SizeKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcReport(), "SizeKeeper::eventFilter", [&]() -> bool {
            if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow()) child->installEventFilter(this);
            }
            if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
                QPointer<QWidget> dialog = qobject_cast<QWidget*>(watched);
                QTimer::singleShot(0, this, ui::guard(lcReport(), "SizeKeeper: a dialog's size", [dialog] {
                    if (!dialog) return;
                    QSize want = dialog->size().expandedTo(dialog->sizeHint());
                    if (const QScreen* screen = dialog->screen())
                        want = want.boundedTo(screen->availableGeometry().size());
                    if (want != dialog->size()) dialog->resize(want);
                }));
            }
            return false;
        });
    }
};

// Qt's own texts of its print preview dialog, in the language loaded.
QString qtText(const char* text) { return QCoreApplication::translate("QPrintPreviewDialog", text); }

QPageLayout::Orientation pageOrientation(int orientation) {
    return orientation == LandscapeCode ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

bool loadQtTranslations() {
    static const bool loaded = [] {
        if (!QCoreApplication::instance()) return false;
        auto* translator = new QTranslator(QCoreApplication::instance());
        bool qt = translator->load(QLocale(QLocale::Arabic, QLocale::SaudiArabia), QStringLiteral("qtbase"),
                                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (qt) QCoreApplication::installTranslator(translator);
        else delete translator;
        // Installed last, searched first.
        auto* ours = new ArabicQtTexts;
        ours->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(ours);
        return qt;
    }();
    return loaded;
}

namespace {

// Why a file chosen in the print dialog cannot be printed into, in the
// program's words (the path, and why), or empty when it can: the folder
// must take a new file (the PDF is written beside the name and then takes
// it), and the name must be no folder's.
QString refusedFile(const QString& path) {
    const QString lead = QStringLiteral("لا يمكن الطباعة إلى الملف");
    const QString choose = QStringLiteral("\r\n") + QStringLiteral("اختر ملفًا في مجلد آخر.");
    if (path.trimmed().isEmpty()) return QStringLiteral("اكتب اسم الملف الذي تُطبع إليه الأوراق.");
    const QFileInfo file(path);
    if (file.isDir())
        return lead + QLatin1Char(' ') + isolatedPath(QDir::toNativeSeparators(path)) + QStringLiteral("\r\n") +
               QStringLiteral("هذا الاسم لمجلد، لا لملف") + choose;
    if (const int e = files::checkFolder(file.absolutePath()))
        return files::notWrittenText(lead, path, e) + choose;
    return QString();
}

// Qt's print dialog asks the program before it checks its fields: the file
// chosen is checked here first and refused in the program's own message.
// Qt's own check of the file (which refuses in its words, and creates the
// file to see whether it can) is then passed over; its other checks stand.
void checkOwnFieldsFirst(QPrintDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !file) return;
    QObject::disconnect(buttons, SIGNAL(accepted()), dialog, SLOT(_q_checkFields()));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog,
                     ui::guard(lcReport(), "print dialog: checking the chosen file", [dialog, file] {
        if (file->isEnabled()) {
            QString path = file->text();
            if (QDir::isRelativePath(path)) path = QDir::home().filePath(path);
            if (const QString refused = refusedFile(path); !refused.isEmpty()) {
                ShowMessage(QStringLiteral("تنبيه"), refused, 1, 1);
                return;
            }
            if (QFileInfo::exists(path)) {
                ShowMessage(QStringLiteral("تنبيه"),
                            QStringLiteral("الملف ") + isolatedPath(QDir::toNativeSeparators(path)) +
                                QStringLiteral(" موجود.") + QStringLiteral("\r\n") + QStringLiteral("هل تريد أن تحل الأوراق محله؟"),
                            5, 0, ui::Focus::Safe);
                if (!ui::MsgAnswerYes) return;
            }
        }
        // Qt's remaining checks, without its check of the file.
        const bool enabled = file->isEnabled();
        file->setEnabled(false);
        const bool checked = QMetaObject::invokeMethod(dialog, "_q_checkFields", Qt::DirectConnection);
        file->setEnabled(enabled);
        // A Qt without that check: the dialog is accepted as it stands.
        if (!checked) dialog->accept();
    }));
}

// The dialog offers only the printers the print system names, so that it
// and the print that follows speak of the same printers. Done when the
// dialog is first shown, once Qt has added its "print to a file" entry.
void offerPrintersOfThePrintSystem(QPrintDialog* dialog) {
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    if (!printers) return;
    const QStringList known = QPrinterInfo::availablePrinterNames();
    const QStringList offered = printSystem()->printers();
    const auto isPrinter = [&](int i) { return known.contains(printers->itemText(i)); };
    const auto dropped = [&](int i) { return isPrinter(i) && !offered.contains(printers->itemText(i)); };
    // The entry shown is one that stays: the first printer kept, else the
    // file (the last entry).
    if (printers->currentIndex() >= 0 && dropped(printers->currentIndex())) {
        int keep = printers->count() - 1;
        for (int i = 0; i < printers->count(); ++i)
            if (isPrinter(i) && !dropped(i)) {
                keep = i;
                break;
            }
        printers->setCurrentIndex(keep);
    }
    for (int i = printers->count() - 1; i >= 0; --i)
        if (dropped(i)) printers->removeItem(i);
    // No printer left: no separator before the file either.
    bool anyPrinter = false;
    for (int i = 0; i < printers->count(); ++i) anyPrinter = anyPrinter || isPrinter(i);
    if (!anyPrinter && printers->count() > 1 && printers->itemText(0).isEmpty()) printers->removeItem(0);
}

class PrinterListKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcReport(), "PrinterListKeeper::eventFilter", [&]() -> bool {
            if (event->type() == QEvent::Show && !done_) {
                done_ = true;
                if (auto* dialog = qobject_cast<QPrintDialog*>(watched)) offerPrintersOfThePrintSystem(dialog);
            }
            return false;
        });
    }

private:
    bool done_ = false;
};

} // namespace

std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter& printer, int pageCount, const QString& offeredFile,
                                              QWidget* parent) {
    loadQtTranslations();
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setMinMax(1, std::max(1, pageCount));
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                       QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog->installEventFilter(new PrinterListKeeper(dialog.get()));
    if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
        // A path reads left to right, its Arabic name inside it right to
        // left, from the field's left edge.
        file->setLayoutDirection(Qt::LeftToRight);
        file->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Printing to a file offers the sheet's own name in a folder that
        // can be written, not the layout's name in the home folder; the
        // printer chosen stays the default. The box is wide enough to show
        // the whole of it.
        if (!offeredFile.isEmpty()) {
            file->setText(QDir::toNativeSeparators(offeredFile));
            file->setMinimumWidth(std::min(file->fontMetrics().horizontalAdvance(file->text()) + 16, 560));
            file->setCursorPosition(0);
        }
    }
    checkOwnFieldsFirst(dialog.get());
    dialog->installEventFilter(new SizeKeeper(dialog.get()));
    return dialog;
}

PrintChoice printChoiceOf(const QPrinter& printer) {
    PrintChoice choice;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        choice.pages.from = printer.fromPage();
        choice.pages.to = printer.toPage();
    }
    const int copies = std::max(1, printer.copyCount());
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A file holds each copy in turn.
        choice.file = printer.outputFileName();
        choice.pages.copies = copies;
        return choice;
    }
    // A printer makes its copies itself, and takes what the dialog set as
    // job options. The sheets are A4, each page in its own orientation.
    choice.printer = printer.printerName();
    const auto add = [&choice](const QByteArray& name, const QByteArray& value) {
        choice.options.append(qMakePair(name, value));
    };
    add("media", "A4");
    if (copies > 1) {
        add("copies", QByteArray::number(copies));
        if (printer.collateCopies()) add("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: add("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide: add("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: add("sides", "two-sided-short-edge"); break;
    }
    if (printer.colorMode() == QPrinter::GrayScale) add("print-color-mode", "monochrome");
    if (printer.pageOrder() == QPrinter::LastPageFirst) add("outputorder", "reverse");
    // The options of the printer's own properties (pages per sheet, banners,
    // a page set, ...), as name and value, one after the other; Qt keeps
    // them under its print engine's CUPS options key.
    constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList set = printer.printEngine()->property(CupsOptionsKey).toStringList();
    for (int i = 0; i + 1 < set.size(); i += 2) add(set[i].toUtf8(), set[i + 1].toUtf8());
    return choice;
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

    view_ = new PageView(this);
    view_->setObjectName(QStringLiteral("PreviewPages"));
    // The page box and the percentage follow the pages however they move.
    connect(view_, &PageView::currentPageChanged, this,
            ui::guard(lcReport(), "PreviewWindow::updateControls", this, &PreviewWindow::updateControls));
    connect(view_, &PageView::zoomChanged, this,
            ui::guard(lcReport(), "PreviewWindow::updateControls", this, &PreviewWindow::updateControls));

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

    connect(fitWidth, &QAction::triggered, view_,
            ui::guard(lcReport(), "PageView::fitToWidth", view_, &PageView::fitToWidth));
    connect(fitPage, &QAction::triggered, view_,
            ui::guard(lcReport(), "PageView::fitInView", view_, &PageView::fitInView));
    connect(zoomIn, &QAction::triggered, view_,
            ui::guard(lcReport(), "PreviewWindow: zoomIn triggered", [this] { view_->zoomIn(1.25); }));
    connect(zoomOut, &QAction::triggered, view_,
            ui::guard(lcReport(), "PreviewWindow: zoomOut triggered", [this] { view_->zoomOut(1.25); }));
    connect(first, &QAction::triggered, view_,
            ui::guard(lcReport(), "PreviewWindow: first triggered", [this] { view_->setCurrentPage(1); }));
    connect(previous, &QAction::triggered, view_,
            ui::guard(lcReport(), "PreviewWindow: previous triggered",
                      [this] { view_->setCurrentPage(view_->currentPage() - 1); }));
    connect(next, &QAction::triggered, view_,
            ui::guard(lcReport(), "PreviewWindow: next triggered",
                      [this] { view_->setCurrentPage(view_->currentPage() + 1); }));
    connect(last, &QAction::triggered, view_,
            ui::guard(lcReport(), "PreviewWindow: last triggered",
                      [this] { view_->setCurrentPage(view_->pageCount()); }));
    connect(pageNumber_, &QSpinBox::valueChanged, view_,
            ui::guard(lcReport(), "PreviewWindow: page number", [this](int page) {
        if (page != view_->currentPage()) view_->setCurrentPage(page);
    }));
    connect(print, &QAction::triggered, this, ui::guard(lcReport(), "PreviewWindow: print triggered", [this] {
        // Nobody above the button can take a failure: it is told to the
        // user here and the preview stays open.
        try {
            printWithDialog();
        } catch (...) {
            const QString reason = log::currentReason();
            log::failure(lcReport(), QStringLiteral("printing the preview of %1").arg(doc_.name),
                         log::currentLogReason());
            ShowMessage(QStringLiteral("تنبيه"), QStringLiteral("تعذرت طباعة التقرير:") + QStringLiteral("\r\n") + reason,
                        1, 1);
        }
    }));
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::updateControls() {
    const int pages = view_->pageCount();
    pageNumber_->setMaximum(std::max(1, pages));
    const int page = std::max(1, view_->currentPage());
    if (pageNumber_->value() != page) pageNumber_->setValue(page);
    pageCount_->setText(QStringLiteral(" من %1 ").arg(pages));
    // A zoom factor of 1 shows the paper at its real size on the screen.
    zoom_->setText(QStringLiteral("%1%").arg(qRound(view_->zoomFactor() * 100)));
}

int PreviewWindow::currentPage() const { return view_->currentPage(); }

void PreviewWindow::showSnapshot(ReportDocument doc, double widthTwips) {
    doc_ = std::move(doc);
    setObjectName(doc_.name);
    // The sheet's own name; the window system puts the program's after it.
    setWindowTitle(doc_.title.isEmpty() ? doc_.caption : doc_.title);

    // Every showing takes the size its sheet asks for, a window shown before
    // (for a sheet of the other orientation, or moved aside) included:
    // inside the screen's available area, the layout's width as far as it
    // allows, its whole height, room left for the window's frame.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        constexpr int kFrame = 8, kTitle = 32;
        const int w = std::min(ui::tw(widthTwips), area.width() - 2 * kFrame);
        const int h = area.height() - kTitle - kFrame;
        setGeometry(area.left() + (area.width() - w) / 2, area.top() + kTitle, w, h);
    }
    view_->setDocument(&doc_);
    // A minimised window comes back, and one the window system took off the
    // screen is put back on it; then in front of the others.
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (isVisible() && windowHandle() && !windowHandle()->isExposed()) hide();
    show();
    raise();
    activateWindow();
    view_->fitToWidth();
    view_->setCurrentPage(1);
    updateControls();
}

QString PreviewWindow::offeredPdfPath() const { return fallbackPdfPath(doc_, writableOfferFolder()); }

bool PreviewWindow::printWithDialog() {
    PrintChoice choice;
    const PrintDialogRunner& runner = dialogRunner();
    bool accepted = false;
    if (runner) {
        accepted = runner(choice, doc_.pageCount(), offeredPdfPath(), this);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageOrientation(pageOrientation(doc_.orientation));
        printer.setDocName(documentName(doc_));
        printer.setFromTo(0, 0);
        accepted = makePrintDialog(printer, doc_.pageCount(), offeredPdfPath(), this)->exec() == QDialog::Accepted;
        if (accepted) choice = printChoiceOf(printer);
    }
    if (!accepted || (choice.printer.isEmpty() && choice.file.isEmpty())) return false;
    if (choice.printer.isEmpty()) {
        writePdf(doc_, choice.file, choice.pages);
        return true;
    }
    // The printer's job, checked: one session of this sheet alone.
    PrintSession session;
    session.setPrinter(choice.printer, choice.options);
    session.print(doc_, {choice.pages.from, choice.pages.to, 1});
    session.finish();
    return true;
}

} // namespace velmora::report
