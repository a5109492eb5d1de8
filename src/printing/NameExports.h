#pragma once
// The two name-list exports of the chosen class, run by the roster load when
// the lists panel asks for one: the evaluation workbook (.xlsx) and the name
// list document (.docx). Both are saved in the user's Desktop folder under a
// cleaned name that never overwrites an existing file; the document is then
// opened with the desktop's default application. While they run FrmWait is
// shown; any failure is told in one Arabic message and leaves no file behind.
#include "platform/WriteFailure.h"
#include "platform/db/WorkFiles.h"
#include "platform/document/DocxWriter.h"
#include "printing/ClassRoster.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <stdexcept>

namespace velmora::printing {

// What both exports write: the class, the school's header data, the teacher
// and the students in roster order.
struct NameListInput {
    struct Student {
        QString serial; // d0
        QString record; // d3, the academic record number
        QString name;   // d1
    };
    QString section;  // the class (text of Sho3bah_1)
    QString subject;  // the subject (text of Sho3bah_2); empty for a track class
    QString semester; // kl1
    QString year;     // kl2
    QString admin;    // kl3
    QString school;   // kl4
    QString teacher;
    QList<Student> students;

    // From the roster just loaded, the school data and CurrentTeacherName.
    static NameListInput fromRoster();
};

// A failure of an export, with an Arabic sentence for the user and, for a
// file not written, the system's error number and words (for the log).
class ExportError : public std::runtime_error, public SystemCause {
public:
    explicit ExportError(const QString& message, int systemError = 0, const QString& systemWords = QString())
        : std::runtime_error(message.toStdString()), SystemCause(systemError, systemWords), message_(message) {}
    const QString& message() const { return message_; }
private:
    QString message_;
};

// ---- the workbook ----

// The subject as the sheet shows it: every "المتوسطة", "المتوسط", "الثانوية",
// "الثانوي" and "-" removed, in that order; spaces stay as they were.
QString subjectForSheet(const QString& subject);
// The cells the export fills, in the order written: C4, AA2, AA3, AA4, L5,
// C7, D7, AC7, then the names from C12 down.
QList<QPair<QString, QString>> evaluationCells(const NameListInput& input);
// Writes the evaluation sheet (its design and the cells above) at `path`.
void writeEvaluationWorkbook(const NameListInput& input, const QString& path);

// ---- the document ----

// The name list document: A4 portrait, or landscape 29.7 x 21 cm; the
// header block in the page header; the four-column names table.
document::DocxWriter nameListDocument(const NameListInput& input, bool landscape);

// ---- files ----

// A text made fit for a file name: / \ : * ? " < > | and control
// characters removed, outer spaces trimmed, cut to 100 characters; a text
// left empty (or only dots) gives "الأسماء".
QString cleanFileName(const QString& text);
// The subject's text, or the class's when there is no subject, cleaned.
QString exportBaseName(const NameListInput& input);
// The user's Desktop folder, made when missing; the home folder when the
// desktop names none. Throws ExportError, with why, when it cannot be made
// or refuses writing.
QString exportFolder();
// A file being saved is written under a hidden work name first:
// WorkPrefix, the process id, a random part, the extension and ".part"
// (the document writer adds its own temporary copy beside it).
inline const QString WorkPrefix = db::WorkFilePrefix;
// Removes from `folder` the work files that a killed earlier run left: those
// of a process that no longer runs, and those of the older form without the
// process id once ten minutes have passed without change. Returns how many.
int sweepExportLeftovers(const QString& folder);
// Writes a file through `write` (given a working path in `folder`) and gives
// it the name base + ext, or base + " (2)" + ext, " (3)", ... when that name
// is taken: an existing file is never overwritten. Returns the path written.
// On failure nothing is left in the folder and ExportError is thrown, naming
// the folder and why (the writer's own reason, the system's error number
// behind it), or the writer's error when it is no failure to write. Leftovers
// of killed earlier runs go first.
QString saveUnique(const QString& folder, const QString& base, const QString& ext,
                   const std::function<void(const QString&)>& write);

// ---- the export steps ----

// The workbook export: FrmWait shown; the file saved; the closing message
// naming it; FrmWait hidden. A failure gives one message instead.
void runExcelExport();
// The document export (landscape when PrintMenuChoice is 18): FrmWait shown
// and the main window disabled while the file is made; the file saved and
// opened; a message naming it when nothing opens it. A failure gives one
// message instead.
void runWordExport();
// The roster load's export runner (setExportRunner): the workbook or the
// document export. The program's wiring (app/Wiring.cpp) installs it.
void runNameExport(ExportKind kind);

} // namespace velmora::printing
