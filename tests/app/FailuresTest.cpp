// Failures injected where the program catches them: a database that cannot
// be read, a file that cannot be written, a printer that refuses, a step that
// throws. Each reaches the user as what failed and why (never as another
// failure) and writes its one line through its subsystem's category.
#include "MainFormSupport.h"
#include "support/FakePrintSystem.h"
#include "support/BlockedFolder.h"
#include "support/Pictures.h"

#include "exams/DataBaseSave.h"
#include "platform/WriteFailure.h"
#include "platform/log/Log.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/workbook/WorkbookSource.h"
#include "printing/BatchRunner.h"
#include "register/LineListFile.h"
#include "register/StudentsSelect.h"
#include "students/Imp_Masarat.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace velmora;

namespace {

const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");
const QString Maths = QStringLiteral("رياضيات");

class Failures : public test::MainFormTest {
protected:
    void TearDown() override {
        blocked.reset();
        QDir(fixedFolder()).removeRecursively();
        delete students::Imp_Masarat::existing();
        delete exams::DataBaseSave::existing();
        if (reg::StudentsSelect* r = reg::StudentsSelect::existing()) r->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::MainFormTest::TearDown();
    }

    // A course section with its teacher and a student; the school's data
    // complete, so that no warning comes between.
    void storeClass(const QStringList& subjects = {Maths}) {
        completeSchoolData();
        for (const QString& subject : subjects) {
            addCourseRow(S1, subject);
            sql("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', 'أ. معلم المادة', '1', '0', '0', '', ?, ?)",
                {subject, S1});
        }
    }
    MainForm* start() {
        MainForm* f = MainForm::instance();
        f->Sho3bah_1->setListIndex(0);
        messages.clear();
        return f;
    }
    void sql(const QString& text, const QVariantList& values = {}, const QString& file = "MyDatabase.mdb") {
        db::Connection c;
        c.Open(data::connectionText(file));
        c.Execute(text, values);
    }
    // A regular file where a folder is wanted: nothing can be made below it,
    // whoever runs the test (root included). It stands in a folder of a
    // fixed name (this run's process number, seven digits), not the random
    // one of the test's home: a message that names it is the same in every
    // run.
    static QString fixedFolder() {
        return QDir(QDir::tempPath())
            .filePath(QStringLiteral("velmora-failures-%1").arg(QCoreApplication::applicationPid(), 7, 10, QLatin1Char('0')));
    }
    QString blockedFolder() {
        const QString blocker = fixedFolder() + "/blocker";
        QDir().mkpath(fixedFolder());
        test::writeFile(blocker, "a file, not a folder");
        return blocker + "/inside";
    }
    // HOME (and so the Desktop) in the test's folder, with a file named
    // Desktop.
    void desktopIsAFile() {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file(".config").toUtf8());
        test::writeFile(home.file("Desktop"), "a file, not a folder");
    }
    struct Case {
        const char* label;
        std::function<void()> arrange; // the data and the injected failure
        std::function<void()> act;
        QString message; // a message shown holds what failed ...
        QString reason;  // ... and why
        QString logLine; // a log line begins so, holds the reason, and is one line
    };

    void check(const Case& c) {
        SCOPED_TRACE(c.label);
        TearDown();
        EXPECT_EQ(ui::busyCount(), 0) << "a window of the case before still holds the main window";
        // Each case in a program folder of its own.
        QDir folder(home.path());
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QDir(folder.filePath(name)).removeRecursively();
            QFile::remove(folder.filePath(name));
        }
        SetUp(); // names the build's reader again, which the reset let go of
        messages.clear();
        log.clear();
        // The box of the failure must show its title, the message and its
        // buttons; it is kept as a picture (VELMORA_PICTURES) for a person
        // to read.
        ++number;
        ui::setMessageAnswerer([this, &c](const ui::ShownMessage& m) {
            messages << m;
            if (m.text.contains(c.message) && ui::currentMessageForm())
                test::checkWindow(ui::currentMessageForm(), QStringLiteral("failure_%1").arg(number, 2, 10, QLatin1Char('0')),
                                  test::messageBoxShows(m));
            return answer;
        });
        c.arrange();
        c.act();
        const QStringList shown = test::messageTexts(messages);
        bool told = false;
        for (const QString& text : shown) {
            told = told || (text.contains(c.message) && text.contains(c.reason));
            // No failure passes for a wrong selection.
            EXPECT_FALSE(text.startsWith(printing::BatchRunner::BadSelectionMessage)) << text.toStdString();
        }
        EXPECT_TRUE(told) << shown.join("\n---\n").toStdString();
        bool logged = false;
        for (const QString& line : log.lines())
            logged = logged || (line.startsWith(c.logLine) && line.contains(c.reason) && !line.contains('\n'));
        EXPECT_TRUE(logged) << log.lines().join("\n").toStdString();
    }

    test::LogCapture log;
    std::unique_ptr<test::BlockedFolder> blocked;
    int number = 0;
};

} // namespace

TEST_F(Failures, EachIsToldWithItsReasonAndLogged) {
    const QString noT1 = "no such table: T1";
    const Case cases[] = {
        {"start-up: the calendar fails",
         [this] {
             storeClass();
             MainForm::Hooks h;
             h.anotherCopyRunning = [] { return false; };
             h.endProcess = [](int) {};
             h.todayFromCalendar = []() -> QString { throw std::runtime_error("جدول السنة تالف"); };
             MainForm::setHooks(h);
         },
         [this] { MainForm::instance(); },
         "حساب تاريخ اليوم في نافذة التقويم", "جدول السنة تالف",
         "velmora.app: start-up step: working out today's date in the calendar window failed"},
        {"start-up: the main database is not a database",
         [this] { test::writeFile(data::DataRoot::databaseFile("MyDatabase.mdb"), QByteArray(4096, 'x')); },
         [this] { MainForm::instance(); }, "الملف ليس قاعدة بيانات", "MyDatabase.mdb",
         "velmora.app: start-up step: checking the main database failed"},
        {"the subjects of a section cannot be read",
         [this] { storeClass(); },
         [this] {
             MainForm* f = start();
             sql("DROP TABLE T1");
             f->Sho3bah_1->setListIndex(0);
         },
         "تعذرت قراءة مواد", noT1, "velmora.app: reading the subjects of section"},
        {"the hidden Header pressed on a database not read",
         [this] { storeClass(); },
         [this] {
             MainForm* f = start();
             sql("DROP TABLE T1");
             f->Header->click();
         },
         "تعذر تحميل أسماء طلاب الفصل", noT1, "velmora.app: loading the roster (Header) failed"},
        {"a sheet button on a database not read",
         [this] { storeClass(); },
         [this] {
             MainForm* f = start();
             sql("DROP TABLE T1");
             f->SheetButtons["Command14"]->click();
         },
         printing::BatchRunner::DatabaseNotReadMessage, noT1, "velmora.printing: preparing القرآن for «"},
        {"a Quran item on a database not read",
         [this] { storeClass(); },
         [this] {
             MainForm* f = start();
             sql("DROP TABLE T1");
             f->TF_Click(6);
         },
         printing::BatchRunner::DatabaseNotReadMessage, noT1, "velmora.app: Quran item 6 for"},
        {"a lists-panel item on a database not read",
         [this] { storeClass(); },
         [this] {
             MainForm* f = start();
             sql("DROP TABLE T1");
             f->PrNames_Click(14);
         },
         "تعذر إعداد الكشف للفصل المختار", noT1, "velmora.printing: lists panel item 14: loading the class failed"},
        {"the marks sheet on schemes that cannot be read",
         [this] {
             storeClass();
             test::writeFile(data::DataRoot::databaseFile("marks_data.mdb"), QByteArray(4096, 'x'));
         },
         [this] { start()->PrNames_Click(0); }, "تعذر إعداد كشف الدرجات", "marks_data.mdb",
         "velmora.printing: marks sheet of " + S1},
        {"a batch whose PDF cannot be written (no printer)",
         [this] {
             storeClass({Maths, "علوم"});
             report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
             report::PrintSession::setFallbackFolder(blockedFolder());
         },
         [this] {
             MainForm* f = start();
             f->ChAll->setChecked(true);
             f->SheetButtons["Command14"]->click();
         },
         printing::BatchRunner::RunNotSavedMessage, "تعذرت كتابة الملف", "velmora.printing: printing القرآن for «"},
        {"a printer that refuses the sheets",
         [this] {
             storeClass({Maths, "علوم"});
             auto printers = test::FakePrintSystem::printerTakingJobs();
             printers->answer = report::JobAnswer{};
             printers->answer.refusal = report::Refusal::NotAccepting;
             printers->answer.words = "Destination \"office\" is not accepting jobs.";
             report::setPrintSystem(printers);
             report::PrintSession::setFallbackFolder(home.file("Documents"));
         },
         [this] {
             MainForm* f = start();
             f->ChAll->setChecked(true);
             f->SheetButtons["Command14"]->click();
         },
         "لم تُطبع أوراق الدفعة على الطابعة", report::refusalReason(report::Refusal::NotAccepting, {}),
         "velmora.report: printing "},
        {"a names export whose Desktop cannot be made",
         [this] {
             storeClass();
             desktopIsAFile();
         },
         [this] { start()->PrNames_Click(16); }, "تعذر تصدير الأسماء", "تعذر إنشاء مجلد سطح المكتب",
         "velmora.printing: exporting the names to Excel failed"},
        {"an import whose section list cannot be refreshed",
         [this] {
             storeClass();
             data::schoolData().setField("LoadFile", test::fixture("tracks_ok.xlsx"));
         },
         [this] {
             start();
             sql("DROP TABLE T1");
             students::Imp_Masarat::instance()->AddNames->click();
         },
         "حُفظت الأسماء، وتعذر تحديث قائمة الفصول", noT1,
         "velmora.data: reading the course sections failed"},
        {"an import where the program's reader is missing",
         [this] {
             storeClass();
             data::schoolData().setField("LoadFile", test::fixture("tracks_ok.xlsx"));
             // The program's own lookup: nothing beside a test program.
             workbook::detail::setReaderCommand({});
         },
         [this] {
             start();
             students::Imp_Masarat::instance()->AddNames->click();
         },
         "جزء البرنامج الذي يقرأ ملفات الإكسل", "الملف غير موجود", "velmora.students: reading the workbook "},
        {"the register's behaviour codes cannot be read",
         [this] {
             storeClass();
             QDir().mkpath(reg::codesFilePath());
         },
         [this] { start()->MainSelect_Click(3); }, "تعذرت قراءة الرموز السلوكية", "ClassifiStudents.ini",
         "velmora.register: reading "},
        {"a label that the label editor cannot write",
         [this] {
             storeClass();
             sql("CREATE TRIGGER full BEFORE INSERT ON T1 BEGIN SELECT RAISE(ABORT, 'القرص ممتلئ'); END", {},
                 "Labels.mdb");
         },
         [this] {
             start();
             exams::DataBaseSave* w = exams::DataBaseSave::Show();
             w->cmdAdd_Click();
             for (int k = 0; k < 4; ++k) w->Dat[k]->setText("نص");
             w->SaveChanges_Click();
         },
         "لم يُحفظ الملصق", "القرص ممتلئ", "velmora.exams: adding a label failed"},
    };
    for (const Case& c : cases) check(c);
}

// A file that cannot be written tells why, in Arabic, wherever it is
// written: the sheet printed without a printer, a batch's PDF, the names
// exported to Excel and to Word. The folder is a file, refuses writing, or
// lies on a full disk; the message holds the reason, the log line the reason,
// the system's own words and the plain path.
TEST_F(Failures, FilesNotWrittenTellWhy) {
    using Kind = test::BlockedFolder::Kind;
    struct Writer {
        const char* label;
        std::function<void(const QString& folder)> arrange; // files go into `folder`
        std::function<void()> act;
        QString message;
    };
    const Writer writers[] = {
        {"the sheet printed without a printer",
         [this](const QString& folder) {
             storeClass();
             report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
             report::PrintSession::setFallbackFolder(folder);
         },
         [this] { start()->PrNames_Click(7); }, "تعذرت كتابة الملف"},
        {"a batch's PDF",
         [this](const QString& folder) {
             storeClass({Maths, "علوم"});
             report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
             report::PrintSession::setFallbackFolder(folder);
         },
         [this] {
             MainForm* f = start();
             f->ChAll->setChecked(true);
             f->SheetButtons["Command14"]->click();
         },
         "تعذرت كتابة الملف"},
        {"the names to Excel",
         [this](const QString&) { storeClass(); },
         [this] { start()->PrNames_Click(16); }, "تعذر تصدير الأسماء"},
        {"the names to Word",
         [this](const QString&) { storeClass(); },
         [this] { start()->PrNames_Click(17); }, "تعذر تصدير الأسماء"},
    };
    const struct {
        Kind kind;
        const char* label;
    } folders[] = {{Kind::FileInTheWay, "a file in the folder's place"},
                   {Kind::RefusesWriting, "a folder that refuses writing"},
                   {Kind::DiskFull, "a full disk"}};
    QStringList skipped;
    for (const auto& folder : folders) {
        for (const Writer& w : writers) {
            const QString label = QStringLiteral("%1: %2").arg(QLatin1String(w.label), QLatin1String(folder.label));
            const std::string labelText = label.toStdString();
            SCOPED_TRACE(labelText);
            // Whether this machine can make such a folder, and the error
            // number a write into it meets.
            int error = 0;
            {
                const test::BlockedFolder probe(folder.kind, home.file("probe"));
                if (!probe.made()) {
                    skipped << label + ": " + probe.why();
                    continue;
                }
                error = probe.error();
            }
            QString path;
            const Case c{labelText.c_str(),
                         [&] {
                             // The exports write into the Desktop of a home of the test's own.
                             desktopIsAFile();
                             QFile::remove(home.file("Desktop"));
                             const bool exports = QByteArray(w.label).startsWith("the names");
                             blocked = std::make_unique<test::BlockedFolder>(
                                 folder.kind, exports ? home.file("Desktop") : home.file("Documents"));
                             path = QDir::toNativeSeparators(blocked->path());
                             w.arrange(blocked->path());
                         },
                         [&] { w.act(); },
                         w.message, files::writeReason(error), "velmora."};
            check(c);
            // The log line names the path as it is and gives the system's own
            // words for the reason.
            bool plain = false;
            for (const QString& line : log.lines())
                plain = plain || (line.contains(files::writeReason(error)) && line.contains(path) &&
                                  line.contains(SystemCause(error).systemWords()) && line == withoutDirectionMarks(line));
            EXPECT_TRUE(plain) << path.toStdString() << "\n" << log.lines().join("\n").toStdString();
        }
    }
    if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join("\n").toStdString();
}

// A log line names a file as it is: none of the invisible marks that keep it
// apart in a message (isolates, the left-to-right mark before digits after
// Arabic letters, the Arabic letter mark) reaches it.
TEST(LogLine, HoldsNoDirectionMark) {
    test::LogCapture log;
    const QString name = QStringLiteral("كشوف الرياضيات 1-1 2026-12-13.pdf");
    log::failure(lcPrinting(), QStringLiteral("writing ") + isolated(name),
                 QStringLiteral("تعذرت كتابة الملف ") + isolatedPath("/home/x/" + name) + QChar(0x061C) + QChar(0x200F));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "velmora.printing: writing " + name + " failed: تعذرت كتابة الملف /home/x/" + name);
}

// Every reason the system gives for a file not read or not written reaches
// the user as an Arabic sentence, kept whole (no English words, nothing a
// line could break apart): each error number there is; and a file that
// cannot be read says why (missing, a folder in its place, refused).
TEST(FileReasons, EveryNumberIsToldInArabic) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression arabic(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    for (int e = 0; e <= 133; ++e) {
        const QString reason = files::writeReason(e);
        EXPECT_FALSE(reason.contains(latin)) << e << ": " << reason.toStdString();
        EXPECT_TRUE(reason.contains(arabic)) << e << ": " << reason.toStdString();
        EXPECT_FALSE(reason.contains(QLatin1Char('\n'))) << e;
    }
    test::ScopedHome home;
    const QString folder = home.file("a folder");
    QDir().mkpath(folder);
    const QString refused = home.file("refused.ini");
    test::writeFile(refused, "x");
    QFile::setPermissions(refused, QFileDevice::WriteOwner);
    const struct {
        QString path;
        int error;
    } cases[] = {{home.file("missing.ini"), ENOENT}, {folder, EISDIR}, {refused, EACCES}};
    for (const auto& c : cases) {
        if (c.error == EACCES && geteuid() == 0) continue; // permissions do not bind root
        EXPECT_EQ(files::readError(c.path, 0), c.error) << c.path.toStdString();
    }
}
