// Printing the configurable marks sheet for one subject, every subject of a
// section and every section of the school: the questions, the snapshot of
// (section, subject) pairs, what was not printed named at the end and in the
// log, and a batch without a printer: one PDF, no pause, its wait window
// painted for every sheet.
#include "support/BatchWatch.h"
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

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QPrinter>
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
        batch.loadRoster = [this](const SheetPair& p) { Header_Click(conn, p.section, p.subject); };
        batch.print = [this](report::ReportLayout& l) {
            Printed p{l.control("Section4", "class").Caption(), l.control("Section4", "subject").Caption(), {}};
            const db::Recordset& rows = classRoster().rows();
            for (int r = 0; r < rows.recordCount(); ++r) p.names << rows.valueAt(r, 1).toString();
            printed << p;
            if (duringPrint) duringPrint();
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
    std::function<void()> duringPrint;
    QStringList questions, steps;
    QList<int> styles;
    QList<Printed> printed;
    QList<ui::ShownMessage> messages;
};

TEST_F(MarksBatchTest, ChosenSubjectAsksOnceAndPrintsOneSheet) {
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
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MarksBatchTest, SectionBatchPrintsEachSubjectWithItsRosterAndNamesTheOneWithoutScheme) {
    const MarksBatchResult r = batch.printSection(SecA, {Maths, Unknown, Physics}, false);
    EXPECT_EQ(questions, QStringList({QStringLiteral(" هل تريد طباعة كشوف\r\n طلاب  الشعبة 5")}));
    EXPECT_EQ(styles, QList<int>({0}));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], (Printed{SecA, Maths, {"طالب رياضيات"}}));
    EXPECT_EQ(printed[1], (Printed{SecA, Physics, {"طالب فيزياء أول", "طالب فيزياء ثان"}}));
    // A step for every sheet tried, the subject without a scheme included.
    EXPECT_EQ(steps, QStringList({"1/3 " + Maths, "2/3 " + Unknown, "3/3 " + Physics, "end"}));
    // One message at the end, naming the class and the course's key, and
    // where a school adds the course's scheme.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("لم تُطبع الكشوف الآتية:\r\nالشعبة 5 [ مادة بلا توزيع ]: لا توجد بيانات للمادة مادة بلا توزيع\r\n") + schemesKeptLine());
    EXPECT_EQ(messages[0].style, 1);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.printed, 2);

    // An empty subject list: the question, nothing printed, no step.
    steps.clear();
    printed.clear();
    batch.printSection(SecA, {}, false);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(MarksBatchTest, SchoolBatchSkipsTrackClassesAndWorksOnItsSnapshot) {
    QStringList sections{SecA, SecB, Track};
    // The selector's entries emptied while the batch prints do not change
    // what it prints.
    duringPrint = [&] { sections.clear(); };
    batch.printSchool(sections, false);
    EXPECT_EQ(questions, QStringList({QStringLiteral(" هل تريد طباعة كشوف\r\n جميع شعب المدرسة  ")}));
    EXPECT_EQ(styles, QList<int>({1}));
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0].subject, Maths); // the section's subjects in the selector's order
    EXPECT_EQ(printed[1].subject, Physics);
    EXPECT_EQ(printed[2].section, SecB);
    EXPECT_EQ(printed[2].subject, Chemistry);
    EXPECT_EQ(printed[2].names, QStringList({"طالب كيمياء"}));
    // No sheet and no step for the track class; the closing message names
    // it, and why, after the sheets that were not printed.
    EXPECT_EQ(steps.size(), 5);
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
    steps.clear();
    QTemporaryDir folder;
    test::writeFile(folder.filePath("Documents"), "a file, not a folder");
    report::PrintSession::setFallbackFolder(folder.filePath("Documents"));
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    batch.print = nullptr;
    const MarksBatchResult r = batch.printSection(SecA, {Unknown, Maths, Physics}, false);
    EXPECT_EQ(r.printed, 0);
    EXPECT_EQ(steps, QStringList({"1/3 " + Unknown, "2/3 " + Maths, "end"})) << "the batch stops at the sheet its file refused";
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

// A failure's log line names the batch, as its PDF is named, and the class;
// the chosen subject's sheet alone names its class.
TEST_F(MarksBatchTest, FailureLogLinesNameTheBatchAndTheClass) {
    batch.print = [](report::ReportLayout& l) {
        if (l.control("Section4", "subject").Caption() == Physics)
            throw report::ReportError(report::ReportErrorKind::Output, QStringLiteral("الطابعة رفضت الكشف"));
    };
    batch.loadRoster = [this](const SheetPair& p) {
        if (p.section == SecB) throw RosterError(QStringLiteral("لا صف"));
        Header_Click(conn, p.section, p.subject);
    };
    test::LogCapture log;
    batch.printSection(SecA, {Unknown, Physics}, false);
    batch.printSchool({SecB}, false);
    Header_Click(conn, SecA, Physics);
    batch.printChosen({SecA, Physics}, false);
    const QString lead = QStringLiteral("velmora.printing: printing «");
    EXPECT_EQ(log.lines(),
              QStringList({lead + "كشوف درجات الشعبة 5», the marks sheet of «الشعبة 5 [ مادة بلا توزيع ]» failed: "
                                  "لا توجد بيانات للمادة مادة بلا توزيع",
                           lead + "كشوف درجات الشعبة 5», the marks sheet of «الشعبة 5 [ فيزياء 1 ]» failed: تعذرت "
                                  "الطباعة: الطابعة رفضت الكشف",
                           lead + "كشوف درجات جميع الشعب», the marks sheet of «الشعبة 6 [ كيمياء 1 ]» failed: تعذر "
                                  "تحميل أسماء الطلاب: لا صف",
                           "velmora.printing: marks sheet of الشعبة 5 [ فيزياء 1 ] failed: تعذرت الطباعة: الطابعة "
                           "رفضت الكشف"}));
}

// What the user clicks or types while a batch runs is dropped, during its
// last sheet too: no command starts in the middle of a batch, nor after it
// from what was done meanwhile. The same click and key outside a batch act.
TEST_F(MarksBatchTest, WhatTheUserDoesDuringABatchIsDropped) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("زر"), &window);
    auto* field = new QLineEdit(&window);
    field->move(0, 40);
    window.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    const auto act = [&] {
        const QPointF at = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(at);
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
        QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    };
    batch.loadRoster = [&](const SheetPair& p) {
        Header_Click(conn, p.section, p.subject);
        act();
    };
    const MarksBatchResult r = batch.printSection(SecA, {Maths, Physics}, false);
    EXPECT_EQ(r.printed, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(field->text().isEmpty());
    act();
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}

// What the batch's wait window shows each time it is painted: its count
// ("الكشف n من N") and its line, beside the number of sheets whose roster
// had been loaded by then (the sheet being drawn is the next one).
class CardPaints : public QObject {
public:
    explicit CardPaints(const int& loaded) : loaded_(loaded) { QCoreApplication::instance()->installEventFilter(this); }
    struct Paint {
        QString text;
        int loaded;
    };
    QList<Paint> paints;
    // The counts painted, each named by its sheet (from 1), in order.
    QList<int> countsPainted() const {
        QList<int> n;
        for (const Paint& p : paints)
            if (p.text.startsWith(QStringLiteral("الكشف "))) n << p.text.section(QLatin1Char(' '), 1, 1).toInt();
        return n;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->window()->objectName() == "MarksBatchWait")
                paints.append({label->text(), loaded_});
        return QObject::eventFilter(watched, event);
    }

private:
    const int& loaded_;
};

// Without a printer a batch is one PDF holding every sheet in order, told in
// one message. The sheets follow one another with no pause (six sheets took
// 9 s of pauses). The wait window names the sheet being drawn whenever it is
// painted; it is painted for the first and the last sheet (here the sheets
// are faster than a screen's frame, so maybe for no other), then closed.
TEST_F(MarksBatchTest, WithoutPrinterTheBatchIsOnePdfDrawnWithoutPauses) {
    QTemporaryDir folder;
    QStringList sessionMessages;
    report::PrintSession::setFallbackFolder(folder.path());
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    report::PrintSession::setMessageSink([&](const QString&, const QString& text) { sessionMessages << text; });
    batch.print = nullptr; // the batch's own print session
    batch.progress = MarksBatch::showProgress; // the batch's own wait window
    const test::PaintedTexts painted("MarksBatchWait");
    int loaded = 0;
    const CardPaints card(loaded);
    batch.loadRoster = [&](const SheetPair& p) {
        Header_Click(conn, p.section, p.subject);
        ++loaded;
    };
    const QStringList subjects{Maths, Physics, Maths, Physics, Maths, Physics};
    QElapsedTimer clock;
    clock.start();
    int turns = 0;
    MarksBatchResult r;
    {
        const test::LoopTurns loop;
        r = batch.printSection(SecA, subjects, false);
        turns = loop.turns();
    }
    const qint64 took = clock.elapsed();

    EXPECT_EQ(r.printed, 6);
    // A pause of any length would turn the event loop thousands of times;
    // painting between the sheets turns it about once a sheet.
    EXPECT_GE(turns, 1);
    EXPECT_LE(turns, 3 * 6) << "the batch waited";
    EXPECT_LT(took, 6 * 1500 / 2) << "the whole batch took " << took << " ms";
    for (int n : {1, 6})
        EXPECT_TRUE(painted.painted(QStringLiteral("الكشف %1 من 6").arg(n))) << "sheet " << n << " not shown";
    EXPECT_TRUE(painted.painted(QStringLiteral("الشعبة 5 [ فيزياء 1 ]")));
    ASSERT_FALSE(card.paints.isEmpty());
    for (const CardPaints::Paint& p : card.paints) {
        if (p.text.startsWith(QStringLiteral("الكشف "))) {
            EXPECT_EQ(p.text, QStringLiteral("الكشف %1 من 6").arg(p.loaded + 1)) << "painted while another sheet was drawn";
        } else if (p.text.startsWith(SecA)) {
            EXPECT_EQ(p.text, SecA + QStringLiteral(" [ ") + subjects[p.loaded] + QStringLiteral(" ]"));
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "MarksBatchWait" && w->isVisible());

    ASSERT_EQ(sessionMessages.size(), 1);
    EXPECT_TRUE(messages.isEmpty());
    const QStringList pdfs = QDir(folder.path()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(sessionMessages[0].contains(velmora::isolatedPath(QDir::toNativeSeparators(folder.filePath(pdfs[0])))));
    const QStringList pages = test::pdfPages(folder.filePath(pdfs[0]));
    ASSERT_EQ(pages.size(), 6);
    const QString maths = test::pdfForm(QStringLiteral("طالب رياضيات"));
    const QString physics = test::pdfForm(QStringLiteral("طالب فيزياء ثان"));
    for (int k = 0; k < 6; ++k) {
        const bool even = k % 2 == 0;
        EXPECT_TRUE(pages[k].contains(even ? maths : physics)) << "page " << k + 1 << ": " << pages[k].toStdString();
        EXPECT_FALSE(pages[k].contains(even ? physics : maths)) << "page " << k + 1;
    }
}

// A batch whose sheets each take longer than a screen's frame paints its
// wait window for every sheet, in order, each paint naming the sheet then
// drawn.
TEST_F(MarksBatchTest, SheetsSlowerThanAFrameAreEachShown) {
    batch.progress = MarksBatch::showProgress;
    int loaded = 0;
    const CardPaints card(loaded);
    batch.loadRoster = [&](const SheetPair& p) {
        Header_Click(conn, p.section, p.subject);
        ++loaded;
        QElapsedTimer slow;
        slow.start();
        while (slow.elapsed() < 20) {
        }
    };
    const MarksBatchResult r = batch.printSection(SecA, {Maths, Physics, Maths, Physics}, false);
    EXPECT_EQ(r.printed, 4);
    EXPECT_EQ(card.countsPainted(), QList<int>({1, 2, 3, 4}));
    for (const CardPaints::Paint& p : card.paints) {
        if (p.text.startsWith(QStringLiteral("الكشف "))) {
            EXPECT_EQ(p.text, QStringLiteral("الكشف %1 من 4").arg(p.loaded + 1));
        }
    }
}

} // namespace
