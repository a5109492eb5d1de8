#pragma once
// Output of report documents: PDF files, page images, printers, and the
// print session that sends a run of sheets to the printer together.
#include "Document.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace velmora::report {

class PdfPages;

struct PrintOutcome {
    bool printed = false;  // true: sent to a printer
    QString printerName;   // the printer it went to
    QString pdfPath;       // without a printer: the PDF written instead
    int sheets = 0;        // sheets printed in the session
    int pages = 0;         // their pages together
};

// Writes every page into a PDF file, replacing it only once the whole file is
// written (the pages go into a work file beside it, moved over it when
// complete); throws ReportError(Output), with the system's reason, when it
// cannot be written in full.
void writePdf(const ReportDocument& doc, const QString& path);
// One page as an image at `dpi` dots per inch, on white paper.
QImage renderPageImage(const ReportDocument& doc, int page, double dpi);
// Prints the pages on a printer already chosen: A4 in the document's
// orientation; the printer's page range and copies are kept. A page whose
// printed area reaches beyond the printer's printable area is scaled down
// about its centre into it (printableTransform). Throws ReportError(Output).
void printOn(const ReportDocument& doc, QPrinter& printer);
// The area of the paper (twips) a printer can print on.
QRectF printableTwips(const QPrinter& printer, const QSizeF& paperTwips);
// One sheet to the default printer, without a dialog: a PrintSession of one
// sheet, finished at once.
PrintOutcome printToDefaultPrinter(const ReportDocument& doc);
// ---- file names people can tell apart ----
// A name cleaned for a file: the characters a file name cannot hold
// (\ / : * ? " < > | and control characters) become spaces, the spaces are
// tidied, dots and spaces at the ends go; an empty result gives `fallback`.
// A name longer than `mostBytes` (UTF-8; 240 leaves room for " (n).pdf" in
// the file systems' 255) is cut at a word boundary and keeps the number it
// ends with: "... القرآن الكريم وتفسيره 1-1" loses words before "1-1".
QString cleanFileName(const QString& name, const QString& fallback, int mostBytes = 240);
// `base`.pdf in `folder`, or "base (2).pdf", "base (3).pdf" and so on: never
// an existing file.
QString freshPdfPath(const QString& folder, const QString& base);
// The folder the program's PDFs go to: the user's Documents folder (the
// session's fallback folder when one is set).
QString pdfFolder();
// The file a single sheet's PDF goes to: named after the sheet's title and
// class (ReportDocument::title), in `folder`, never an existing file.
QString fallbackPdfPath(const ReportDocument& doc, const QString& folder);
// The file of a batch's PDF: the batch's name and the date, never an
// existing file.
QString batchPdfPath(const QString& batchName, const QString& folder);

// A run of sheets printed together: a batch (named) or a single sheet (no
// name). The default printer is looked up once, at the first sheet.
// - With a printer: every sheet is printed on it at once, as its own job.
// - With no printer installed: every sheet's pages go into one PDF in the
//   user's Documents folder, written as they come into a work file there
//   (so a batch's memory stays flat however many sheets it holds); finish()
//   gives it its name and shows one message that names the file. A batch's
//   file is named after the batch and the date, a single sheet's after its
//   title and class; no file is overwritten. A file that cannot be written
//   fails the sheet being printed with ReportError(Output) marked wholeRun(),
//   and every later sheet of the session likewise; nothing is left behind.
//
//     report::PrintSession session(QStringLiteral("كشوف الأسماء"));
//     for (...) { prepare(layout); layout.PrintReport(session); }
//     session.finish();
//
// A session that is destroyed unfinished (an error ended the batch) finishes
// then, so the sheets already made are not lost; that finish never throws:
// a file it cannot write is told (through the message sink) and logged.
class PrintSession {
public:
    // Finds the printer to print on: null when none is installed.
    using PrinterLookup = std::function<std::unique_ptr<QPrinter>()>;
    // Tells the user about the file written, or that it could not be (title, text).
    using MessageSink = std::function<void(const QString&, const QString&)>;

    explicit PrintSession(const QString& batchName = QString());
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // Prints one sheet; throws ReportError(Output) when the printer refuses it
    // or its PDF cannot be written.
    void print(const ReportDocument& doc);
    // Ends the session (once; later calls give the same outcome). Throws
    // ReportError(Output) when the PDF cannot be written.
    PrintOutcome finish();

    const QString& batchName() const { return batchName_; }
    bool isBatch() const { return !batchName_.isEmpty(); }
    int sheets() const { return outcome_.sheets; }
    bool finished() const { return finished_; }

    // Seams for the whole program (tests): empty restores the default — the
    // system's default printer, ShowMessage, the Documents folder.
    static void setPrinterLookup(PrinterLookup lookup);
    static void setMessageSink(MessageSink sink);
    static void setFallbackFolder(const QString& folder);

private:
    void lookUp();
    QString batchName_;
    bool lookedUp_ = false;
    bool finished_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PdfPages> pdf_;
    QString firstTitle_;     // the first sheet's title: a single sheet's file name
    QString firstName_;      // ... and its layout, should it have no title
    PrintOutcome outcome_;
    bool failed_ = false;    // the PDF could not be written: why, and the error number
    QString failedMessage_;
    int failedError_ = 0;
};

} // namespace velmora::report
