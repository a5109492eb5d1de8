#pragma once
// Output of report documents: PDF files, page images, printers, and the
// print session that sends a run of sheets to the printer together.
#include "Document.h"
#include "PrintSystem.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace velmora::report {

class PdfPages;

struct PrintOutcome {
    bool printed = false;  // true: the print system took the job
    bool waiting = false;  // ... and it waits: the printer is stopped or holds new jobs
    QString printerName;   // the printer it went to, or that refused it
    QString pdfPath;       // the PDF written instead: no printer, or the job not taken
    QString notPrinted;    // why the sheets went into that PDF rather than to a printer
    int sheets = 0;        // sheets printed in the session
    int pages = 0;         // their pages together
};

// Which pages of a document go out, and how often: `from` to `to` (from 1;
// 0: from the first, to the last), the range `copies` times over.
struct PagesToPrint {
    int from = 0;
    int to = 0;
    int copies = 1;
};

// Writes the pages into a PDF file titled with the sheet's name
// (documentName), replacing the file only once the whole PDF is written: the
// pages go into a hidden work file beside it, which is checked (every write,
// the flush to the disk, the close, its size) and then takes the file's name.
// Throws ReportError(Output), with the system's reason, when it cannot be
// written in full; nothing is left then.
void writePdf(const ReportDocument& doc, const QString& path, const PagesToPrint& pages = {});
// One page as an image at `dpi` dots per inch, on white paper.
QImage renderPageImage(const ReportDocument& doc, int page, double dpi);
// The area of the paper (twips) a printer can print on.
QRectF printableTwips(const QPrinter& printer, const QSizeF& paperTwips);
// One sheet to the default printer, without a dialog: a PrintSession of one
// sheet, finished at once.
PrintOutcome printToDefaultPrinter(const ReportDocument& doc);
// The name a sheet goes by on its outputs (the PDF's title, the print job's
// name): its title and class ("كشف عام - الشعبة 1 - الرياضيات 1-1"); an
// untitled sheet, the name its file would take.
QString documentName(const ReportDocument& doc);
// A batch's: its name and the date, as its PDF's.
QString batchDocumentName(const QString& batchName);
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
// A folder the print dialog can offer a file in: the PDFs' folder (made when
// missing), else the home folder, else the system's temporary folder,
// whichever files can be made in first.
QString writableOfferFolder();
// The file a single sheet's PDF goes to: named after the sheet's title and
// class (ReportDocument::title), in `folder`, never an existing file.
QString fallbackPdfPath(const ReportDocument& doc, const QString& folder);
// The file of a batch's PDF: the batch's name and the date, never an
// existing file.
QString batchPdfPath(const QString& batchName, const QString& folder);

// A run of sheets printed together: a batch (named) or a single sheet (no
// name). The default printer is asked of the print system once, at the
// first sheet (printSystem()), unless a printer was chosen (setPrinter).
// - With a printer: the sheets' pages go into one PDF work file (in the
//   user's Documents folder, or the system's temporary folder when that
//   cannot be written), drawn inside the printer's printable area; finish()
//   hands it to the print system as one job, named after the sheet or the
//   batch, and reads the answer. A job taken leaves nothing behind; one the
//   printer holds (stopped, or holding new jobs) is told. A job refused, or
//   a print service that stopped answering, keeps the sheets as a PDF beside
//   the work file: one message tells why (the print system's reason) and
//   where the file is, and one line is logged.
// - With no printer, no default printer chosen, or the print service not
//   running: every sheet's pages go into one PDF in the user's Documents
//   folder; finish() gives it its name and shows one message that says why
//   and names the file (a print service that does not run is a failure:
//   logged too).
// Either way the pages stream into the work file as they come, so a
// batch's memory stays flat however many sheets it holds. A batch's file
// and job are named after the batch and the date, a single sheet's after
// its title and class; no file is overwritten. A work file that cannot be
// written fails the sheet being printed with ReportError(Output) marked
// wholeRun(), and every later sheet of the session likewise; nothing is
// left behind.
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
    // Tells the user what became of the sheets (title, text).
    using MessageSink = std::function<void(const QString&, const QString&)>;

    explicit PrintSession(const QString& batchName = QString());
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // Prints on `printer` (a name the print system knows), with the job
    // options chosen for it, instead of the default printer. Before the
    // first sheet.
    void setPrinter(const QString& printer, const JobOptions& options);
    // Prints one sheet (the pages asked for); throws ReportError(Output) when
    // its pages cannot be written.
    void print(const ReportDocument& doc, const PagesToPrint& pages = {});
    // Ends the session (once; later calls give the same outcome): the job
    // handed over, or the PDF named. Throws ReportError(Output) when the PDF
    // cannot be written.
    PrintOutcome finish();

    const QString& batchName() const { return batchName_; }
    bool isBatch() const { return !batchName_.isEmpty(); }
    int sheets() const { return outcome_.sheets; }
    bool finished() const { return finished_; }

    // Seams for the whole program (tests): empty restores the default —
    // ShowMessage, the Documents folder. The print system has its own
    // (setPrintSystem, PrintSystem.h).
    static void setMessageSink(MessageSink sink);
    static void setFallbackFolder(const QString& folder);

private:
    void lookUp();
    // The message of the end, shown through the sink or ShowMessage
    // (`failure`: in the red of failures).
    void tell(const QString& text, bool failure) const;
    QString keep(PdfPages& pdf, const QString& folder);
    QString batchName_;
    bool lookedUp_ = false;
    bool finished_ = false;
    QString printer_;            // the printer the sheets go to; empty: a PDF
    JobOptions options_;
    DefaultPrinter found_;       // what the print system said of the default printer
    std::unique_ptr<QPrinter> device_; // the printer's paper, for its printable area
    std::unique_ptr<PdfPages> pdf_;
    QString pdfFolder_;          // where the work file is written
    // The first sheet's title and layout name (no pages): a single sheet's
    // file and job are named after it.
    ReportDocument firstSheet_;
    PrintOutcome outcome_;
    bool failed_ = false;    // the PDF could not be written: why, and the error number
    QString failedMessage_;
    int failedError_ = 0;
};

} // namespace velmora::report
