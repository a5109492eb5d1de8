#include "Output.h"
#include "platform/Seams.h"

#include "Painter.h"

#include "platform/BidiText.h"
#include "platform/HeapPolicy.h"
#include "platform/WriteFailure.h"

#include "platform/db/WorkFiles.h"
#include "platform/log/Log.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"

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
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

const QString NotWrittenLead = QStringLiteral("تعذرت كتابة الملف");

// A file not written, and why.
ReportError writeFailed(const QString& path, int error, bool wholeRun = false) {
    return ReportError(ReportErrorKind::Output, files::notWrittenText(NotWrittenLead, path, error), error, wholeRun);
}

struct OutputSeams {
    PrintSession::MessageSink message;
    QString folder;
};

OutputSeams& outputSeams() {
    static seams::Seam<OutputSeams> seam("report: message sink, fallback folder");
    return seam.get();
}

const QString CrLf = QStringLiteral("\r\n");

// A path as a message shows it.
QString shownPath(const QString& path) { return isolatedPath(QDir::toNativeSeparators(path)); }

} // namespace

QString cleanFileName(const QString& name, const QString& fallback, int mostBytes) {
    QString clean = name;
    clean.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f]")), QStringLiteral(" "));
    // Direction marks and isolates have no place in a file name.
    clean = withoutDirectionMarks(clean);
    clean = clean.simplified();
    // A name too long for a file name (the file systems take 255 bytes) is
    // cut at a word, keeping the number it ends with (a class's "1-1"), and
    // leaves room for " (n).pdf"; a single word too long, at a whole letter.
    const auto bytes = [](const QString& text) { return int(text.toUtf8().size()); };
    if (bytes(clean) > mostBytes) {
        QString tail;
        const int lastSpace = int(clean.lastIndexOf(QLatin1Char(' ')));
        if (lastSpace > 0) {
            const QString last = clean.mid(lastSpace + 1);
            const bool number = std::any_of(last.cbegin(), last.cend(), [](QChar c) { return c.isDigit(); });
            if (number && bytes(last) <= mostBytes / 4) tail = last;
        }
        const QString head = tail.isEmpty() ? clean : clean.left(lastSpace);
        const int room = mostBytes - (tail.isEmpty() ? 0 : bytes(tail) + 1);
        QString cut;
        for (const QString& word : head.split(QLatin1Char(' '))) {
            const QString longer = cut.isEmpty() ? word : cut + QLatin1Char(' ') + word;
            if (bytes(longer) > room) break;
            cut = longer;
        }
        if (cut.isEmpty()) {
            cut = head;
            while (!cut.isEmpty() && bytes(cut) > room) cut.chop(cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
        }
        // No joiner left hanging where the cut fell ("... الشعبة 1 -").
        while (!cut.isEmpty() && QStringView(u" -_,").contains(cut.at(cut.size() - 1))) cut.chop(1);
        clean = tail.isEmpty() ? cut : cut + QLatin1Char(' ') + tail;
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

QString writableOfferFolder() {
    const QString documents = pdfFolder();
    if (files::prepareFolder(documents) == 0) return documents;
    for (const QString& folder : {QDir::homePath(), QDir::tempPath()})
        if (files::checkFolder(folder) == 0) return folder;
    return documents;
}

// The file a PDF streams into, written through the system's own calls so
// that a write that fails keeps the system's error number; it gathers the
// PDF engine's many small pieces into writes of 64 KB, in one buffer kept
// for the file's life.
class FileSink : public QIODevice {
public:
    ~FileSink() override {
        if (fd_ >= 0) ::close(fd_);
    }
    // Makes the file, never over an existing one: 0 or the error number.
    int create(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) return errno;
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return 0;
    }
    // The first write that failed: its error number, or 0.
    int error() const { return error_; }
    // Writes the rest, has the system keep it on the disk, checks that the
    // file holds every byte written, and closes it: 0 or the first error
    // number met (EIO: the file is shorter than what was written).
    int closeFile() {
        if (fd_ < 0) return error_;
        if (!error_) drain();
        if (!error_ && ::fdatasync(fd_) != 0) error_ = errno;
        struct stat st {};
        if (!error_ && (::fstat(fd_, &st) != 0 || st.st_size != written_)) error_ = EIO;
        if (::close(fd_) != 0 && !error_) error_ = errno;
        fd_ = -1;
        QIODevice::close();
        return error_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Called from inside Qt's PDF engine: a failure here is the file's, kept
    // in error_ and told when the run ends, so the guard only logs.
    qint64 writeData(const char* data, qint64 size) override {
        return ui::guardedOr(qint64(-1), lcReport(), "FileSink::writeData", [&]() -> qint64 {
            if (error_ || fd_ < 0) return -1;
            if (used_ + size > Chunk) {
                drain();
                // A piece as large as the buffer goes straight to the file.
                if (size >= Chunk) {
                    put(data, size);
                    return error_ ? -1 : size;
                }
            }
            std::memcpy(buffer_.get() + used_, data, size_t(size));
            used_ += size;
            return error_ ? -1 : size;
        }, ui::Tell::Never);
    }

private:
    static constexpr qint64 Chunk = 64 * 1024;
    void drain() {
        put(buffer_.get(), used_);
        used_ = 0;
    }
    void put(const char* p, qint64 left) {
        while (left > 0 && !error_) {
            const ssize_t n = ::write(fd_, p, size_t(left));
            if (n < 0) {
                if (errno != EINTR) error_ = errno;
                continue;
            }
            p += n;
            left -= n;
            written_ += n;
        }
    }
    int fd_ = -1;
    int error_ = 0;
    qint64 written_ = 0;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(Chunk);
    qint64 used_ = 0;
};

// One PDF written as its pages are drawn, sheet after sheet, each page in
// its own sheet's orientation: into a work file in the folder it goes to
// (hidden, named after this process, so that what a killed run left is
// swept away by the next), moved to its name once complete. Memory stays
// flat however many sheets go in. A PDF not committed leaves nothing behind.
class PdfPages {
public:
    // `named`: the file the failures name (where it is meant to go);
    // `wholeRun`: a failure ends the whole run (a print session's file,
    // whose folder is made when missing); `printer`: the pages are for that
    // printer, and drawn inside its printable area.
    PdfPages(const QString& folder, const QString& title, const QString& named, bool wholeRun,
             QPrinter* printer = nullptr)
        : named_(named), wholeRun_(wholeRun), printer_(printer) {
        // The engine's page buffers stay in the heap (a PDF gathered in
        // memory kept them there by chance, its own buffer pinning the heap).
        heap::keepLargeBuffers();
        if (const int e = wholeRun ? files::prepareFolder(folder) : files::checkFolder(folder))
            throw writeFailed(named_, e, wholeRun_);
        db::sweepWorkFiles(folder, db::WorkFilePrefix);
        work_ = QDir(folder).filePath(db::workFileName(db::WorkFilePrefix, QStringLiteral(".pdf.part")));
        if (const int e = sink_.create(work_)) {
            work_.clear();
            throw writeFailed(named_, e, wholeRun_);
        }
        writer_ = std::make_unique<QPdfWriter>(&sink_);
        writer_->setResolution(1200);
        writer_->setTitle(title);
        writer_->setCreator(QStringLiteral("Velmora"));
    }
    ~PdfPages() { discard(); }
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    void add(const ReportDocument& doc, const PagesToPrint& range = {}) {
        const double scale = writer_->resolution() / 1440.0;
        QTransform toDevice = QTransform::fromScale(scale, scale);
        if (printer_) {
            printer_->setPageLayout(a4Layout(doc.orientation));
            toDevice = printableTransform(doc.paperSize, doc.printedArea, printableTwips(*printer_, doc.paperSize)) *
                       toDevice;
        }
        QtPagePainter pages(painter_, toDevice);
        const int from = std::max(1, range.from);
        const int to = range.to > 0 ? std::min(range.to, doc.pageCount()) : doc.pageCount();
        for (int copy = 0; copy < std::max(1, range.copies); ++copy) {
            for (int i = from - 1; i < to; ++i) {
                // A new page layout takes effect at the next page.
                writer_->setPageLayout(a4Layout(doc.orientation));
                if (count_ == 0) {
                    if (!painter_.begin(writer_.get())) fail(EIO);
                } else if (!writer_->newPage()) {
                    fail(EIO);
                }
                paintPage(doc, i, pages);
                ++count_;
            }
        }
        if (sink_.error()) fail(sink_.error());
    }

    // Ends the PDF and checks that it was written in full; throws when it
    // was not (and leaves nothing).
    void end() {
        if (ended_) return;
        ended_ = true;
        if (count_ == 0) fail(0);
        const bool ended = painter_.end();
        writer_.reset();
        if (const int e = sink_.closeFile()) fail(e);
        if (!ended) fail(EIO);
    }
    // The work file the pages are in.
    const QString& workFile() const { return work_; }

    // Ends the PDF and gives it its name; 0, or the error number (EEXIST:
    // the name is taken, and the PDF waits for another). Throws when the
    // PDF itself could not be written.
    int commit(const QString& path, bool replace) {
        end();
        const int e = db::moveIntoPlace(work_, path, replace);
        if (e == 0) work_.clear();
        return e;
    }

    // Drops what was written.
    void discard() {
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        sink_.closeFile();
        if (!work_.isEmpty()) QFile::remove(work_);
        work_.clear();
    }

private:
    [[noreturn]] void fail(int error) {
        discard();
        throw writeFailed(named_, error, wholeRun_);
    }

    QString named_;
    bool wholeRun_;
    QPrinter* printer_;
    QString work_;
    FileSink sink_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int count_ = 0;
    bool ended_ = false;
};

QString documentName(const ReportDocument& doc) {
    const QString title = withoutDirectionMarks(doc.title).simplified();
    return title.isEmpty() ? cleanFileName(doc.name, QStringLiteral("كشف")) : title;
}

QString batchDocumentName(const QString& batchName) {
    const QString name = withoutDirectionMarks(batchName).simplified();
    return (name.isEmpty() ? QStringLiteral("كشوف") : name) + QLatin1Char(' ') +
           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void writePdf(const ReportDocument& doc, const QString& path, const PagesToPrint& pages) {
    const QFileInfo target(path);
    PdfPages pdf(target.absolutePath(), documentName(doc), path, false);
    pdf.add(doc, pages);
    if (const int e = pdf.commit(target.absoluteFilePath(), true)) throw writeFailed(path, e);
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

QString fallbackPdfPath(const ReportDocument& doc, const QString& folder) {
    return freshPdfPath(folder, cleanFileName(doc.title, cleanFileName(doc.name, QStringLiteral("كشف"))));
}

QString batchPdfPath(const QString& batchName, const QString& folder) {
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The date keeps its place after the name: room is left for it.
    return freshPdfPath(folder, cleanFileName(batchName, QStringLiteral("كشوف"), 240 - 1 - int(date.size())) +
                                    QLatin1Char(' ') + date);
}

PrintOutcome printToDefaultPrinter(const ReportDocument& doc) {
    PrintSession session;
    session.print(doc);
    return session.finish();
}

// ---- PrintSession ----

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
        log::failure(lcReport(), QStringLiteral("saving the sheets of an ended print run"), log::currentLogReason());
        try {
            tell(QStringLiteral("تعذر حفظ الأوراق التي أُعدّت قبل توقف الطباعة") + CrLf + reason, true);
        } catch (...) {
            // The message itself could not be shown: standard error still
            // has both lines.
            log::failure(lcReport(), QStringLiteral("telling that the sheets of an ended print run were lost"),
                         log::currentReason());
        }
    }
}

void PrintSession::setPrinter(const QString& printer, const JobOptions& options) {
    lookedUp_ = true;
    printer_ = printer;
    options_ = options;
    found_ = DefaultPrinter{DefaultPrinter::Found::Printer, printer, QString()};
}

void PrintSession::lookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    found_ = printSystem()->defaultPrinter();
    if (found_.found == DefaultPrinter::Found::Printer) printer_ = found_.name;
}

void PrintSession::tell(const QString& text, bool failure) const {
    const QString title = QStringLiteral("تنبيه");
    if (outputSeams().message) outputSeams().message(title, text);
    else ShowMessage(title, text, 1, failure ? 1 : 0);
}

void PrintSession::print(const ReportDocument& doc, const PagesToPrint& pages) {
    if (finished_)
        throw ReportError(ReportErrorKind::Output, QStringLiteral("انتهت جلسة الطباعة: %1").arg(isolated(doc.name)));
    // The run's file failed: no later sheet can go into it.
    if (failed_) throw ReportError(ReportErrorKind::Output, failedMessage_, failedError_, true);
    lookUp();
    try {
        if (!pdf_) {
            // The pages are written as the sheets come, beside the name they
            // are meant to take should they be kept as a PDF. A printer's go
            // where a file can be made, so that the printer is not kept from
            // printing by a Documents folder that cannot be written.
            pdfFolder_ = pdfFolder();
            if (!printer_.isEmpty()) {
                if (files::prepareFolder(pdfFolder_) != 0) pdfFolder_ = QDir::tempPath();
                const QPrinterInfo info = QPrinterInfo::printerInfo(printer_);
                if (!info.isNull()) device_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            }
            const QString meant = isBatch() ? batchPdfPath(batchName_, pdfFolder_) : fallbackPdfPath(doc, pdfFolder_);
            firstSheet_.title = doc.title;
            firstSheet_.name = doc.name;
            pdf_ = std::make_unique<PdfPages>(pdfFolder_, isBatch() ? batchDocumentName(batchName_) : documentName(doc),
                                              meant, true, device_.get());
        }
        pdf_->add(doc, pages);
    } catch (const ReportError& e) {
        if (!e.wholeRun()) throw;
        pdf_.reset();
        failed_ = true;
        failedMessage_ = e.message();
        failedError_ = e.systemError();
        throw;
    }
    ++outcome_.sheets;
    outcome_.pages += doc.pageCount();
}

// Gives the PDF a fresh name in `folder`, never over a file, should one take
// it meanwhile.
QString PrintSession::keep(PdfPages& pdf, const QString& folder) {
    QString path;
    for (int tries = 0;; ++tries) {
        path = isBatch() ? batchPdfPath(batchName_, folder) : fallbackPdfPath(firstSheet_, folder);
        const int e = pdf.commit(path, false);
        if (e == 0) break;
        if (e != EEXIST || tries >= 100) throw writeFailed(path, e);
    }
    outcome_.pdfPath = path;
    return path;
}

PrintOutcome PrintSession::finish() {
    if (finished_) return outcome_;
    finished_ = true;
    if (!pdf_) return outcome_;
    const std::unique_ptr<PdfPages> pdf = std::move(pdf_);
    const QString what = isBatch() ? batchDocumentName(batchName_) : documentName(firstSheet_);
    // What the sheets are in a message: the report, or the batch's sheets.
    const auto counts = [this] {
        return isBatch() ? CrLf + QStringLiteral("عدد الأوراق: %1").arg(outcome_.sheets) + CrLf +
                               QStringLiteral("عدد الصفحات: %1").arg(outcome_.pages)
                         : QString();
    };

    if (!printer_.isEmpty()) {
        pdf->end();
        outcome_.printerName = printer_;
        const JobAnswer answer = printSystem()->submit(printer_, what, pdf->workFile(), options_);
        const QString says = printerSays(answer.printer);
        if (answer.taken) {
            pdf->discard();
            outcome_.printed = true;
            outcome_.waiting = answer.held || answer.printer.stopped || answer.printer.holdsNewJobs;
            if (outcome_.waiting) {
                const QString why = answer.printer.stopped
                                        ? QStringLiteral("لكن الطابعة متوقفة، فستبقى الأوراق في قائمتها حتى تعود إلى العمل.")
                                        : QStringLiteral("لكن الطابعة تحتجز المهام الجديدة، فستبقى الأوراق في قائمتها حتى يُفرج عنها.");
                tell((isBatch() ? QStringLiteral("أُرسلت أوراق الدفعة إلى الطابعة %1") : QStringLiteral("أُرسل التقرير إلى الطابعة %1"))
                             .arg(isolated(printer_)) +
                         CrLf + why + (says.isEmpty() ? QString() : CrLf + QStringLiteral("تقول الطابعة: ") + says) + counts(),
                     false);
            }
            return outcome_;
        }
        // Not taken: the sheets are kept, and the user told why and where.
        const QString reason = refusalReason(answer.refusal, answer.words);
        log::failure(lcReport(), QStringLiteral("printing %1 on %2").arg(what, printer_),
                     reason + (answer.words.isEmpty() || answer.refusal == Refusal::Other
                                   ? QString()
                                   : QStringLiteral(" (") + answer.words + QLatin1Char(')')) +
                         (says.isEmpty() ? QString() : QStringLiteral("; the printer says: ") + says));
        const QString path = keep(*pdf, pdfFolder_);
        outcome_.notPrinted = reason;
        tell((isBatch() ? QStringLiteral("لم تُطبع أوراق الدفعة على الطابعة %1:")
                        : QStringLiteral("لم يُطبع التقرير على الطابعة %1:"))
                     .arg(isolated(printer_)) +
                 CrLf + reason + (says.isEmpty() ? QString() : CrLf + QStringLiteral("تقول الطابعة: ") + says) + CrLf +
                 (isBatch() ? QStringLiteral("فحُفظت أوراق الدفعة كلها في الملف:") : QStringLiteral("فحُفظ التقرير في الملف:")) +
                 CrLf + shownPath(path) + counts(),
             true);
        return outcome_;
    }

    const QString path = keep(*pdf, pdfFolder_);
    QString lead;
    bool failure = false;
    switch (found_.found) {
    case DefaultPrinter::Found::ServiceDown:
        // A printer may be installed: the sheets were meant for it.
        failure = true;
        outcome_.notPrinted = refusalReason(Refusal::ServiceDown, found_.words);
        log::failure(lcReport(), QStringLiteral("asking the print service for the default printer to print %1").arg(what),
                     outcome_.notPrinted + QStringLiteral(" (") + found_.words + QLatin1Char(')'));
        lead = isBatch() ? QStringLiteral("خدمة الطباعة لا تعمل، فلم تُطبع أوراق الدفعة وحُفظت كلها في الملف:")
                         : QStringLiteral("خدمة الطباعة لا تعمل، فلم يُطبع التقرير وحُفظ في الملف:");
        break;
    case DefaultPrinter::Found::NoDefault:
        outcome_.notPrinted = QStringLiteral("لم تُختر طابعة افتراضية");
        lead = isBatch() ? QStringLiteral("لم تُختر طابعة افتراضية، فحُفظت أوراق الدفعة كلها في الملف:")
                         : QStringLiteral("لم تُختر طابعة افتراضية، فحُفظ التقرير في الملف:");
        break;
    default:
        outcome_.notPrinted = QStringLiteral("لا توجد طابعة مثبتة");
        lead = isBatch() ? QStringLiteral("لا توجد طابعة مثبتة، فحُفظت أوراق الدفعة كلها في الملف:")
                         : QStringLiteral("لا توجد طابعة مثبتة، فحُفظ التقرير في الملف:");
        break;
    }
    tell(lead + CrLf + shownPath(path) + counts(), failure);
    return outcome_;
}

} // namespace velmora::report
