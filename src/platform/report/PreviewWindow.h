#pragma once
// The modeless preview window of a layout, built on Qt's print preview: the
// pages of the snapshot taken when the layout was shown, fitted to the
// window's width at first, with zoom, page navigation, the page count and a
// print button that opens the print dialog (printer, copies, page range,
// print to a PDF file). The toolbar's texts and the print dialog are Qt's
// own, in Arabic through Qt's translations.
//
// Memory: the pages are recorded as drawing commands (not images) and drawn
// when they come into view; closing the window deletes it and everything it
// holds. ReportLayout::preview() is null again after that.
#include "Document.h"

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;

namespace velmora::report {

// Loads Qt's own Arabic translations (qtbase_ar) into the application, once,
// so that Qt's dialogs and the preview's toolbar read Arabic. True when they
// are loaded.
bool loadQtTranslations();

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the print dialog for `printer` with pages 1..pageCount; true when
    // the user chose to print. Empty: Qt's print dialog.
    using PrintDialogRunner = std::function<bool(QPrinter& printer, int pageCount, QWidget* parent)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);

    PreviewWindow();
    ~PreviewWindow() override;
    // Shows the snapshot (replacing any earlier one) in a window `widthTwips`
    // wide (as far as the screen allows), as high as the screen's available
    // area, inside that area.
    void showSnapshot(ReportDocument doc, double widthTwips);
    const ReportDocument& document() const { return doc_; }
    QPrintPreviewWidget* view() const { return view_; }
    int currentPage() const;
    // The print button: the print dialog, then the snapshot on the printer
    // chosen. False when the dialog was cancelled. Throws ReportError(Output).
    bool printWithDialog();

private:
    void paintPreview(QPrinter* printer);
    void updateControls();
    QAction* addTool(const QString& name, const char* text, const char* icon);

    ReportDocument doc_;
    std::unique_ptr<QPrinter> printer_; // the printer the preview is drawn for
    QPrintPreviewWidget* view_ = nullptr;
    QSpinBox* pageNumber_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QLabel* zoom_ = nullptr;
};

} // namespace velmora::report
