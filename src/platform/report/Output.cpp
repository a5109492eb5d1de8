#include "Output.h"
#include "platform/BidiText.h"

#include "Painter.h"

#include "platform/ui/MessageBox.h"

#include <QBuffer>
#include <QDateTime>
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
    return QPageLayout(QPageSize(QPageSize::A4),
                       orientation == LandscapeCode ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Draws all pages on a device whose resolution is `dpi`; `newPage` moves the
// device to the next page.
template <typename NewPage>
void paintAll(const ReportDocument& doc, QPainter& painter, double dpi, NewPage newPage) {
    QtPagePainter pages(painter, dpi / 1440.0);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) newPage();
        paintPage(doc, i, pages);
    }
}

} // namespace

void writePdf(const ReportDocument& doc, const QString& path) {
    // The pages are made in memory and the file is replaced only once all of
    // it is written: a write cut off (a full disk, a lost share) is an error,
    // leaves no half-written file and keeps an earlier file of that name.
    const auto failed = [&] {
        return ReportError(ReportErrorKind::Output, QStringLiteral("تعذرت كتابة الملف %1").arg(isolated(path)));
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(a4Layout(doc.orientation));
        writer.setTitle(doc.name);
        writer.setCreator(QStringLiteral("Velmora"));
        QPainter painter;
        if (!painter.begin(&writer)) throw failed();
        paintAll(doc, painter, writer.resolution(), [&] { writer.newPage(); });
        if (!painter.end()) throw failed();
    }
    const QByteArray& bytes = buffer.data();
    QSaveFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly)) throw failed();
    // An uncommitted save file removes its temporary file on the way out.
    if (file.write(bytes) != bytes.size() || !file.commit()) throw failed();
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

void printOn(const ReportDocument& doc, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageLayout(a4Layout(doc.orientation));
    printer.setDocName(doc.name);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(ReportErrorKind::Output,
                          QStringLiteral("تعذرت الطباعة على الطابعة %1").arg(isolated(printer.printerName())));
    paintAll(doc, painter, printer.resolution(), [&] { printer.newPage(); });
    if (!painter.end())
        throw ReportError(ReportErrorKind::Output,
                          QStringLiteral("تعذرت الطباعة على الطابعة %1").arg(isolated(printer.printerName())));
}

QString fallbackPdfPath(const ReportDocument& doc, const QString& folder) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString base = doc.name.isEmpty() ? QStringLiteral("Report") : doc.name;
    base.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    const QDir dir(folder);
    QString path = dir.filePath(QStringLiteral("%1 %2.pdf").arg(base, stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2 (%3).pdf").arg(base, stamp).arg(n));
    return path;
}

PrintOutcome printToDefaultPrinter(const ReportDocument& doc) {
    PrintOutcome outcome;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        printOn(doc, printer);
        outcome.printed = true;
        outcome.printerName = info.printerName();
        return outcome;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    outcome.pdfPath = fallbackPdfPath(doc, folder);
    writePdf(doc, outcome.pdfPath);
    ShowMessage(QStringLiteral("تنبيه"),
                QStringLiteral("لا توجد طابعة مثبتة، فحُفظ التقرير في الملف:") + QStringLiteral("\r\n") +
                    isolated(QDir::toNativeSeparators(outcome.pdfPath)),
                1, 0);
    return outcome;
}

} // namespace velmora::report
