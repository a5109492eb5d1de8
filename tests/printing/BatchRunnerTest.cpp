// Runs of the batch runner over a made-up subject selector: which classes are
// taken, what is asked, printed and previewed, how errors end or skip a
// class, and that the confirmation never outlives its run.
#include "RosterFixture.h"
#include "support/FakePrintSystem.h"
#include "support/Pictures.h"

#include "printing/BatchRunner.h"
#include "printing/ClassRoster.h"
#include "printing/SheetCommands.h"

#include "data/SharedState.h"
#include "platform/BidiText.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/report/ReportError.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::printing;

namespace {

enum class Fault { None, Roster, ClassDb, MissingColumn, OtherDb, Print, Layout };

struct RunCase {
    const char* label;
    BatchScope scope;
    BatchQuestion question;
    QStringList entries;
    int selected;
    QList<bool> answers;      // OK = true, in the order asked
    int faultAt;              // the pass (0-based) that fails, -1 none
    Fault fault;
    // expected
    QStringList questions;
    QStringList printed;      // "Class caption | teacher"
    QStringList previewed;
    int finalIndex;
    QString message;          // the one message at the end, or empty
    int waits;                // pauses of 2.5 s
};

const QString S = QStringLiteral("الشعبة 1");
QString caption(const QString& subject) { return S + " [ " + subject + "  ]"; }
QString teacherOf(const QString& subject) { return "أ. معلم " + subject; }
QString sheet(const QString& subject) { return caption(subject) + " | " + teacherOf(subject); }

} // namespace

TEST(BatchRunner, RunsTable) {
    test::ScopedHome home;
    const QString A = "ثانوي-أول-1", B = "ثانوي-أول-2", C = "ثانوي-ثاني-1", X = "بلا صف";
    const QString school = BatchRunner::WholeSchoolQuestion;
    const QString grade = BatchRunner::WholeGradeQuestion + "ثانوي-أول";
    const QString each = BatchRunner::EachClassQuestion;
    const QString failedB = "لم تُطبع الفصول الآتية:\n- " + S + " [ " + B + " ]: ";
    using SC = BatchScope;
    using Q = BatchQuestion;
    const RunCase cases[] = {
        {"no box: the chosen class is previewed", SC::Selection, Q::OncePerRun, {A, B, C}, 1, {}, -1, Fault::None,
         {}, {}, {caption(B)}, 1, {}, 0},
        {"whole school, one entry: previewed", SC::WholeSchool, Q::OncePerRun, {A}, 0, {}, -1, Fault::None,
         {}, {}, {caption(A)}, 0, {}, 0},
        {"whole school, three entries: one question", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 1, {true}, -1,
         Fault::None, {school}, {sheet(A), sheet(B), sheet(C)}, {}, 2, {}, 3},
        {"whole school, Cancel", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 1, {false}, -1, Fault::None,
         {school}, {}, {}, 0, {}, 0},
        {"whole school, empty selector", SC::WholeSchool, Q::OncePerRun, {}, -1, {}, -1, Fault::None,
         {}, {}, {}, -1, {}, 0},
        {"roster of the second class fails: skipped, told at the end", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0,
         {true}, 1, Fault::ClassDb, {school}, {sheet(A), sheet(C)}, {}, 2, failedB + "صف تالف", 2},
        {"an entry that names no class stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1,
         Fault::Roster, {school}, {sheet(A)}, {}, 1, BatchRunner::BadSelectionMessage + "\nلا صف", 1},
        {"a database that cannot be read stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1,
         Fault::OtherDb, {school}, {sheet(A)}, {}, 1, BatchRunner::DatabaseNotReadMessage + "\nقرص", 1},
        {"print of the second class refused", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1, Fault::Print,
         {school}, {sheet(A), sheet(C)}, {}, 2, failedB + "الطابعة رفضت", 3},
        {"missing column stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1,
         Fault::MissingColumn, {school}, {sheet(A)}, {}, 1, BatchRunner::NotImportedMessage, 1},
        {"a layout fault stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 2, Fault::Layout,
         {school}, {sheet(A), sheet(B)}, {}, 2, BatchRunner::SheetNotPreparedMessage + "\nLabel1", 2},
        {"whole grade from the selected entry", SC::WholeGrade, Q::OncePerRun, {A, X, C, B}, 3, {true}, -1,
         Fault::None, {grade}, {sheet(A), sheet(B)}, {}, 3, {}, 2},
        {"whole grade, selected entry without a grade", SC::WholeGrade, Q::OncePerRun, {A, X, C}, 1, {}, -1,
         Fault::None, {}, {}, {}, 1, BatchRunner::BadSelectionMessage, 0},
        {"every class asked, Cancel at the second", SC::WholeSchool, Q::EachClass, {A, B, C}, 0, {true, false}, -1,
         Fault::None, {each + A, each + B}, {sheet(A)}, {}, 1, {}, 1},
        {"no question", SC::WholeSchool, Q::None, {A, B}, 0, {}, -1, Fault::None, {}, {sheet(A), sheet(B)}, {}, 1,
         {}, 2},
        {"single preview, missing column", SC::Selection, Q::OncePerRun, {A}, 0, {}, 0, Fault::MissingColumn, {}, {},
         {}, 0, BatchRunner::NotImportedMessage, 0},
        {"single preview, database not read", SC::Selection, Q::OncePerRun, {A}, 0, {}, 0, Fault::OtherDb, {}, {}, {},
         0, BatchRunner::DatabaseNotReadMessage + "\nقرص", 0},
        {"single preview, nothing chosen", SC::Selection, Q::OncePerRun, {A}, 0, {}, 0, Fault::Roster, {}, {}, {}, 0,
         BatchRunner::BadSelectionMessage + "\nلا صف", 0},
    };

    const SheetButtonPlan& plan = *sheetButtonPlan("Command16");
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.label);
        report::resetLayouts();
        // A confirmation left by an earlier command is never taken over.
        data::BatchPrintConfirmed = true;
        int index = c.selected;
        int pass = -1;
        QStringList asked, printed, previewed, told;
        QList<bool> answers = c.answers;
        QList<int> progress;
        QList<bool> userOut;
        int waits = 0, finished = 0;
        bool confirmedWhilePrinting = true;

        BatchRunner runner;
        auto& h = runner.hooks();
        h.select = [&](int i) { index = i; };
        h.loadRoster = [&](const BatchClass& cls) {
            ++pass;
            if (pass == c.faultAt) {
                if (c.fault == Fault::Roster) throw RosterError("لا صف");
                if (c.fault == Fault::ClassDb) throw db::DbError(db::ErrorKind::Other, "صف تالف");
                if (c.fault == Fault::MissingColumn) throw db::DbError(db::ErrorKind::MissingColumn, "d9");
                if (c.fault == Fault::OtherDb) throw db::DbError(db::ErrorKind::Io, "قرص");
            }
            data::CurrentTeacherName = teacherOf(cls.subject);
        };
        h.ask = [&](const QString& title, const QString& text) {
            EXPECT_EQ(title, "تنبيه");
            asked << text;
            return answers.isEmpty() ? true : answers.takeFirst();
        };
        h.wait = [&](double s) {
            EXPECT_EQ(s, 2.5);
            ++waits;
        };
        h.preview = [&](report::ReportLayout& l) { previewed << l.control("Section4", "Class").Caption(); };
        h.print = [&](report::ReportLayout& l) {
            confirmedWhilePrinting = confirmedWhilePrinting && data::BatchPrintConfirmed;
            if (pass == c.faultAt && c.fault == Fault::Print)
                throw report::ReportError(report::ReportErrorKind::Output, "الطابعة رفضت");
            printed << l.control("Section4", "Class").Caption() + " | " + l.control("Section4", "Label1").Caption();
        };
        h.finishPrinting = [&] { ++finished; };
        h.tell = [&](const QString&, const QString& text) { told << text; };
        h.progress = [&](const BatchClass&, int n, int total) { progress << n * 10 + total; };
        h.keepUserOut = [&](bool out) { userOut << out; };

        BatchRunner::Job job;
        job.scope = c.scope;
        job.question = c.question;
        job.section = S;
        job.entries = c.entries;
        job.selected = c.selected;
        job.subject = c.selected >= 0 && c.selected < c.entries.size() ? c.entries[c.selected] : QString();
        job.prepare = [&](const BatchClass& cls) -> report::ReportLayout& {
            if (pass == c.faultAt && c.fault == Fault::Layout)
                throw report::ReportError(report::ReportErrorKind::MissingElement, "Label1");
            return prepareSheetButton(plan, cls.section, cls.subject);
        };
        const BatchResult r = runner.run(job);

        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(previewed, c.previewed);
        EXPECT_EQ(index, c.finalIndex);
        EXPECT_EQ(told, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(r.finalMessage, c.message);
        EXPECT_EQ(waits, c.waits);
        EXPECT_FALSE(data::BatchPrintConfirmed);
        EXPECT_EQ(finished, c.printed.isEmpty() ? 0 : 1);
        if (!c.printed.isEmpty() && c.question == Q::OncePerRun) { EXPECT_TRUE(confirmedWhilePrinting); }
        // Printing runs keep the user out and name each class, n of N.
        const bool printing = c.scope != SC::Selection && c.entries.size() > 1 && r.passes > 0;
        if (printing) {
            EXPECT_EQ(userOut, (QList<bool>{true, false}));
            ASSERT_FALSE(progress.isEmpty());
            EXPECT_EQ(progress.first() / 10, 1); // class 1 of N first
            EXPECT_EQ(progress.last(), 0);       // closed at the end
        } else {
            EXPECT_TRUE(userOut.isEmpty());
        }
    }
}

// A run prints the classes listed when it started, whatever a command does
// to the selector meanwhile; the wait window names class n of N.
TEST(BatchRunner, SnapshotAndWaitWindow) {
    test::ScopedHome home;
    report::resetLayouts();
    QStringList live = {"ع-1-أ", "ع-1-ب", "ع-1-ج"};
    QList<int> progress;
    QStringList loaded;
    BatchRunner runner;
    auto& h = runner.hooks();
    h.select = [&](int) {};
    h.loadRoster = [&](const BatchClass& cls) {
        loaded << cls.subject;
        live.clear(); // a command run during a pause emptied the selector
    };
    h.ask = [](const QString&, const QString&) { return true; };
    h.wait = [](double) {};
    h.print = [](report::ReportLayout&) {};
    h.tell = [](const QString&, const QString&) {};
    h.progress = [&](const BatchClass&, int n, int total) { progress << n * 10 + total; };
    h.keepUserOut = [](bool) {};
    BatchRunner::Job job;
    job.scope = BatchScope::WholeSchool;
    job.section = S;
    job.entries = live;
    job.selected = 0;
    job.prepare = [&](const BatchClass& cls) -> report::ReportLayout& {
        return prepareSheetButton(*sheetButtonPlan("Command15"), cls.section, cls.subject);
    };
    const BatchResult r = runner.run(job);
    EXPECT_EQ(loaded, (QStringList{"ع-1-أ", "ع-1-ب", "ع-1-ج"}));
    EXPECT_EQ(r.printed, 3);
    EXPECT_EQ(progress, (QList<int>{13, 23, 33, 0}));
}

// The default wait window names the class and n of N, and closes at the end.
TEST(BatchRunner, WaitWindow) {
    BatchRunner runner;
    runner.hooks().progress({S, "ع-1-ب", 1}, 2, 3);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "BatchWait" && w->isVisible()) window = w;
    ASSERT_NE(window, nullptr);
    auto* text = window->findChild<QLabel*>("BatchWaitText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "جارٍ طباعة " + S + " [ ع-1-ب ]\n2 من 3");
    test::checkWindow(window, "batch-wait-window", {{"BatchWaitText"}, {{"BatchWaitText", "جارٍ طباعة " + S + " [ ع-1-ب ]\n2 من 3"}}});
    runner.hooks().progress({}, 0, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "BatchWait" && w->isVisible());
}

// Without a print hook a run prints through one print session: with no
// printer, every class's sheet goes into one PDF, told in one message.
TEST(BatchRunner, BatchWithoutPrinterMakesOnePdf) {
    test::RosterDatabase db;
    report::resetLayouts();
    QTemporaryDir out;
    QStringList told;
    report::PrintSession::setFallbackFolder(out.path());
    report::PrintSession::setMessageSink([&](const QString&, const QString& text) { told << text; });
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());

    BatchRunner runner;
    auto& h = runner.hooks();
    h.loadRoster = [&](const BatchClass& cls) { Header_Click(db.conn, cls.section, cls.subject); };
    h.ask = [](const QString&, const QString&) { return true; };
    h.wait = [](double) {};
    h.tell = [&](const QString&, const QString& text) { told << text; };
    h.progress = [](const BatchClass&, int, int) {};
    h.keepUserOut = [](bool) {};
    BatchRunner::Job job;
    job.scope = BatchScope::WholeSchool;
    job.section = test::Section1;
    job.entries = {test::Maths, test::Physics, test::Chemistry};
    job.selected = 0;
    const QString caption = sheetButtonPlan("Command15")->caption.trimmed();
    job.batchName = caption;
    job.prepare = [](const BatchClass& cls) -> report::ReportLayout& {
        return prepareSheetButton(*sheetButtonPlan("Command15"), cls.section, cls.subject);
    };
    const BatchResult r = runner.run(job);
    EXPECT_EQ(r.printed, 3);
    const QStringList pdfs = QDir(out.path()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    // Named after the sheet and the classes it holds, and the day.
    EXPECT_EQ(pdfs[0], caption + " - جميع الفصول " + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(velmora::isolatedPath(QDir::toNativeSeparators(QDir(out.path()).filePath(pdfs[0])))));

    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", QDir(out.path()).filePath(pdfs[0]), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    QString all = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    all.remove(QRegularExpression("[\u200e\u200f\u202a-\u202e]"));
    QStringList pages = all.split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    ASSERT_EQ(pages.size(), 3);
    // Each page names its own class and lists its own students.
    EXPECT_TRUE(pages[0].contains("طالب ب") && !pages[0].contains("طالب د"));
    EXPECT_TRUE(pages[1].contains("فيزياء"));
    EXPECT_TRUE(pages[2].contains("كيمياء") && pages[2].contains("طالب د"));
}
