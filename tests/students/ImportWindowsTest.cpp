// The import windows: the road from the chooser's hand-off through "ابدأ" to
// the end message, the rejection with its offer of help, a damaged workbook,
// the close box refused during an import, the focus, and the record browser.
#include "ImportFixture.h"
#include "support/Pictures.h"

#include "data/Schema.h"
#include "platform/BidiText.h"
#include "platform/ui/HoverLabel.h"
#include "students/CoursesImport.h"
#include "platform/workbook/WorkbookError.h"
#include "students/ImportHandOff.h"
#include "students/Imp_Masarat.h"
#include "students/Imp_SSL.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

#include <cstdio>

using namespace velmora;
using namespace velmora::students;
using velmora::test::fixture;

namespace {

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QString rejectionText(const QString& first) {
    return first + QStringLiteral("\nهل تريد أن تتعرف على طريقة تصدبر الملف من نظام نور؟");
}

// The captions of the two windows' title strips.
const QString CoursesTitle = QStringLiteral("جلب بيانات طلاب المقررات من ملف نظام نور");
const QString TracksTitle = QStringLiteral("جلب بيانات طلاب المسارات من ملف نظام نور");

QString titleOf(const ImportFrame* w) { return qobject_cast<const Imp_SSL*>(w) ? CoursesTitle : TracksTitle; }

// The import window before "ابدأ": its title strip, the workbook picture
// with its caption and the start button.
velmora::test::Shows start(const QString& title) {
    return {{"Title", "Image6", "AddNames"},
            {{"AddNames", QStringLiteral("ابدأ")}},
            {},
            {},
            {},
            {{"Title", title}, {"Image6", QStringLiteral("استيراد أسماء الطلاب من ملف إكسل")}}};
}

// The import window at work: the hourglass and the status line `status`;
// the wait panel's top edge lies on the title strip's last pixel row.
velmora::test::Shows waiting(const QString& status, const QString& title) {
    return {{"Title", "PicWait", "Image2", "Status"}, {{"Status", status}}, {}, {}, {}, {{"Title", title}}, {{"Title", "PicWait"}}};
}

// Presses "استيراد" and watches the import at every pumping of events: the
// first time, runs `meanwhile`; each time, keeps the status line when it is
// new (and checks the window's picture at each new line: the status line
// read whole over the hourglass). Gives the status lines the import showed,
// in order.
QStringList watchStatus(ImportFrame* w, const std::function<void()>& meanwhile) {
    QStringList seen;
    const QString before = w->Status->text();
    bool first = true;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, w, [&] {
        if (first) {
            first = false;
            meanwhile();
        }
        const QString text = w->Status->text();
        if (text.isEmpty() || text == before || (!seen.isEmpty() && seen.last() == text)) return;
        seen << text;
        velmora::test::checkWindow(w,
                                   QStringLiteral("%1_wait_%2").arg(w->objectName().toLower(),
                                                                    seen.size() == 1 ? QStringLiteral("check")
                                                                                     : QStringLiteral("rows")),
                                   waiting(text, titleOf(w)));
    });
    watch.start();
    w->AddNames->click();
    watch.stop();
    return seen;
}

} // namespace

class ImportWindowsTest : public test::ImportFixture {
protected:
    void SetUp() override {
        test::ImportFixture::SetUp();
        setImportHandOff(&importWindows);
    }
    void TearDown() override {
        if (Imp_SSL* w = Imp_SSL::existing()) w->close();
        if (Imp_Masarat* w = Imp_Masarat::existing()) w->close();
        settle();
        test::ImportFixture::TearDown();
    }
    ImportWindowsHandOff importWindows;
    void choose(const char* name) { data::schoolData().setField(QStringLiteral("LoadFile"), fixture(name)); }
};

TEST_F(ImportWindowsTest, CoursesImportFromTheMenuToTheSectionList) {
    Imp_SSL* w = Imp_SSL::instance();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(448, 324));
    w->RunExcel->click();
    EXPECT_EQ(chooserRequests, QStringList({QStringLiteral("استيراد مقررات *.xls")}));

    choose("courses_ok.xls");
    importHandOff()->startCoursesImport();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->AddNames->isVisible());
    EXPECT_EQ(w->focusWidget(), w->AddNames); // Enter starts the import, never a hidden command
    EXPECT_FALSE(shell->window.isEnabled());
    for (QWidget* child : w->findChildren<QWidget*>())
        if (child != w->AddNames) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
        }
    velmora::test::checkWindow(w, QStringLiteral("imp_ssl_start"), start(CoursesTitle));

    QTest::keyClick(w->focusWidget(), Qt::Key_Return); // Enter runs the import
    ASSERT_EQ(shown.size(), 1) << texts().join(" / ").toStdString();
    EXPECT_EQ(shown[0].text, QStringLiteral("تم استيراد بيانات \nعدد الشعب: 5 - عدد الطلاب: 8\n"
                                            "يمكن الآن العمل على البيانات الجديدة"));
    EXPECT_EQ(shown[0].buttons, 1);
    EXPECT_EQ(shown[0].style, 0);
    EXPECT_EQ(t1().size(), 13);
    EXPECT_EQ(data::SheetLayouts, "19,v,w|19,x,y|19,t,u|19,q,u|19,g,n|");
    EXPECT_EQ(shell->sections->entries(), QStringList({QStringLiteral(" الشعبة 3"), QStringLiteral("الشعبة 1"),
                                                       QStringLiteral("الشعبة 2 "), QStringLiteral("الأول الثانوي -9")}));
    EXPECT_EQ(shell->sections->listIndex(), -1);
    // The window unloaded and gave the main window back.
    EXPECT_EQ(Imp_SSL::existing(), nullptr);
    EXPECT_EQ(ui::busyCount(), 0);
    EXPECT_TRUE(shell->window.isEnabled());
}

TEST_F(ImportWindowsTest, RejectedWorkbookOffersTheHelpPage) {
    struct Case { const char* file; ui::Answer answer; bool tracks; } cases[] = {
        {"courses_rejected.xlsx", ui::Answer::Yes, false},
        {"courses_noheader.xls", ui::Answer::No, false},
        {"tracks_rejected.xls", ui::Answer::Yes, true},
        {"courses_ok.xlsx", ui::Answer::No, true}, // a courses workbook has no D5 on Sheet3
    };
    for (const Case& c : cases) {
        shown.clear();
        helpPages.clear();
        answer = c.answer;
        choose(c.file);
        if (c.tracks) {
            importHandOff()->startTracksImport();
            Imp_Masarat::existing()->AddNames->click();
        } else {
            importHandOff()->startCoursesImport();
            Imp_SSL::existing()->AddNames->click();
        }
        ASSERT_EQ(shown.size(), 1) << c.file;
        EXPECT_EQ(shown[0].text, rejectionText(c.tracks ? QStringLiteral("لا يحتوي هذا الملف على بيانات نظام المسارات")
                                                        : QStringLiteral("لا يحتوي هذا الملف على بيانات نظام المقررات")));
        EXPECT_EQ(shown[0].buttons, 5);
        EXPECT_EQ(shown[0].style, 1);
        EXPECT_EQ(helpPages, c.answer == ui::Answer::Yes ? QList<int>{0} : QList<int>{}) << c.file;
        EXPECT_EQ(data::SheetLayouts, QString());
        EXPECT_EQ(t1(), test::KeptT1);
        EXPECT_EQ(masarat(), test::KeptMasarat);
        EXPECT_EQ(Imp_SSL::existing(), nullptr);
        EXPECT_EQ(Imp_Masarat::existing(), nullptr);
        EXPECT_EQ(ui::busyCount(), 0);
        settle();
    }
}

// A workbook that cannot be read (cut short, without its sheet, a cell text
// past the bound): the error message, then the window closes and gives the
// main window back; the stored lists stay as they were.
TEST_F(ImportWindowsTest, UnreadableWorkbookSaysWhatFailedAndGivesTheMainWindowBack) {
    const QString damaged = QStringLiteral("نأسف على هذا الخطأ\nملف الإكسل تالف أو غير مكتمل");
    const std::pair<const char*, QString> cases[] = {
        {"courses_ok_truncated.xlsx", damaged},
        {"tracks_nosheet3.xlsx", QStringLiteral("نأسف على هذا الخطأ\nلا توجد في ملف الإكسل ورقة باسم ") +
                                     velmora::isolated(QStringLiteral("Sheet3"))},
        {"tracks_long_name.xls", damaged},
        {"tracks_long_name.xlsx", damaged},
    };
    for (const auto& [file, text] : cases) {
        shown.clear();
        choose(file);
        const bool tracks = QByteArray(file).startsWith("tracks");
        ImportFrame* w = nullptr;
        if (tracks) {
            importHandOff()->startTracksImport();
            w = Imp_Masarat::existing();
        } else {
            importHandOff()->startCoursesImport();
            w = Imp_SSL::existing();
        }
        ASSERT_NE(w, nullptr);
        QPointer<ImportFrame> window(w);
        bool openDuringMessage = false;
        ui::setMessageAnswerer([&](const ui::ShownMessage& m) {
            shown << m;
            openDuringMessage = window && window->isVisible();
            return ui::Answer::Ok;
        });
        w->AddNames->click();
        ASSERT_EQ(shown.size(), 1) << file;
        EXPECT_EQ(shown[0].text, text) << file;
        EXPECT_EQ(shown[0].buttons, 1);
        EXPECT_EQ(shown[0].style, 1);
        EXPECT_TRUE(openDuringMessage) << file;
        EXPECT_EQ(t1(), test::KeptT1);
        EXPECT_EQ(masarat(), test::KeptMasarat);
        EXPECT_EQ(shell->sections->entries(), QStringList());
        // Closed, and the main window free again.
        EXPECT_TRUE(!window || !window->isVisible()) << file;
        EXPECT_EQ(ui::busyCount(), 0) << file;
        settle();
        EXPECT_TRUE(window.isNull()) << file;
        EXPECT_EQ(Imp_SSL::existing(), nullptr);
        EXPECT_EQ(Imp_Masarat::existing(), nullptr);
    }
}

// The two over-large workbooks a school could be sent: 60,000 inline cells
// of 4,000 characters (.xlsx) and 60,000 cells showing one shared text of
// 4,000 characters (.xls). Through the window each is refused within
// seconds with the one message, the stored lists as they were, and the
// windows are painted and timers run all along.
TEST_F(ImportWindowsTest, OverLargeWorkbooksAreRefusedWhileTheWindowsKeepRunning) {
    const QString refused = failedMessage(
        workbook::WorkbookError::make(workbook::WorkbookError::Kind::TooLarge).message());
    for (const char* name : {"texts.xlsx", "shared.xls"}) {
        SCOPED_TRACE(name);
        const QString path = test::largeWorkbook(QString::fromLatin1(name));
        ASSERT_FALSE(path.isEmpty());
        shown.clear();
        data::schoolData().setField(QStringLiteral("LoadFile"), path);
        importHandOff()->startCoursesImport();
        Imp_SSL* w = Imp_SSL::existing();
        ASSERT_NE(w, nullptr);
        QElapsedTimer clock, sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        clock.start();
        sinceTick.start();
        ticker.start(10);
        w->AddNames->click();
        const qint64 took = clock.elapsed();
        ticker.stop();
        std::printf("%s: refused in %lld ms, longest wait between timer ticks %lld ms\n", name, took, longestGap);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, refused);
        EXPECT_EQ(shown[0].style, 1);
        EXPECT_LT(took, 10000);
        EXPECT_LT(longestGap, 1000);
        EXPECT_EQ(t1(), test::KeptT1);
        EXPECT_EQ(masarat(), test::KeptMasarat);
        settle();
        EXPECT_EQ(ui::busyCount(), 0);
    }
}

TEST_F(ImportWindowsTest, TracksImportAndTheCloseBoxRefusedMeanwhile) {
    Imp_Masarat* w = Imp_Masarat::instance();
    w->RunExcel->click();
    EXPECT_EQ(chooserRequests, QStringList({QStringLiteral("استيراد مسارات *.xls")}));
    choose("tracks_ok.xlsx");
    importHandOff()->startTracksImport();
    EXPECT_EQ(w->focusWidget(), w->AddNames);
    velmora::test::checkWindow(w, QStringLiteral("imp_masarat_start"), start(TracksTitle));

    // A close that arrives while the import runs is refused. A watch at
    // every pumping of events (while the workbook is read and at each
    // status line) tries it once and keeps each status line shown.
    bool closed = true, wasImporting = false;
    const QStringList seen = watchStatus(w, [&] {
        wasImporting = w->isImporting();
        closed = w->close();
    });
    const QString lastStatus = seen.value(seen.size() - 1);
    EXPECT_TRUE(wasImporting);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(lastStatus.endsWith(QLatin1Char(']'))) << lastStatus.toStdString();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("تم استيراد بيانات \nعدد الفصول: 2 - عدد الطلاب: 6\n"
                                            "يمكن الآن العمل على البيانات الجديدة"));
    EXPECT_EQ(masarat().size(), 6);
    EXPECT_EQ(shell->sections->entries(),
              QStringList({QStringLiteral("الشعبة 9"), QStringLiteral("الأول الثانوي -1"), QStringLiteral("الثاني الثانوي -2")}));
    EXPECT_EQ(Imp_Masarat::existing(), nullptr);
    EXPECT_EQ(ui::busyCount(), 0);
}

TEST_F(ImportWindowsTest, CoursesImportRefusesCloseWhileRunning) {
    choose("courses_ok.xlsx");
    importHandOff()->startCoursesImport();
    Imp_SSL* w = Imp_SSL::existing();
    // A close that arrives while the import runs is refused.
    bool closed = true;
    const QStringList seen = watchStatus(w, [&] { closed = w->close(); });
    EXPECT_FALSE(closed);
    // The first status line, then at least the last one held back.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral(" تجهيز الشعبة 1 الكيمياء 1"));
    EXPECT_EQ(t1().size(), 13);
    EXPECT_EQ(Imp_SSL::existing(), nullptr);
}

TEST_F(ImportWindowsTest, DamagedDatabaseIsToldOnlyAfterTheWorkbookIsAccepted) {
    // The database file is overwritten with something that is not a database.
    {
        QFile file(data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    struct Case { const char* file; bool tracks; bool rejected; } cases[] = {
        {"courses_rejected.xlsx", false, true}, // the rejection comes first
        {"courses_ok.xlsx", false, false},
        {"tracks_rejected.xls", true, true},
        {"tracks_ok.xlsx", true, false},
    };
    for (const Case& c : cases) {
        shown.clear();
        choose(c.file);
        ImportFrame* w = nullptr;
        if (c.tracks) {
            importHandOff()->startTracksImport();
            w = Imp_Masarat::existing();
        } else {
            importHandOff()->startCoursesImport();
            w = Imp_SSL::existing();
        }
        w->AddNames->click();
        ASSERT_EQ(shown.size(), 1) << c.file;
        if (c.rejected) {
            EXPECT_EQ(shown[0].buttons, 5) << c.file;
            EXPECT_EQ(shown[0].text, rejectionText(c.tracks ? ImportTexts::NotTracks : ImportTexts::NotCourses));
            EXPECT_EQ(Imp_SSL::existing(), nullptr);
            EXPECT_EQ(Imp_Masarat::existing(), nullptr);
        } else {
            // What failed, in red; then the window closes.
            EXPECT_EQ(shown[0].buttons, 1) << c.file;
            EXPECT_EQ(shown[0].style, 1);
            EXPECT_TRUE(shown[0].text.startsWith(ImportTexts::Sorry + QLatin1Char('\n') + ImportTexts::StoreFailed))
                << shown[0].text.toStdString();
            EXPECT_FALSE(shown[0].text.contains(ImportTexts::ImportedLast));
            EXPECT_FALSE(w->isVisible());
        }
        EXPECT_EQ(shell->sections->entries(), QStringList());
        EXPECT_EQ(ui::busyCount(), 0);
        settle();
    }
}

// ---------------------------------------------------------------- record browser

class RecordBrowserTest : public test::ImportFixture {
protected:
    void TearDown() override {
        if (Imp_SSL* w = Imp_SSL::existing()) w->close();
        settle();
        test::ImportFixture::TearDown();
    }
    void origRow(const QVariant& d0, const QVariant& d1, const QString& d2, const QString& d3, const QVariant& d4) {
        conn().Execute(QStringLiteral("INSERT INTO orig (d0, d1, d2, d3, d4) VALUES (?, ?, ?, ?, ?)"), {d0, d1, d2, d3, d4});
    }
    QStringList labels(Imp_SSL* w) {
        QStringList out;
        for (int i = 0; i <= 4; ++i) out << w->ShowIt[i]->text();
        return out;
    }
};

TEST_F(RecordBrowserTest, SteppingPastTheEnds) {
    const QString g1 = QStringLiteral("الصف الأول");
    origRow("1", QStringLiteral("أحمد"), g1, "1", "11");
    origRow("2", QStringLiteral("بدر"), g1, "1", "12");
    origRow("3", QVariant(), g1, "1", "13"); // a name without a value
    Imp_SSL* w = Imp_SSL::instance();
    EXPECT_EQ(w->Combo3->currentText(), g1);
    EXPECT_EQ(w->Combo4->currentText(), "1");
    EXPECT_EQ(labels(w), QStringList(5));

    w->Command4->click(); // "اعرض": the rows of the chosen grade and class, the first shown
    EXPECT_EQ(labels(w), QStringList({"1", QStringLiteral("أحمد"), g1, "1", "11"}));
    w->Rec_Next->click();
    w->Rec_Next->click(); // the row without a name: the filling stops there
    EXPECT_EQ(labels(w), QStringList({"3", "", "", "", ""}));
    w->ShowData->click(); // ShowData only skips that label
    EXPECT_EQ(labels(w), QStringList({"3", "", g1, "1", "13"}));
    EXPECT_TRUE(shown.isEmpty());

    w->Rec_Next->click(); // past the end: "انتهى" and back onto the last row
    EXPECT_EQ(texts(), QStringList({QStringLiteral("انتهى")}));
    EXPECT_TRUE(w->endShown());
    EXPECT_EQ(labels(w)[0], "3");
    w->Rec_Next->click(); // no message this time; past the end, labels empty
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(w->endShown());
    EXPECT_EQ(labels(w), QStringList(5));
    w->Rec_Next->click(); // and again the message and the step back
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(labels(w)[0], "3");

    w->DataRun_Click(1); // first row
    EXPECT_EQ(labels(w)[1], QStringLiteral("أحمد"));
    EXPECT_TRUE(w->endShown()); // still set from the last message
    shown.clear();
    w->Rec_Pre->click(); // before the first row: the flag is taken back, no message
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(labels(w), QStringList(5));
    w->Rec_Pre->click(); // "انتهى" and back onto the first row
    EXPECT_EQ(texts(), QStringList({QStringLiteral("انتهى")}));
    EXPECT_EQ(labels(w)[1], QStringLiteral("أحمد"));

    // An empty filter result: the no-rows message, then one "انتهى" for a step.
    shown.clear();
    w->Combo4->setCurrentIndex(2);
    w->Command4->click();
    EXPECT_EQ(texts(), QStringList({QStringLiteral("No records were returned using the query SELECT * FROM orig "
                                                   "WHERE d2='الصف الأول' And d3='3';")}));
    const bool flagBefore = w->endShown();
    w->Rec_Next->click();
    EXPECT_EQ(shown.size(), flagBefore ? 1 : 2);
    EXPECT_FALSE(w->endShown());
}

TEST_F(RecordBrowserTest, AddEditDeleteAndTheTables) {
    const QString g1 = QStringLiteral("الصف الأول");
    origRow("9", QStringLiteral("سعد"), g1, "1", "21");
    origRow("9", QStringLiteral("أحمد"), g1, "1", "22");
    Imp_SSL* w = Imp_SSL::instance();
    w->Command4->click();

    // Add mode: the boxes emptied; on orig only fields 0..4 are stored.
    w->DataRun_Click(6);
    EXPECT_TRUE(w->Images[3]->isVisibleTo(w) && w->Images[4]->isVisibleTo(w) && !w->Images[5]->isVisibleTo(w));
    const char* texts8[] = {"0", "خالد", "الصف الأول", "1", "23", "x", "y", "z"};
    for (int i = 0; i < 8; ++i) w->Dat[i]->setText(QString::fromUtf8(texts8[i]));
    w->Image_Click(3);
    EXPECT_FALSE(w->AddNewFrame->isVisibleTo(w));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM orig ORDER BY rowid")).last(), QStringLiteral("0|خالد|الصف الأول|1|23"));

    // Edit mode: the labels copied into the boxes; the change is stored.
    w->DataRun_Click(1);
    w->DataRun_Click(7);
    EXPECT_EQ(w->Dat[1]->text(), QStringLiteral("سعد"));
    w->Dat[1]->setText(QStringLiteral("سعد علي"));
    w->Image_Click(5);
    EXPECT_EQ(w->ShowIt[1]->text(), QStringLiteral("سعد علي"));
    EXPECT_EQ(rows(QStringLiteral("SELECT d1 FROM orig ORDER BY rowid")).first(), QStringLiteral("سعد علي"));

    // Delete through the confirmation panel.
    w->DataRun_Click(8);
    EXPECT_TRUE(w->PicSure->isVisibleTo(w));
    // The confirmation drawn with its two answers under their hot spots.
    velmora::test::checkWindow(w, QStringLiteral("imp_ssl_picsure"),
                               {{"PicSure", "Picture3", "Sure_0", "Sure_1"},
                                {},
                                {},
                                {},
                                {},
                                {{"Picture3", QStringLiteral("هل تريد حذف هذا السجل؟")},
                                 {"Picture3", QStringLiteral("نعم")},
                                 {"Picture3", QStringLiteral("لا")}}});
    w->Sure_Click(0);
    EXPECT_FALSE(w->PicSure->isVisibleTo(w));
    EXPECT_EQ(rows(QStringLiteral("SELECT d1 FROM orig ORDER BY rowid")),
              QStringList({QStringLiteral("أحمد"), QStringLiteral("خالد")}));

    // "ReorderIt": T1 holds exactly the copied rows of orig, numbered in name order.
    w->Command2->click();
    EXPECT_EQ(t1(), QStringList({"1|أحمد|الصف الأول|1|22|<null>|<null>|<null>",
                                 "2|خالد|الصف الأول|1|23|<null>|<null>|<null>"}));
    EXPECT_EQ(w->importCommand().CommandText, "SELECT * FROM Orig");
    // "DeleteAll" empties both tables without asking.
    w->DeleteAll->click();
    EXPECT_EQ(t1(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM orig")), QStringList());
    EXPECT_EQ(w->importRows().recordCount(), 0);
}

TEST_F(RecordBrowserTest, SelfTest) {
    Imp_SSL* w = Imp_SSL::instance();
    w->Command1->click(); // no database.mdb: a message, nothing created
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(QFile::exists(home.file("database.mdb")));

    data::createDatabase(home.file("database.mdb"),
                         {QStringLiteral("database.mdb"),
                          {QStringLiteral("CREATE TABLE tabTestTable (Name TEXT, Value TEXT)"),
                           QStringLiteral("INSERT INTO tabTestTable VALUES ('a', '1')"),
                           QStringLiteral("INSERT INTO tabTestTable VALUES ('b', '2')")},
                          {}});
    shown.clear();
    w->Command1->click();
    EXPECT_EQ(texts(), QStringList({"Record 1 Name=a Value=1", "Record 2 Name=b Value=2"}));
    db::Connection test;
    test.openFile(home.file("database.mdb"));
    const db::Recordset rs = test.query(QStringLiteral("SELECT Name, Value FROM tabTestTable ORDER BY rowid"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.valueAt(0, 0).toString(), "b");
    EXPECT_EQ(rs.valueAt(1, 0).toString(), "New");
    EXPECT_EQ(rs.valueAt(1, 1).toString(), "Record");
}
