// Runs of the batch runner over a made-up subject selector: which classes are
// taken, what is asked, printed and previewed, how errors end or skip a
// class, and that the confirmation never outlives its run.
#include "RosterFixture.h"
#include "support/FakePrintSystem.h"
#include "support/BatchWatch.h"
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
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QPrinter>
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
         {}, {}, {caption(B)}, 1, {}},
        {"whole school, one entry: previewed", SC::WholeSchool, Q::OncePerRun, {A}, 0, {}, -1, Fault::None,
         {}, {}, {caption(A)}, 0, {}},
        {"whole school, three entries: one question", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 1, {true}, -1,
         Fault::None, {school}, {sheet(A), sheet(B), sheet(C)}, {}, 2, {}},
        {"whole school, Cancel", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 1, {false}, -1, Fault::None,
         {school}, {}, {}, 0, {}},
        {"whole school, empty selector", SC::WholeSchool, Q::OncePerRun, {}, -1, {}, -1, Fault::None,
         {}, {}, {}, -1, {}},
        {"roster of the second class fails: skipped, told at the end", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0,
         {true}, 1, Fault::ClassDb, {school}, {sheet(A), sheet(C)}, {}, 2, failedB + "صف تالف"},
        {"an entry that names no class stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1,
         Fault::Roster, {school}, {sheet(A)}, {}, 1, BatchRunner::BadSelectionMessage + "\nلا صف"},
        {"a database that cannot be read stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1,
         Fault::OtherDb, {school}, {sheet(A)}, {}, 1, BatchRunner::DatabaseNotReadMessage + "\nقرص"},
        {"print of the second class refused", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1, Fault::Print,
         {school}, {sheet(A), sheet(C)}, {}, 2, failedB + "الطابعة رفضت"},
        {"missing column stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 1,
         Fault::MissingColumn, {school}, {sheet(A)}, {}, 1, BatchRunner::NotImportedMessage},
        {"a layout fault stops the run", SC::WholeSchool, Q::OncePerRun, {A, B, C}, 0, {true}, 2, Fault::Layout,
         {school}, {sheet(A), sheet(B)}, {}, 2, BatchRunner::SheetNotPreparedMessage + "\nLabel1"},
        {"whole grade from the selected entry", SC::WholeGrade, Q::OncePerRun, {A, X, C, B}, 3, {true}, -1,
         Fault::None, {grade}, {sheet(A), sheet(B)}, {}, 3, {}},
        {"whole grade, selected entry without a grade", SC::WholeGrade, Q::OncePerRun, {A, X, C}, 1, {}, -1,
         Fault::None, {}, {}, {}, 1, BatchRunner::BadSelectionMessage},
        {"every class asked, Cancel at the second", SC::WholeSchool, Q::EachClass, {A, B, C}, 0, {true, false}, -1,
         Fault::None, {each + A, each + B}, {sheet(A)}, {}, 1, {}},
        {"no question", SC::WholeSchool, Q::None, {A, B}, 0, {}, -1, Fault::None, {}, {sheet(A), sheet(B)}, {}, 1,
         {}},
        {"single preview, missing column", SC::Selection, Q::OncePerRun, {A}, 0, {}, 0, Fault::MissingColumn, {}, {},
         {}, 0, BatchRunner::NotImportedMessage},
        {"single preview, database not read", SC::Selection, Q::OncePerRun, {A}, 0, {}, 0, Fault::OtherDb, {}, {}, {},
         0, BatchRunner::DatabaseNotReadMessage + "\nقرص"},
        {"single preview, nothing chosen", SC::Selection, Q::OncePerRun, {A}, 0, {}, 0, Fault::Roster, {}, {}, {}, 0,
         BatchRunner::BadSelectionMessage + "\nلا صف"},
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
        int finished = 0;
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

// A run prints the classes listed when it started, whatever becomes of the
// selector meanwhile; the wait window names class n of N.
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
        live.clear(); // the selector emptied meanwhile
    };
    h.ask = [](const QString&, const QString&) { return true; };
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

// The hidden batches as their commands run them (each scope and question a
// command uses: a sheet button or a Quran item over the school, a sheet
// button that asks for every class, the marks menu over a grade from the
// selected class, a marks button without a question), with the run's own
// print session and no printer. The classes follow one another with no pause
// (each took 2.5 s of pauses), the wait window is painted for each class
// before its sheet is drawn, and the run is one PDF, named after the sheet
// and the classes it holds, with each class's sheet in order.
TEST(BatchRunner, HiddenBatchesWithoutPauses) {
    test::ScopedHome home;
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    db::Connection conn;
    conn.Open(data::connectionText());
    const QString A1 = "عام-أول-1", A2 = "عام-أول-2", B1 = "عام-ثاني-1";
    // Each class with a student of its own.
    const QHash<QString, QString> students{{A1, "طالب سعد"}, {A2, "طالب فهد"}, {B1, "طالب خالد"}};
    const auto student = [&](const QString& cls) { return students.value(cls); };
    for (const QString& cls : {A1, A2, B1})
        conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('1', ?, '0', '1100000001', '0', '', ?, ?)",
                     {student(cls), cls, S});
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString caption = sheetButtonPlan("Command15")->caption.trimmed();
    struct Row {
        const char* label;
        BatchScope scope;
        BatchQuestion question;
        int selected;
        bool gradeFromSelected;
        QStringList classes; // printed, in order
        QString pdf;         // the PDF's name
    };
    const Row rows[] = {
        {"the whole school, one question", BatchScope::WholeSchool, BatchQuestion::OncePerRun, 1, false, {A1, A2, B1},
         caption + " - جميع الفصول " + today + ".pdf"},
        {"the whole school, a question for every class", BatchScope::WholeSchool, BatchQuestion::EachClass, 0, false,
         {A1, A2, B1}, caption + " - جميع الفصول " + today + ".pdf"},
        {"the grade from the selected class", BatchScope::WholeGrade, BatchQuestion::OncePerRun, 0, true, {A1, A2},
         caption + " - الصف عام-أول " + today + ".pdf"},
        {"the whole school, no question", BatchScope::WholeSchool, BatchQuestion::None, 2, false, {A1, A2, B1},
         caption + " - جميع الفصول " + today + ".pdf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        report::resetLayouts();
        QTemporaryDir out;
        QStringList told;
        report::PrintSession::setFallbackFolder(out.path());
        report::PrintSession::setMessageSink([&](const QString&, const QString& text) { told << text; });
        report::setPrintSystem(std::make_shared<test::FakePrintSystem>());

        // The runner's own wait window and print session.
        BatchRunner runner;
        auto& h = runner.hooks();
        h.loadRoster = [&](const BatchClass& cls) { Header_Click(conn, cls.section, cls.subject); };
        h.ask = [](const QString&, const QString&) { return true; };
        h.tell = [&](const QString&, const QString& text) { told << text; };
        const test::PaintedTexts painted("BatchWait");
        BatchRunner::Job job;
        job.scope = row.scope;
        job.question = row.question;
        job.section = S;
        job.entries = {A1, A2, B1};
        job.selected = row.selected;
        job.gradeFromSelected = row.gradeFromSelected;
        job.batchName = caption;
        job.prepare = [](const BatchClass& cls) -> report::ReportLayout& {
            return prepareSheetButton(*sheetButtonPlan("Command15"), cls.section, cls.subject);
        };
        QElapsedTimer clock;
        clock.start();
        int turns = 0;
        BatchResult r;
        {
            const test::LoopTurns loop;
            r = runner.run(job);
            turns = loop.turns();
        }
        const qint64 took = clock.elapsed();

        const int n = int(row.classes.size());
        EXPECT_EQ(r.printed, n);
        // A pause of any length would turn the event loop thousands of times.
        EXPECT_GE(turns, 1);
        EXPECT_LE(turns, 3 * n) << "the run waited";
        EXPECT_LT(took, n * 2500 / 2) << "the run took " << took << " ms";
        for (int k = 0; k < n; ++k) {
            const QString shown = "جارٍ طباعة " + S + " [ " + row.classes[k] + " ]\n" + QString::number(k + 1) +
                                  " من " + QString::number(n);
            EXPECT_TRUE(painted.painted(shown)) << shown.toStdString();
        }
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "BatchWait" && w->isVisible());

        const QStringList pdfs = QDir(out.path()).entryList({"*.pdf"}, QDir::Files);
        ASSERT_EQ(pdfs, QStringList{row.pdf});
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(velmora::isolatedPath(QDir::toNativeSeparators(QDir(out.path()).filePath(pdfs[0])))));
        const QStringList pages = test::pdfPages(QDir(out.path()).filePath(pdfs[0]));
        ASSERT_EQ(pages.size(), n);
        // Each page lists its own class's student, and no other's.
        for (int k = 0; k < n; ++k)
            for (const QString& cls : {A1, A2, B1})
                EXPECT_EQ(pages[k].contains(test::pdfForm(student(cls))), cls == row.classes[k])
                    << "page " << k + 1 << ", " << cls.toStdString() << ": " << pages[k].toStdString();
    }
    report::resetLayouts();
}
