#pragma once
// One run of a sheet command over the classes of the subject selector: the
// chosen class previewed, or every class of a scope prepared and printed one
// after the other. A run is a plain object: the selector, the roster load,
// the question, the preview and the print are hooks, so a whole batch runs
// in a test without a display or a printer.
//
// A run, in order:
//  1. The classes are taken once, at the start, from Job::entries (a copy of
//     the subject selector's entries): the run selects each class in the
//     selector as it goes, and prints what was listed when it started.
//     Scope Selection: the one class chosen (Job::subject). WholeSchool and
//     EachClass: every entry. WholeGrade: the entries whose pieces 0 and 1
//     (cut at "-", trimmed) equal those of the entry selected at the start;
//     a start entry with fewer than two pieces stops the run with
//     "التحديد خطأ", and a grade with no class says so.
//  2. One list entry (Selection, or a selector of one entry) is previewed:
//     select, load the roster, prepare, preview. Otherwise every class of the
//     scope is printed: the user is kept out (hooks.keepUserOut), a wait
//     window names the class and n of N (hooks.progress), and each pass
//     selects, paints the windows (ui::paintPending: the wait window and the
//     selector seen, what the user does meanwhile dropped), loads, prepares,
//     asks (once per run, or for every class with Question::EachClass, or
//     never) and prints; the next class follows at once, with no pause: a
//     printer's queue takes the jobs as they come, and without a printer the
//     run is one PDF.
//  3. Cancel at a question ends the run silently; nothing more is printed.
//  4. A class that fails (a row of its list not read, the printer refused
//     it, its file not written) is skipped and named in one message at the
//     end, with the reason. An error that is no class's own stops the run and is told
//     in that same message: a column that no import created
//     (" لم يتم استراد البيانات "), a database that cannot be read at all
//     ("تعذرت قراءة بيانات الفصل من قاعدة البيانات" and why), a layout that
//     lacks an element the sheet sets ("تعذر تجهيز الكشف" and why), an entry
//     that names no class ("التحديد خطأ" and why), the run's PDF that
//     cannot be written (RunNotSavedMessage, the file and why). A single preview that
//     fails gets that message alone. Every failure also writes its line
//     through velmora.printing.
//  5. On every way out: the confirmation is dropped (data::BatchPrintConfirmed
//     is false; the answer never serves the next run), hooks.finishPrinting
//     runs once if anything was printed, the user is let back in.
//
// Usage (a sheet button):
//     printing::BatchRunner runner;            // defaults: real windows
//     printing::BatchRunner::Job job;
//     job.scope = BatchScope::WholeSchool;
//     job.section = Sho3bah_1->listText();
//     job.entries = Sho3bah_2->entries();
//     job.selected = Sho3bah_2->listIndex();
//     job.subject = Sho3bah_2->listText();
//     job.prepare = [](const BatchClass& c) -> report::ReportLayout& { ... };
//     runner.hooks().select = [](int i) { ... };
//     runner.hooks().loadRoster = [](const BatchClass& c) { ... };
//     const BatchResult r = runner.run(job);
#include "platform/report/Layout.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::printing {

// Which classes a run covers.
enum class BatchScope {
    Selection,   // the class chosen in the selectors: one preview
    WholeSchool, // every entry of the subject selector ("جميع المدرسة")
    WholeGrade,  // the entries of the start entry's grade ("جميع الصف")
};

// What the run asks before printing.
enum class BatchQuestion {
    OncePerRun, // " سيتم الطباعة لجميع فصول المدرسة " / " سيتم الطباعة لجميع صف " + grade, once
    EachClass,  // " سيتم طباعة  " + the class, before every class
    None        // prints without asking
};

// One class of a run.
struct BatchClass {
    QString section; // text of the section selector at the start
    QString subject; // the entry (empty for a track class)
    int index = -1;  // its index in the subject selector; -1: no entry chosen
};

struct BatchFailure {
    QString className; // "section [ subject ]" or the section alone
    QString reason;
};

struct BatchResult {
    int passes = 0;       // classes taken in hand (selected and loaded)
    int previews = 0;
    int printed = 0;
    int questions = 0;
    bool cancelled = false;
    QString stopMessage;  // the error that stopped the run, or empty
    QList<BatchFailure> failures;
    QString finalMessage; // the one message shown at the end, or empty
};

class BatchRunner {
public:
    struct Job {
        BatchScope scope = BatchScope::Selection;
        BatchQuestion question = BatchQuestion::OncePerRun;
        QString section;     // text of Sho3bah_1
        QStringList entries; // entries of Sho3bah_2 at the start
        int selected = -1;   // ListIndex of Sho3bah_2 at the start
        QString subject;     // text of Sho3bah_2 at the start (Selection scope)
        // Prepares the sheet for a class whose roster has just been loaded
        // and returns the layout to preview or print. Errors reach the run.
        std::function<report::ReportLayout&(const BatchClass&)> prepare;
        // Called just before each print (e.g. the orientation of a grade
        // print); may be empty.
        std::function<void(report::ReportLayout&)> beforePrint;
        QString batchName;             // the sheet, as its command names it: with the
                                       // classes it covers, the run's print output's name
        // WholeGrade only: the entries of the grade from the selected one on
        // (the marks menu), instead of every entry of the grade.
        bool gradeFromSelected = false;
    };

    struct Hooks {
        // Selects entry i of the subject selector (the run's own class).
        std::function<void(int index)> select;
        // Loads the roster of the class (the Header button); throws on failure.
        std::function<void(const BatchClass&)> loadRoster;
        // The OK-and-Cancel question ("تنبيه", text): true for OK.
        // Default: ShowMessage(title, text, 2, 0) and !MsgAnswerCancel.
        std::function<bool(const QString& title, const QString& text)> ask;
        // Default: layout.Show().
        std::function<void(report::ReportLayout&)> preview;
        // Prints one sheet; throws when it cannot be printed. Empty (the
        // default): the run's own report::PrintSession named Job::batchName
        // (the printer looked up once; without a printer one PDF for the
        // whole run and one message naming it).
        std::function<void(report::ReportLayout&)> print;
        // Runs once after the last print of a run when `print` is set; may
        // be empty.
        std::function<void()> finishPrinting;
        // An OK-only message (title, text). Default: ShowMessage(..., 1, 0).
        std::function<void(const QString& title, const QString& text)> tell;
        // The wait window: class n of total while printing, painted before
        // the class is loaded; (_, 0, 0) closes it. Default: a small window
        // over the main window.
        std::function<void(const BatchClass&, int n, int total)> progress;
        // true while a printing run keeps the user out of the panel and the
        // menus. Default: a ui::BusyToken (the main window disabled).
        std::function<void(bool busy)> keepUserOut;
    };

    // Every runner starts with the defaults, then the override (if set).
    BatchRunner();
    Hooks& hooks() { return hooks_; }

    // A change applied to the hooks of every runner made from now on, for the
    // commands that make their own runner (tests: scripted answers,
    // recording sinks). An empty function removes it.
    static void setHookOverride(std::function<void(Hooks&)> change);

    BatchResult run(const Job& job);

    // The caption a failure names a class by.
    static QString className(const BatchClass& cls);
    // The grade key of an entry (pieces 0 and 1, trimmed, joined by "-"), or
    // empty when the entry has fewer than two pieces.
    static QString gradeKey(const QString& entry);

    // The messages of the run.
    static const QString NotImportedMessage;   // " لم يتم استراد البيانات "
    static const QString BadSelectionMessage;  // "التحديد خطأ": a selection that names no class
    static const QString DatabaseNotReadMessage;  // "تعذرت قراءة بيانات الفصل من قاعدة البيانات"
    static const QString SheetNotPreparedMessage; // "تعذر تجهيز الكشف"
    // The run's own PDF that cannot be written (no printer): the run stops,
    // and no sheet of it is kept.
    static const QString RunNotSavedMessage;
    static const QString WholeSchoolQuestion;  // " سيتم الطباعة لجميع فصول المدرسة "
    static const QString WholeGradeQuestion;   // " سيتم الطباعة لجميع صف "
    static const QString EachClassQuestion;    // " سيتم طباعة  "
    // The message of the exception in flight as a run tells it: what
    // failed, then its reason (only inside a catch block).
    static QString messageForCurrentError();

private:
    Hooks hooks_;
};

} // namespace velmora::printing
