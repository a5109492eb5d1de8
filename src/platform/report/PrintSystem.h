#pragma once
// The print system (CUPS) as the program asks it: which printer is the
// default, which printers there are, and a document handed over as one job
// whose answer is read: the job taken, or refused and why, and the printer's
// state once it was sent (stopped, holding new jobs).
//
// The program never trusts a print it has not asked about: a job is created,
// its document sent and finished, and every step's answer read (libcups'
// cupsCreateJob, cupsStartDocument, cupsWriteRequestData, cupsFinishDocument,
// cupsLastError); a service that cannot be reached is told apart from a
// computer without printers.
//
//     const report::JobAnswer answer = report::printSystem()->submit(
//         QStringLiteral("office"), QStringLiteral("كشف عام - الشعبة 1"), pdfPath, {});
//     if (!answer.taken) ... refusalReason(answer) ...
//
// Tests put a print system of their own in place (setPrintSystem), or CUPS
// at a scheduler of their own (cupsPrintSystem(socket)).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace velmora::report {

// A printer as the print system describes it.
struct PrinterState {
    bool known = false;        // the print system answered for it
    bool accepting = true;     // it takes new jobs
    bool stopped = false;      // paused: jobs wait in its queue
    bool holdsNewJobs = false; // new jobs are held until released
    QStringList reasons;       // why it is in that state (its keywords, "none" left out)
    QString message;           // its own words for its state, when it gives any
};

// The printer a print goes to when none is chosen.
struct DefaultPrinter {
    enum class Found {
        Printer,     // `name`
        NoPrinter,   // no printer is installed
        NoDefault,   // printers are installed, none of them is the default
        ServiceDown, // the print service cannot be reached (`words`: why)
    };
    Found found = Found::NoPrinter;
    QString name;
    QString words; // the print system's own words
};

// Why a job was not taken.
enum class Refusal {
    None,
    NotAccepting,   // the printer's queue refuses new jobs
    NoSuchPrinter,  // the print system knows no such printer
    NotAllowed,     // the print system does not let this user print there
    FormatRefused,  // the printer takes no PDF
    Busy,           // the printer or its queue is full
    ServiceDown,    // the print service cannot be reached
    Lost,           // the connection broke while the document was sent
    Other,          // any other answer: `words`
};

// What the print system answered to a job.
struct JobAnswer {
    bool taken = false; // the job and its whole document are in the queue
    int jobId = 0;
    Refusal refusal = Refusal::None;
    QString words;        // the print system's own words for a refusal
    bool held = false;    // the job taken waits on hold
    PrinterState printer; // the printer's state, read after the job
};

// Job options as the print system names them ("copies", "sides", ...).
using JobOptions = QList<QPair<QByteArray, QByteArray>>;

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    virtual DefaultPrinter defaultPrinter() = 0;
    // The printers (and their instances, "name/instance") the print system
    // offers; empty when it cannot be reached.
    virtual QStringList printers() = 0;
    // Hands the PDF file `pdf` to `printer` as one job named `jobName`, with
    // the printer's saved options and then `options`; reads the answer of
    // every step and, once the job is in the queue, its state and the
    // printer's.
    virtual JobAnswer submit(const QString& printer, const QString& jobName, const QString& pdf,
                             const JobOptions& options) = 0;
};

// The print system the program prints through: CUPS at its default server,
// or what a test set.
std::shared_ptr<PrintSystem> printSystem();
// Test seam; empty: CUPS at its default server.
void setPrintSystem(std::shared_ptr<PrintSystem> system);
// CUPS at `server` (a host name, or the path of a local socket); empty: the
// server the user's CUPS settings name.
std::unique_ptr<PrintSystem> cupsPrintSystem(const QString& server = QString());

// Why a job was not taken, as a person reads it: an Arabic sentence, and the
// print system's own words where no sentence has them.
QString refusalReason(Refusal refusal, const QString& words);
// The printer's state in a person's words: what it says of itself (its
// message, else its reasons), isolated; empty when it says nothing.
QString printerSays(const PrinterState& printer);
// A job name the print system takes: the name's letters up to 255 bytes.
QByteArray jobNameBytes(const QString& name);

} // namespace velmora::report
