#include "PrintSystem.h"

#include "platform/BidiText.h"
#include "platform/Seams.h"

#include <QFile>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::report {

namespace {

QString lastWords() { return QString::fromUtf8(cupsLastErrorString()); }

// One connection to the print service, closed when it goes.
class Connection {
public:
    explicit Connection(const QString& server) {
        const QByteArray host = server.isEmpty() ? QByteArray(cupsServer()) : QFile::encodeName(server);
        http_ = httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
        if (!http_) {
            // Which server, and why: a local socket that is not there says
            // more than the library's "Host is down".
            const bool missing = host.startsWith('/') && ::access(host.constData(), F_OK) != 0;
            words_ = QString::fromLocal8Bit(host) + QStringLiteral(": ") +
                     (missing ? QString::fromLocal8Bit(std::strerror(ENOENT)) : lastWords());
        }
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* get() const { return http_; }
    // Why it could not be made.
    const QString& words() const { return words_; }

private:
    http_t* http_ = nullptr;
    QString words_;
};

// A print service that answered nothing, or not at all.
bool unreachable(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_CUPS_PKI;
}

Refusal refusalOf(ipp_status_t status) {
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED: return Refusal::NotAccepting;
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE: return Refusal::NoSuchPrinter;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED: return Refusal::NotAllowed;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return Refusal::FormatRefused;
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS:
    case IPP_STATUS_ERROR_REQUEST_ENTITY: return Refusal::Busy;
    default: return unreachable(status) ? Refusal::ServiceDown : Refusal::Other;
    }
}

// The name of a printer without its instance ("office/draft" is "office").
QByteArray queueName(const QString& printer) { return printer.section(QLatin1Char('/'), 0, 0).toUtf8(); }

// The attributes of one printer or job: a request with the printer's
// address (and the job's number), asking for `names`.
ipp_t* ask(http_t* http, ipp_op_t operation, const char* printerUri, int jobId,
           const std::initializer_list<const char*>& names) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    if (jobId > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.begin());
    return cupsDoRequest(http, request, "/");
}

PrinterState readPrinter(http_t* http, const char* printerUri) {
    PrinterState state;
    ipp_t* answer = ask(http, IPP_OP_GET_PRINTER_ATTRIBUTES, printerUri, 0,
                        {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs", "printer-state-message"});
    if (!answer) return state;
    if (ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        state.known = true;
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(a, 0);
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0; i < ippGetCount(a); ++i) {
                const QString reason = QString::fromUtf8(ippGetString(a, i, nullptr));
                if (reason == QLatin1String("hold-new-jobs")) state.holdsNewJobs = true;
                if (reason != QLatin1String("none")) state.reasons << reason;
            }
        }
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT))
            state.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    ippDelete(answer);
    return state;
}

bool jobHeld(http_t* http, const char* printerUri, int jobId) {
    ipp_t* answer = ask(http, IPP_OP_GET_JOB_ATTRIBUTES, printerUri, jobId, {"job-state"});
    if (!answer) return false;
    bool held = false;
    if (ipp_attribute_t* a = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM))
        held = ippGetInteger(a, 0) == IPP_JSTATE_HELD;
    ippDelete(answer);
    return held;
}

class Cups : public PrintSystem {
public:
    explicit Cups(QString server) : server_(std::move(server)) {}

    DefaultPrinter defaultPrinter() override {
        DefaultPrinter out;
        Connection http(server_);
        if (!http.get()) {
            out.found = DefaultPrinter::Found::ServiceDown;
            out.words = http.words();
            return out;
        }
        if (cups_dest_t* dest = cupsGetNamedDest(http.get(), nullptr, nullptr)) {
            out.found = DefaultPrinter::Found::Printer;
            out.name = QString::fromUtf8(dest->name);
            if (dest->instance) out.name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
            cupsFreeDests(1, dest);
            return out;
        }
        if (unreachable(cupsLastError())) {
            out.found = DefaultPrinter::Found::ServiceDown;
            out.words = lastWords();
            return out;
        }
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http.get(), &dests);
        cupsFreeDests(count, dests);
        if (count == 0 && unreachable(cupsLastError())) {
            out.found = DefaultPrinter::Found::ServiceDown;
            out.words = lastWords();
        } else {
            out.found = count > 0 ? DefaultPrinter::Found::NoDefault : DefaultPrinter::Found::NoPrinter;
        }
        return out;
    }

    QStringList printers() override {
        QStringList out;
        Connection http(server_);
        if (!http.get()) return out;
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http.get(), &dests);
        for (int i = 0; i < count; ++i)
            out << QString::fromUtf8(dests[i].name) +
                       (dests[i].instance ? QLatin1Char('/') + QString::fromUtf8(dests[i].instance) : QString());
        cupsFreeDests(count, dests);
        return out;
    }

    JobAnswer submit(const QString& printer, const QString& jobName, const QString& pdf,
                     const JobOptions& options) override {
        JobAnswer out;
        Connection http(server_);
        if (!http.get()) {
            out.refusal = Refusal::ServiceDown;
            out.words = http.words();
            return out;
        }
        const QByteArray queue = queueName(printer);
        const QByteArray instance = printer.contains(QLatin1Char('/')) ? printer.section(QLatin1Char('/'), 1).toUtf8()
                                                                       : QByteArray();
        // The options asked for, then what the user saved for the printer
        // (as the print commands take them).
        cups_option_t* jobOptions = nullptr;
        int count = 0;
        for (const auto& option : options)
            count = cupsAddOption(option.first.constData(), option.second.constData(), count, &jobOptions);
        QByteArray printerUri;
        if (cups_dest_t* dest = cupsGetNamedDest(http.get(), queue.constData(),
                                                 instance.isEmpty() ? nullptr : instance.constData())) {
            for (int i = 0; i < dest->num_options; ++i)
                if (!cupsGetOption(dest->options[i].name, count, jobOptions))
                    count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &jobOptions);
            if (const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
                printerUri = uri;
            cupsFreeDests(1, dest);
        } else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND || unreachable(cupsLastError())) {
            // No such printer (a job asked of it is answered less plainly),
            // or no service to ask.
            cupsFreeOptions(count, jobOptions);
            out.refusal = unreachable(cupsLastError()) ? Refusal::ServiceDown : Refusal::NoSuchPrinter;
            out.words = lastWords();
            return out;
        }
        if (printerUri.isEmpty()) {
            char uri[HTTP_MAX_URI];
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(),
                             "/printers/%s", queue.constData());
            printerUri = uri;
        }
        const QByteArray name = jobNameBytes(jobName);
        const auto refused = [&](Refusal why) {
            out.refusal = why;
            out.words = lastWords();
            out.printer = readPrinter(http.get(), printerUri.constData());
            return out;
        };

        out.jobId = cupsCreateJob(http.get(), queue.constData(), name.constData(), count, jobOptions);
        cupsFreeOptions(count, jobOptions);
        if (out.jobId == 0) return refused(refusalOf(cupsLastError()));

        // The document, read from the file as it is sent.
        const int fd = ::open(QFile::encodeName(pdf).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            cupsCancelJob2(http.get(), queue.constData(), out.jobId, 0);
            out.refusal = Refusal::Other;
            out.words = QString::fromLocal8Bit(std::strerror(error));
            out.jobId = 0;
            return out;
        }
        bool sent = cupsStartDocument(http.get(), queue.constData(), out.jobId, name.constData(), CUPS_FORMAT_PDF, 1) ==
                    HTTP_STATUS_CONTINUE;
        std::unique_ptr<char[]> buffer = std::make_unique<char[]>(64 * 1024);
        int readError = 0;
        while (sent) {
            const ssize_t n = ::read(fd, buffer.get(), 64 * 1024);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readError = errno;
            if (n <= 0) break;
            sent = cupsWriteRequestData(http.get(), buffer.get(), size_t(n)) == HTTP_STATUS_CONTINUE;
        }
        ::close(fd);
        if (!sent || readError) {
            const QString words = readError ? QString::fromLocal8Bit(std::strerror(readError)) : lastWords();
            // What reached the queue is not the whole document: it must not print.
            cupsFinishDocument(http.get(), queue.constData());
            cupsCancelJob2(http.get(), queue.constData(), out.jobId, 0);
            out.jobId = 0;
            out.refusal = readError ? Refusal::Other : Refusal::Lost;
            out.words = words;
            return out;
        }
        const ipp_status_t finished = cupsFinishDocument(http.get(), queue.constData());
        if (finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
            const Refusal why = refusalOf(finished);
            const QString words = lastWords();
            cupsCancelJob2(http.get(), queue.constData(), out.jobId, 0);
            out.jobId = 0;
            out.refusal = why == Refusal::ServiceDown ? Refusal::Lost : why;
            out.words = words;
            out.printer = readPrinter(http.get(), printerUri.constData());
            return out;
        }
        out.taken = true;
        out.held = jobHeld(http.get(), printerUri.constData(), out.jobId);
        out.printer = readPrinter(http.get(), printerUri.constData());
        return out;
    }

private:
    QString server_;
};

seams::Seam<std::shared_ptr<PrintSystem>>& systemSeam() {
    static seams::Seam<std::shared_ptr<PrintSystem>> seam("report: print system");
    return seam;
}

} // namespace

std::shared_ptr<PrintSystem> printSystem() {
    if (const std::shared_ptr<PrintSystem>& set = std::as_const(systemSeam()).get()) return set;
    return std::make_shared<Cups>(QString());
}

void setPrintSystem(std::shared_ptr<PrintSystem> system) { systemSeam() = std::move(system); }

std::unique_ptr<PrintSystem> cupsPrintSystem(const QString& server) { return std::make_unique<Cups>(server); }

QString refusalReason(Refusal refusal, const QString& words) {
    switch (refusal) {
    case Refusal::None: return QString();
    case Refusal::NotAccepting: return QStringLiteral("الطابعة لا تقبل مهام طباعة الآن");
    case Refusal::NoSuchPrinter: return QStringLiteral("لا تعرف خدمة الطباعة هذه الطابعة");
    case Refusal::NotAllowed: return QStringLiteral("خدمة الطباعة لا تسمح لك بالطباعة على هذه الطابعة");
    case Refusal::FormatRefused: return QStringLiteral("الطابعة لا تقبل ملفات PDF");
    case Refusal::Busy: return QStringLiteral("الطابعة مشغولة أو امتلأت قائمة مهامها");
    case Refusal::ServiceDown: return QStringLiteral("خدمة الطباعة لا تعمل");
    case Refusal::Lost: return QStringLiteral("انقطع الاتصال بخدمة الطباعة قبل أن تتسلم الأوراق كلها");
    case Refusal::Other: break;
    }
    return words.trimmed().isEmpty() ? QStringLiteral("لم تذكر خدمة الطباعة سببًا")
                                     : QStringLiteral("ذكرت خدمة الطباعة السبب: ") + isolated(words.trimmed());
}

QString printerSays(const PrinterState& printer) {
    const QString words = printer.message.isEmpty() ? printer.reasons.join(QStringLiteral(", ")) : printer.message;
    return words.isEmpty() ? QString() : isolated(words);
}

QByteArray jobNameBytes(const QString& name) {
    QString cut = withoutDirectionMarks(name).simplified();
    while (cut.toUtf8().size() > 255) cut.chop(cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
    return cut.toUtf8();
}

} // namespace velmora::report
