// Printing the configurable marks sheet for one subject, every subject of a
// section and every section of the school: the questions, the snapshot of
// (section, subject) pairs, the pause after each sheet, what was not printed
// named at the end, and one PDF for the batch without a printer.
#include "support/FakePrintSystem.h"
#include "support/TestSupport.h"

#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/BidiText.h"
#include "platform/db/Connection.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/ReportError.h"
#include "platform/ui/MessageBox.h"
#include "printing/ClassRoster.h"
#include "printing/MarksBatch.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::printing;

namespace {

const QString SecA = QStringLiteral("الشعبة 5");
const QString SecB = QStringLiteral("الشعبة 6");
const QString Track = QStringLiteral("الأول الثانوي مسار 1");
const QString Maths = QStringLiteral("رياضيات");
const QString Unknown = QStringLiteral("مادة بلا توزيع");
const QString Physics = QStringLiteral("فيزياء 1");
const QString Chemistry = QStringLiteral("كيمياء 1");

// What a printed sheet held when it was sent.
struct Printed {
    QString section;  // the sheet's class label
    QString subject;  // the sheet's subject line
    QStringList names;
    bool operator==(const Printed& o) const { return section == o.section && subject == o.subject && names == o.names; }
};

class MarksBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data::DataRoot::ensureCreated());
        conn.Open(data::connectionText());
        // Section A: three subjects (the middle one without a scheme);
        // section B: one subject; each subject with its own students.
        row("0", "أ. معلم الرياضيات", "1", "0", Maths, SecA);
        row("1", "طالب رياضيات", "0", "1100000001", Maths, SecA);
        row("0", "أ. معلم المادة", "1", "0", Unknown, SecA);
        row("1", "طالب المادة", "0", "1100000002", Unknown, SecA);
        row("0", "أ. معلم الفيزياء", "1", "0", Physics, SecA);
        row("1", "طالب فيزياء أول", "0", "1100000003", Physics, SecA);
        row("2", "طالب فيزياء ثان", "0", "1100000004", Physics, SecA);
        row("0", "أ. معلم الكيمياء", "1", "0", Chemistry, SecB);
        row("1", "طالب كيمياء", "0", "1100000005", Chemistry, SecB);
        conn.Execute("INSERT INTO masarat (d0, d1, d3, d7) VALUES ('01', 'طالب مسار', '1200000001', ?)", {Track});

        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            messages << m;
            return ui::Answer::Ok;
        });
        batch.ask = [this](const QString& text, int style) {
            questions << text;
            styles << style;
            return goOn;
        };
        batch.wait = [this](double s) {
            waits << s;
            if (duringPause) duringPause();
        };
        batch.loadRoster = [this](const SheetPair& p) { Header_Click(conn, p.section, p.subject); };
        batch.print = [this](report::ReportLayout& l) {
            Printed p{l.control("Section4", "class").Caption(), l.control("Section4", "subject").Caption(), {}};
            const db::Recordset& rows = classRoster().rows();
            for (int r = 0; r < rows.recordCount(); ++r) p.names << rows.valueAt(r, 1).toString();
            printed << p;
        };
        batch.progress = [this](const SheetPair& p, int n, int total) {
            steps << (n == 0 ? QStringLiteral("end") : QStringLiteral("%1/%2 %3").arg(n).arg(total).arg(p.subject));
        };
    }
    void row(const char* d0, const QString& d1, const char* d2, const char* d3, const QString& d6, const QString& d7) {
        conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES (?, ?, ?, ?, '0', '', ?, ?)",
                     {QString::fromLatin1(d0), d1, QString::fromLatin1(d2), QString::fromLatin1(d3), d6, d7});
    }

    test::ScopedHome home;
    db::Connection conn;
    MarksBatch batch;
    bool goOn = true;
    std::function<void()> duringPause;
    QStringList questions, steps;
    QList<int> styles;
    QList<double> waits;
    QList<Printed> printed;
    QList<ui::ShownMessage> messages;
};

TEST_F(MarksBatchTest, ChosenSubjectAsksOnceAndPrintsOneSheetWithoutPause) {
    Header_Click(conn, SecA, Physics);
    goOn = false;
    MarksBatchResult r = batch.printChosen({SecA, Physics}, false);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(printed.isEmpty());

    goOn = true;
    r = batch.printChosen({SecA, Physics}, false);
    EXPECT_EQ(questions.value(0), QStringLiteral(" هل تريد طباعة كشف بأسماء\r\n طلاب  الشعبة 5 للمادة  فيزياء 1"));
    EXPECT_EQ(styles, QList<int>({0, 0}));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0], (Printed{SecA, Physics, {"طالب فيزياء أول", "طالب فيزياء ثان"}}));
    EXPECT_EQ(report::layout(MarksSheetLayout).Orientation(), report::PortraitCode);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MarksBatchTest, SectionBatchPrintsEachSubjectWithItsRosterAndNamesTheOneWithoutScheme) {
    const MarksBatchResult r = batch.printSection(SecA, {Maths, Unknown, Physics}, false);
    EXPECT_EQ(questions, QStringList({QStringLiteral(" هل تريد طباعة كشوف\r\n طلاب  الشعبة 5")}));
    EXPECT_EQ(styles, QList<int>({0}));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], (Printed{SecA, Maths, {"طالب رياضيات"}}));
    EXPECT_EQ(printed[1], (Printed{SecA, Physics, {"طالب فيزياء أول", "طالب فيزياء ثان"}}));
    // A pause after every sheet tried, the subject without a scheme included.
    EXPECT_EQ(waits, QList<double>({1.5, 1.5, 1.5}));
    EXPECT_EQ(steps, QStringList({"1/3 " + Maths, "2/3 " + Unknown, "3/3 " + Physics, "end"}));
    // One message at the end, naming the class and the course's key, and
    // where a school adds the course's scheme.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("لم تُطبع الكشوف الآتية:\r\nالشعبة 5 [ مادة بلا توزيع ]: لا توجد بيانات للمادة مادة بلا توزيع\r\n") + schemesKeptLine());
    EXPECT_EQ(messages[0].style, 1);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.printed, 2);

    // An empty subject list: the question, nothing printed, no pause.
    waits.clear();
    printed.clear();
    batch.printSection(SecA, {}, false);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(MarksBatchTest, SchoolBatchSkipsTrackClassesAndWorksOnItsSnapshot) {
    QStringList sections{SecA, SecB, Track};
    // The selector's entries emptied during a pause do not change what the
    // batch prints.
    duringPause = [&] { sections.clear(); };
    batch.printSchool(sections, false);
    EXPECT_EQ(questions, QStringList({QStringLiteral(" هل تريد طباعة كشوف\r\n جميع شعب المدرسة  ")}));
    EXPECT_EQ(styles, QList<int>({1}));
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0].subject, Maths); // the section's subjects in the selector's order
    EXPECT_EQ(printed[1].subject, Physics);
    EXPECT_EQ(printed[2].section, SecB);
    EXPECT_EQ(printed[2].subject, Chemistry);
    EXPECT_EQ(printed[2].names, QStringList({"طالب كيمياء"}));
    // No sheet and no pause for the track class; the closing message names
    // it, and why, after the sheets that were not printed.
    EXPECT_EQ(waits.size(), 4);
    ASSERT_EQ(messages.size(), 1);
    const QString skippedPart = QStringLiteral("لم تُطبع كشوف لصفوف المسارات الآتية، لأن قوائمها لا تذكر المواد "
                                               "وكشف الدرجات يُعدّ لكل مادة:\r\n") + Track;
    EXPECT_TRUE(messages[0].text.contains(Unknown));
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("\r\n\r\n") + skippedPart)) << messages[0].text.toStdString();

    // A school of track classes only: nothing printed, one ordinary message
    // that names them.
    messages.clear();
    printed.clear();
    const MarksBatchResult r = batch.printSchool({Track}, false);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(r.skipped, QStringList({Track}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, skippedPart);
    EXPECT_EQ(messages[0].style, 0);
}

TEST_F(MarksBatchTest, RosterThatCannotBeLoadedIsNamedAndTheBatchGoesOn) {
    batch.loadRoster = [this](const SheetPair& p) {
        if (p.subject == Maths) throw RosterError(QStringLiteral("لم يتم اختيار الفصل"));
        Header_Click(conn, p.section, p.subject);
    };
    batch.printSection(SecA, {Maths, Physics}, false);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].subject, Physics);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("الشعبة 5 [ رياضيات ]: تعذر تحميل أسماء الطلاب")));
}

// Each sheet not printed is named with its reason, and a hint stands
// directly under the sheets it serves: where schemes are kept under the
// course without one, never under a sheet that failed for another reason. A
// batch whose PDF cannot be written stops there, says why first, and keeps
// no file.
TEST_F(MarksBatchTest, EachFailureStandsWithItsOwnHint) {
    const QString noScheme = QStringLiteral("الشعبة 5 [ مادة بلا توزيع ]: لا توجد بيانات للمادة مادة بلا توزيع");
    // A printer that refuses the physics sheet.
    batch.print = [](report::ReportLayout& l) {
        if (l.control("Section4", "subject").Caption() == Physics)
            throw report::ReportError(report::ReportErrorKind::Output, QStringLiteral("الطابعة رفضت الكشف"));
    };
    batch.printSection(SecA, {Unknown, Physics}, false);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("لم تُطبع الكشوف الآتية:\r\n") + noScheme + "\r\n" + schemesKeptLine() +
                                    "\r\n\r\nالشعبة 5 [ فيزياء 1 ]: تعذرت الطباعة: الطابعة رفضت الكشف");

    // No printer, and a file where the Documents folder should be.
    messages.clear();
    waits.clear();
    QTemporaryDir folder;
    test::writeFile(folder.filePath("Documents"), "a file, not a folder");
    report::PrintSession::setFallbackFolder(folder.filePath("Documents"));
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    batch.print = nullptr;
    const MarksBatchResult r = batch.printSection(SecA, {Unknown, Maths, Physics}, false);
    EXPECT_EQ(r.printed, 0);
    EXPECT_EQ(waits.size(), 1) << "the batch stops at the sheet its file refused";
    ASSERT_EQ(messages.size(), 1);
    const QStringList lines = messages[0].text.split("\r\n");
    ASSERT_GE(lines.size(), 5) << messages[0].text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("توقفت الطباعة، فلم تُحفظ الكشوف"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("تعذرت كتابة الملف ")) &&
                lines[1].endsWith(QStringLiteral("\nفي المسار ملف في مكان مجلد")))
        << lines[1].toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({noScheme, schemesKeptLine()}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Documents"});
}

// Without a printer, the whole batch is one PDF and one message.
TEST_F(MarksBatchTest, WithoutPrinterTheBatchIsOnePdf) {
    QTemporaryDir folder;
    QStringList sessionMessages;
    report::PrintSession::setFallbackFolder(folder.path());
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    report::PrintSession::setMessageSink([&](const QString&, const QString& text) { sessionMessages << text; });
    batch.print = nullptr; // the batch's own print session
    batch.printSection(SecA, {Maths, Physics}, false);

    ASSERT_EQ(sessionMessages.size(), 1);
    EXPECT_TRUE(messages.isEmpty());
    const QStringList pdfs = QDir(folder.path()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(sessionMessages[0].contains(velmora::isolatedPath(QDir::toNativeSeparators(folder.filePath(pdfs[0])))));
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", folder.filePath(pdfs[0]), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    QString all = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    all.remove(QRegularExpression("[\u200e\u200f\u202a-\u202e]"));
    const QStringList pages = all.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    const QString kc = QStringLiteral("طالب فيزياء ثان").normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(all.contains(QStringLiteral("طالب رياضيات").normalized(QString::NormalizationForm_KC))) << all.toStdString();
    EXPECT_TRUE(all.contains(kc));
}

} // namespace
