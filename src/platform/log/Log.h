#pragma once
// The program's logging categories, one per subsystem, and the one line a
// caught failure writes to standard error.
//
// Every failure that the program catches, whether it tells the user, passes
// the failure over or carries on without the failed step, writes exactly one
// line through the category of the folder that catches it:
//
//     velmora.printing: loading the roster of «الشعبة 1 [ رياضيات ]» failed: <reason>
//
// The categories are enabled from warnings up, and the program writes
// nothing but these failure lines: no debug or info chatter.
//
// Usage, inside a catch block:
//     } catch (const db::DbError& e) {
//         log::failure(lcRegister(), QStringLiteral("saving the day's entries"), e.message());
//         ShowMessage(...);
//     }
//     } catch (...) {
//         log::failure(lcApp(), QStringLiteral("start-up step"), log::currentReason());
//     }
#include <QLoggingCategory>
#include <QString>

namespace velmora {

Q_DECLARE_LOGGING_CATEGORY(lcDb)        // velmora.db: the database layer
Q_DECLARE_LOGGING_CATEGORY(lcReport)    // velmora.report: layouts, preview, printing, PDF
Q_DECLARE_LOGGING_CATEGORY(lcWorkbook)  // velmora.workbook: reading and writing workbooks
Q_DECLARE_LOGGING_CATEGORY(lcReader)    // velmora.reader: what the workbook reader writes to its standard error
Q_DECLARE_LOGGING_CATEGORY(lcDocument)  // velmora.document: Word documents
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)   // velmora.desktop: keyboard, folders, opener
Q_DECLARE_LOGGING_CATEGORY(lcUi)        // velmora.ui: message box and window routines
Q_DECLARE_LOGGING_CATEGORY(lcData)      // velmora.data: program folder, databases, school data
Q_DECLARE_LOGGING_CATEGORY(lcCalendar)  // velmora.calendar
Q_DECLARE_LOGGING_CATEGORY(lcStudents)  // velmora.students: imports and the student lists
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)  // velmora.printing: rosters, sheets, batches, exports
Q_DECLARE_LOGGING_CATEGORY(lcRegister)  // velmora.register: absence, lateness and behaviour
Q_DECLARE_LOGGING_CATEGORY(lcExams)     // velmora.exams: committees, halls, labels
Q_DECLARE_LOGGING_CATEGORY(lcApp)       // velmora.app: start-up, main window, dialogs

namespace log {

// Writes one warning line through `category`: "<what> failed: <why>". Line
// breaks in either text become " / " and the invisible direction marks that
// keep file names apart in messages (isolates, embeddings, the left-to-right,
// right-to-left and Arabic letter marks) are dropped, so the line stays one
// line and names a path as it is.
void failure(const QLoggingCategory& category, const QString& what, const QString& why);

// The reason of the exception in flight, in its own words (the message of
// the program's errors, what() of any other exception), or a fixed text
// for one that is no std::exception ("خطأ غير معروف", an unknown error). Only
// inside a catch block.
QString currentReason();

// The reason an exception gives, for a failure kept to be told later.
QString reasonOf(const std::exception& error);

// The reason of the exception in flight as its log line gives it: what
// currentReason() gives and, for an error that carries the system's own
// words for why a file was not written (velmora::SystemCause), those words
// in brackets ("... القرص ممتلئ (No space left on device)"). Only inside a
// catch block.
QString currentLogReason();
// The same for an exception kept.
QString logReasonOf(const std::exception& error);

} // namespace log
} // namespace velmora
