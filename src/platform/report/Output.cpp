#include "Output.h"
#include "platform/Seams.h"

#include "Painter.h"

#include "platform/BidiText.h"

#include "platform/log/Log.h"
#include "platform/ui/MessageBox.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace velmora::report {

namespace {

QPageLayout a4Layout(int orientation) {
    QPageLayout layout(QPageSize(QPageSize::A4),
                       orientation == LandscapeCode ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
    // The pages are drawn on the whole paper; the printer's own margins are
    // met by printableTransform, not by moving the page.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

ReportError writeFailed(const QString& path) {
    return ReportError(ReportErrorKind::Output, QStringLiteral("تعذرت كتابة الملف %1").arg(isolated(path)));
}

// A printer that refused the job; one that prints into a file (the print
// dialog's "print to file") names the file it could not write.
ReportError printFailed(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty()) return writeFailed(QDir::toNativeSeparators(printer.outputFileName()));
    return ReportError(ReportErrorKind::Output,
                       QStringLiteral("تعذرت الطباعة على الطابعة %1").arg(isolated(printer.printerName())));
}

// Replaces the file only once all of it is written: a write cut off (a full
// disk, a lost share) is an error, leaves no half-written file and keeps an
// earlier file of that name.
void saveWhole(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly)) throw writeFailed(path);
    // An uncommitted save file removes its temporary file on the way out.
    if (file.write(bytes) != bytes.size() || !file.commit()) throw writeFailed(path);
}

struct OutputSeams {
    PrintSession::PrinterLookup lookup;
    PrintSession::MessageSink message;
    QString folder;
};

OutputSeams& outputSeams() {
    static seams::Seam<OutputSeams> seam("report: printer lookup, message sink, fallback folder");
    return seam.get();
}

std::unique_ptr<QPrinter> defaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

} // namespace

QString cleanFileName(const QString& name, const QString& fallback) {
    QString clean = name;
    clean.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]")), QStringLiteral(" "));
    // Direction marks and isolates have no place in a file name.
    clean.remove(QRegularExpression(QStringLiteral("[\\x{200e}\\x{200f}\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]")));
    clean = clean.simplified();
    // Long names are cut, whole letters only, leaving room for " (n).pdf".
    constexpr int kMostChars = 120;
    if (clean.size() > kMostChars) {
        clean.truncate(kMostChars);
        if (clean.at(clean.size() - 1).isHighSurrogate()) clean.chop(1);
    }
    while (!clean.isEmpty() && (clean.endsWith(QLatin1Char('.')) || clean.endsWith(QLatin1Char(' '))))
        clean.chop(1);
    while (!clean.isEmpty() && (clean.startsWith(QLatin1Char('.')) || clean.startsWith(QLatin1Char(' '))))
        clean.remove(0, 1);
    return clean.isEmpty() ? fallback : clean;
}

QString freshPdfPath(const QString& folder, const QString& base) {
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n) path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

QString pdfFolder() {
    QString folder = outputSeams().folder;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return folder;
}

// Pages gathered into one PDF in memory, sheet after sheet, each page in its
// own sheet's orientation.
class PdfPages {
public:
    explicit PdfPages(const QString& title) : writer(&buffer) {
        buffer.open(QIODevice::WriteOnly);
        writer.setResolution(1200);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velmora"));
    }

    void add(const ReportDocument& doc, const QString& path) {
        QtPagePainter pages(painter, writer.resolution() / 1440.0);
        for (int i = 0; i < doc.pageCount(); ++i) {
            // A new page layout takes effect at the next page.
            writer.setPageLayout(a4Layout(doc.orientation));
            if (count == 0) {
                if (!painter.begin(&writer)) throw writeFailed(path);
            } else if (!writer.newPage()) {
                throw writeFailed(path);
            }
            paintPage(doc, i, pages);
            ++count;
        }
    }

    QByteArray finish(const QString& path) {
        if (painter.isActive() && !painter.end()) throw writeFailed(path);
        return buffer.data();
    }

    QBuffer buffer;
    QPdfWriter writer;
    QPainter painter;
    int count = 0;
};

void writePdf(const ReportDocument& doc, const QString& path) {
    PdfPages pdf(doc.title.isEmpty() ? doc.name : doc.title);
    pdf.add(doc, path);
    saveWhole(pdf.finish(path), path);
}

QImage renderPageImage(const ReportDocument& doc, int page, double dpi) {
    const QSizeF paper = doc.paperSize * (dpi / 1440.0);
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    QtPagePainter pages(painter, dpi / 1440.0);
    paintPage(doc, page, pages);
    return image;
}

QRectF printableTwips(const QPrinter& printer, const QSizeF& paperTwips) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF m = layout.minimumMargins() * 20.0;
    return QRectF(m.left(), m.top(), paperTwips.width() - m.left() - m.right(),
                  paperTwips.height() - m.top() - m.bottom());
}

void printOn(const ReportDocument& doc, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(a4Layout(doc.orientation));
    printer.setDocName(doc.name);
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(from, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    // A printer that cannot make copies itself (a PDF file) gets each page
    // range as often as asked.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const double dpi = printer.resolution();
    const QTransform toDevice = printableTransform(doc.paperSize, doc.printedArea,
                                                   printableTwips(printer, doc.paperSize)) *
                                QTransform::fromScale(dpi / 1440.0, dpi / 1440.0);
    QPainter painter;
    if (!painter.begin(&printer)) throw printFailed(printer);
    QtPagePainter pages(painter, toDevice);
    bool first = true;
    for (int c = 0; c < copies; ++c) {
        for (int i = from - 1; i < to; ++i) {
            if (!first && !printer.newPage()) throw printFailed(printer);
            first = false;
            paintPage(doc, i, pages);
        }
    }
    if (!painter.end()) throw printFailed(printer);
}

QString fallbackPdfPath(const ReportDocument& doc, const QString& folder) {
    return freshPdfPath(folder, cleanFileName(doc.title, cleanFileName(doc.name, QStringLiteral("كشف"))));
}

QString batchPdfPath(const QString& batchName, const QString& folder) {
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return freshPdfPath(folder, cleanFileName(batchName, QStringLiteral("كشوف")) + QLatin1Char(' ') + date);
}

PrintOutcome printToDefaultPrinter(const ReportDocument& doc) {
    PrintSession session;
    session.print(doc);
    return session.finish();
}

// ---- PrintSession ----

void PrintSession::setPrinterLookup(PrinterLookup lookup) { outputSeams().lookup = std::move(lookup); }
void PrintSession::setMessageSink(MessageSink sink) { outputSeams().message = std::move(sink); }
void PrintSession::setFallbackFolder(const QString& folder) { outputSeams().folder = folder; }

PrintSession::PrintSession(const QString& batchName) : batchName_(batchName) {}

PrintSession::~PrintSession() {
    if (finished_) return;
    // Nothing may leave a destructor. The error that ended the batch is told
    // by its own handler; the sheets it had made could not be kept, which
    // is told here.
    try {
        finish();
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcReport(), QStringLiteral("saving the sheets of an ended print run"), reason);
        try {
            const QString text = QStringLiteral("تعذر حفظ الأوراق التي أُعدّت قبل توقف الطباعة") + QStringLiteral("\r\n") + reason;
            if (outputSeams().message) outputSeams().message(QStringLiteral("تنبيه"), text);
            else ShowMessage(QStringLiteral("تنبيه"), text, 1, 1);
        } catch (...) {
            // The message itself could not be shown: standard error still
            // has both lines.
            log::failure(lcReport(), QStringLiteral("telling that the sheets of an ended print run were lost"),
                         log::currentReason());
        }
    }
}

void PrintSession::lookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    printer_ = outputSeams().lookup ? outputSeams().lookup() : defaultPrinter();
}

void PrintSession::print(const ReportDocument& doc) {
    if (finished_)
        throw ReportError(ReportErrorKind::Output, QStringLiteral("انتهت جلسة الطباعة: %1").arg(isolated(doc.name)));
    lookUp();
    if (printer_) {
        printOn(doc, *printer_);
        outcome_.printed = true;
        outcome_.printerName = printer_->printerName();
    } else {
        if (!pdf_) {
            pdf_ = std::make_unique<PdfPages>(isBatch() ? batchName_ : doc.title);
            firstTitle_ = doc.title;
            firstName_ = doc.name;
        }
        pdf_->add(doc, isBatch() ? batchName_ : doc.title);
    }
    ++outcome_.sheets;
    outcome_.pages += doc.pageCount();
}

PrintOutcome PrintSession::finish() {
    if (finished_) return outcome_;
    finished_ = true;
    if (!pdf_) return outcome_;
    const std::unique_ptr<PdfPages> pdf = std::move(pdf_);
    const QString folder = pdfFolder();
    QDir().mkpath(folder);
    ReportDocument named;
    named.name = firstName_;
    named.title = firstTitle_;
    const QString path = isBatch() ? batchPdfPath(batchName_, folder) : fallbackPdfPath(named, folder);
    saveWhole(pdf->finish(path), path);
    outcome_.pdfPath = path;

    const QString title = QStringLiteral("تنبيه");
    const QString crlf = QStringLiteral("\r\n");
    const QString text =
        isBatch() ? QStringLiteral("لا توجد طابعة مثبتة، فحُفظت أوراق الدفعة كلها في الملف:") + crlf +
                        isolated(QDir::toNativeSeparators(path)) + crlf +
                        QStringLiteral("عدد الأوراق: %1").arg(outcome_.sheets) + crlf +
                        QStringLiteral("عدد الصفحات: %1").arg(outcome_.pages)
                  : QStringLiteral("لا توجد طابعة مثبتة، فحُفظ التقرير في الملف:") + crlf + isolated(QDir::toNativeSeparators(path));
    if (outputSeams().message) outputSeams().message(title, text);
    else ShowMessage(title, text, 1, 0);
    return outcome_;
}

} // namespace velmora::report
