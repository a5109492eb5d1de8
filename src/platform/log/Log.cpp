/*
 * Builds the one-line text of a caught failure and sends it through Qt's logging, provided the
 * category lets warnings through. The reason comes either from an exception object or from the
 * exception in flight, which is rethrown to learn its type and then handed to the object version.
 * The log variants add the system's own words where the exception carries them.
 */
#include "Log.h"

#include "platform/WriteFailure.h"

#include <exception>

namespace velmora {

Q_LOGGING_CATEGORY(lcDb, "velmora.db", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReport, "velmora.report", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWorkbook, "velmora.workbook", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReader, "velmora.reader", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDocument, "velmora.document", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDesktop, "velmora.desktop", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "velmora.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "velmora.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCalendar, "velmora.calendar", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStudents, "velmora.students", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPrinting, "velmora.printing", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRegister, "velmora.register", QtWarningMsg)
Q_LOGGING_CATEGORY(lcExams, "velmora.exams", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "velmora.app", QtWarningMsg)

namespace log {

namespace {

QString oneLine(QString text) {
    text = withoutDirectionMarks(text);
    // The pair goes before the single characters, or "a\r\nb" would get two separators instead of
    // "a / b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    text.replace(QLatin1Char('\r'), QStringLiteral(" / "));
    text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    return text.trimmed();
}

} // namespace

void failure(const QLoggingCategory& category, const QString& what, const QString& why) {
    if (!category.isWarningEnabled()) return;
    const QString reason = oneLine(why);
    const QString line = oneLine(what) + QStringLiteral(" failed") +
                         (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
    // Without noquote() Qt would put the line in quotation marks and escape characters in it.
    QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning().noquote() << line;
}

QString reasonOf(const std::exception& error) { return QString::fromUtf8(error.what()); }

QString logReasonOf(const std::exception& error) {
    QString reason = reasonOf(error);
    // Looks at the object's real type; null for other exceptions, which keep the plain reason.
    if (const auto* cause = dynamic_cast<const SystemCause*>(&error)) {
        const QString words = cause->systemWords();
        if (!words.isEmpty()) reason += QStringLiteral(" (") + words + QLatin1Char(')');
    }
    return reason;
}

QString currentLogReason() {
    try {
        // With no exception in flight this ends the program through std::terminate, which the
        // handlers below cannot catch.
        throw;
    } catch (const std::exception& e) {
        return logReasonOf(e);
    } catch (...) {
        // The exception is still in flight inside this handler, so currentReason() can rethrow it.
        return currentReason();
    }
}

QString currentReason() {
    try {
        throw;
    } catch (const std::exception& e) {
        return reasonOf(e);
    } catch (...) {
        // Not one of the program's errors: its reason cannot be read. The
        // caller writes the line with this text.
        return QStringLiteral("خطأ غير معروف");
    }
}

} // namespace log
} // namespace velmora
