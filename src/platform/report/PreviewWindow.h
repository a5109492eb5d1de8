#pragma once
// The modeless preview window of a layout: the pages of the snapshot taken
// when the layout was shown (PageView: drawn by the same painter that prints
// them), fitted to the window's width at first, with zoom, page navigation,
// the page box and count, the zoom percentage, and a print button that opens
// the print dialog (printer, copies, page range, print to a PDF file offered
// under the sheet's own name in Documents). The page box and the percentage
// follow every change of page and zoom, however it was made. The toolbar's
// texts and the print dialog are in Arabic (Qt's translations, and ours
// where Qt has none).
//
// Memory: nothing is recorded; a page is drawn from the snapshot when it
// comes into view. Closing the window deletes it and everything it holds.
// ReportLayout::preview() is null again after that.
#include "Document.h"
#include "Output.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrintDialog;
class QPrinter;
class QSpinBox;

namespace velmora::report {

class PageView;

// Loads Qt's own Arabic translations (qtbase_ar) into the application, once,
// and ours over them for the texts Qt's have not (or have badly), so that
// Qt's dialogs and the preview's toolbar read Arabic. True when Qt's are
// loaded.
bool loadQtTranslations();

// The print dialog as the preview shows it: pages 1..pageCount, page range,
// copies, printing to a file offered as `offeredFile`; it keeps itself at
// least as large as its contents ask when its options are opened. It offers
// the printers the print system names (printSystem()). It never speaks for
// the program: a file chosen that cannot be written is refused in the
// program's own message (why, and the path), before Qt's dialog would refuse
// it in its own words; a file that exists is replaced only when the user
// says so. Paths in it read left to right.
std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter& printer, int pageCount, const QString& offeredFile,
                                              QWidget* parent);

// What the user chose to print on: a PDF file, or a printer with its job
// options; the pages, and how many copies.
struct PrintChoice {
    QString file;         // print into this PDF file, or ...
    QString printer;      // ... on this printer
    PagesToPrint pages;   // the pages; copies of a file are made in it
    JobOptions options;   // a printer's job options (copies, sides, order, ...)
};
// The choice a print dialog left in its printer's settings.
PrintChoice printChoiceOf(const QPrinter& printer);

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the print dialog for a document of pageCount pages, offering
    // `offeredFile` to print into; true when the user chose to print, and
    // `choice` what. Empty: Qt's print dialog (makePrintDialog).
    using PrintDialogRunner =
        std::function<bool(PrintChoice& choice, int pageCount, const QString& offeredFile, QWidget* parent)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);

    PreviewWindow();
    ~PreviewWindow() override;
    // Shows the snapshot (replacing any earlier one) in a window `widthTwips`
    // wide (as far as the screen allows), as high as the screen's available
    // area, inside that area; a window shown before takes that size again
    // and comes to the front, from minimised or hidden too. Its caption is
    // the sheet's title.
    void showSnapshot(ReportDocument doc, double widthTwips);
    const ReportDocument& document() const { return doc_; }
    PageView* view() const { return view_; }
    int currentPage() const;
    // The PDF file the print dialog offers: the sheet's title and class, in
    // Documents (or a folder that can be written, writableOfferFolder),
    // never an existing file.
    QString offeredPdfPath() const;
    // The print button: the print dialog, then the snapshot into the PDF
    // file chosen (writePdf) or on the printer chosen (a PrintSession of its
    // own, which tells what became of the job). False when the dialog was
    // cancelled. Throws ReportError(Output).
    bool printWithDialog();

private:
    void updateControls();
    QAction* addTool(const QString& name, const char* text, const char* icon);

    ReportDocument doc_;
    PageView* view_ = nullptr;
    QSpinBox* pageNumber_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QLabel* zoom_ = nullptr;
};

} // namespace velmora::report
