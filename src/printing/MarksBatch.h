#pragma once
// Printing the configurable marks sheet from the lists panel: the chosen
// subject (item "طباعة"), every subject of the chosen section ("طباعة جميع
// مواد الشعبة") or every subject of every course section ("طباعة جميع شعب
// المدرسة"). Each asks once and stops at Cancel.
//
// A batch works on the (section, subject) pairs taken from the selectors
// when it starts, and puts the last pair it took in hand into them when it
// ends (a section chosen there refills the subject selector). Nothing else
// changes them meanwhile: the main window is disabled while the batch runs,
// and what the user does between two sheets is dropped (ui::paintPending),
// so no command can run during a batch. Track classes have no subjects and
// are left out. A small window names the class being printed and how far
// the batch has come. Each sheet: the small window's texts set (the windows
// painted for the first and the last sheet and whenever a screen's frame,
// 16 ms, has passed since their last paint), the class roster loaded, the
// sheet laid out in portrait and printed; the next
// follows at once, with no pause: a printer's queue takes the jobs as they
// come, and without a printer the batch is one PDF. What could not be
// printed (no marks scheme, no roster, a print error) and the track classes
// left out are named in one message at the end; each failure's log line
// names the batch and the class. Without a printer the whole batch goes into
// one PDF, with one message (the print session).
#include "MarksSheet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmora::report { class PrintSession; }

namespace velmora::printing {

struct SheetPair {
    QString section;
    QString subject;
    bool operator==(const SheetPair& o) const { return section == o.section && subject == o.subject; }
};

// Why a sheet of a batch was not printed.
struct SheetFailure {
    SheetPair pair;
    QString reason;
    bool noScheme = false; // the course has no marks scheme
};

struct MarksBatchResult {
    bool asked = false;       // the question was shown
    bool cancelled = false;   // ... and answered with Cancel
    int printed = 0;
    QList<SheetFailure> failures;
    QStringList skipped;      // track classes left out of the whole-school batch
    QString stopMessage;      // the batch's PDF could not be written: it stopped, and why
};

// The questions, exactly as the user reads them.
QString singleSheetQuestion(const QString& section, const QString& subject);
QString sectionSheetsQuestion(const QString& section);
QString schoolSheetsQuestion();

// Every (section, subject) pair of the course sections among `sections`, in
// their order, with the subjects of each section as its selector lists them.
// Track classes are left out (and listed in `skipped`). Throws db::DbError.
QList<SheetPair> schoolSheetPairs(const QStringList& sections, QStringList* skipped = nullptr);

class MarksBatch {
public:
    // Asks a question with OK and Cancel (style 0 ordinary, 1 red title
    // bar); true to go on. Default: ShowMessage and MsgAnswerCancel.
    std::function<bool(const QString& text, int style)> ask;
    // Loads the class roster of a pair (the Header button); throws when it
    // cannot. Default: none, the roster is left as it is.
    std::function<void(const SheetPair& pair)> loadRoster;
    // Puts a pair into the main window's selectors: the last pair the batch
    // took in hand, when it ends. Default: nothing.
    std::function<void(const SheetPair& pair)> select;
    // Sends one laid-out sheet to the printer; throws report::ReportError
    // when it is refused. Default: the layout printed in the batch's print
    // session.
    std::function<void(report::ReportLayout& layout)> print;
    // Tells the user which sheet is being printed (n counted from 1 of
    // total); n = 0 when the batch ends. Painted before the sheet is drawn.
    // Default: the batch's wait window (showProgress).
    std::function<void(const SheetPair& pair, int n, int total)> progress = showProgress;

    // The batch's wait window: shown over the main window naming the pair
    // and n of total; closed for n = 0.
    static void showProgress(const SheetPair& pair, int n, int total);

    // Item "طباعة": the sheet of the current selection (its roster already
    // loaded). A course without a scheme shows the sheet's own message.
    MarksBatchResult printChosen(const SheetPair& pair, bool semesterEnd);
    // Item "طباعة جميع مواد الشعبة": `subjects` are the subject selector's
    // entries, read when the item was clicked.
    MarksBatchResult printSection(const QString& section, const QStringList& subjects, bool semesterEnd);
    // Item "طباعة جميع شعب المدرسة": `sections` are the section selector's
    // entries, read when the item was clicked.
    MarksBatchResult printSchool(const QStringList& sections, bool semesterEnd);

    // The message naming the sheets that were not printed.
    static QString failureText(const QList<SheetFailure>& failures);
    // The closing message: why the batch stopped, if it did; the sheets not
    // printed, each with its reason (and, under the courses that had no
    // scheme, where the schemes are kept); then the track classes left out
    // and why. Empty when there is nothing to tell.
    static QString closingText(const MarksBatchResult& result);

private:
    MarksBatchResult run(const QList<SheetPair>& pairs, bool semesterEnd, const QString& batchName,
                         MarksBatchResult result);
    // The schemes a batch has read, by subject key (none: the course has
    // none): each subject's scheme is read once a batch, and every section
    // of the batch prints with it.
    using BatchSchemes = QHash<QString, std::optional<MarksScheme>>;
    // `batchName`: the batch the sheet belongs to (its failures' log lines
    // name it), empty for the chosen subject's sheet alone.
    bool printOne(const SheetPair& pair, bool semesterEnd, const QString& batchName, report::PrintSession* session,
                  MarksBatchResult& result, BatchSchemes* schemes = nullptr);
};

} // namespace velmora::printing
