#pragma once
// Output of report documents: PDF files, page images, printers.
#include "Document.h"

#include <QImage>
#include <QString>

class QPrinter;

namespace velmora::report {

struct PrintOutcome {
    bool printed = false;  // true: sent to a printer
    QString printerName;   // the printer it went to
    QString pdfPath;       // without a printer: the PDF written instead
};

// Writes every page into a PDF file, replacing it only once the whole file is
// written; throws ReportError(Output) when it cannot be written in full.
void writePdf(const ReportDocument& doc, const QString& path);
// One page as an image at `dpi` dots per inch, on white paper.
QImage renderPageImage(const ReportDocument& doc, int page, double dpi);
// Prints every page on a printer already set up (A4, the document's
// orientation, full page).
void printOn(const ReportDocument& doc, QPrinter& printer);
// Every page to the default printer, without a dialog. With no printer
// installed: a PDF in the user's Documents folder, and a message saying where.
PrintOutcome printToDefaultPrinter(const ReportDocument& doc);
// The file the fallback PDF of a document goes to: a name made of the
// layout's name and the time, never an existing file.
QString fallbackPdfPath(const ReportDocument& doc, const QString& folder);

} // namespace velmora::report
