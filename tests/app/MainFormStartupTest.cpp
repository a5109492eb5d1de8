// Start-up and exit of the main window, and its section and subject selectors.
#include "MainFormSupport.h"

#include "calendar/Clock.h"
#include "data/DataRoot.h"
#include "platform/BidiText.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/ui/SelectorCombo.h"
#include "support/KilledWrite.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>

#include <sqlite3.h>
#include <functional>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

// Builds the main window over databases that are sound, absent, damaged, locked or half written,
// and checks what start-up shows, reports and leaves on disk; closing and the two selectors
// follow. Rows, clock and hooks are set before MainForm::instance(), since start-up reads them
// while the window is built. The fixture's recorders, messages, ended and events, stand for what
// the user would see and for the end of the process. Where the school data was not completed
// first, start-up warns and leaves the main window disabled.
const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");
const QString S2 = QStringLiteral("الشعبة 1/2 الأول المتوسط");
const QString K1 = QStringLiteral("الصف الثانوي - 1");

TEST(MainFormStatic, WeekdayNames) {
    // 8 November 2024 was a Friday; the other dates fall in the same run of days, up to Thursday
    // the 14th.
    const QList<QPair<QDate, QString>> cases = {
        {QDate(2024, 11, 8), QStringLiteral("الجمعة")},  {QDate(2024, 11, 10), QStringLiteral("الأحد")},
        {QDate(2024, 11, 9), QStringLiteral("السبت")},   {QDate(2024, 11, 11), QStringLiteral("الاثنين")},
        {QDate(2024, 11, 13), QStringLiteral("الأربعاء")}, {QDate(2024, 11, 14), QStringLiteral("الخميس")},
    };
    for (const auto& c : cases) EXPECT_EQ(MainForm::weekdayName(c.first), c.second) << c.first.toString().toStdString();
}

TEST(MainFormStatic, CreditsTextHeadingThenThirteenLines) {
    const QString crlf = QStringLiteral("\r\n");
    const QString text = MainForm::creditsText();
    const QString heading = crlf + QStringLiteral("شكر وتقدير لكل من ساهم بظهور هذا البرنامج إلى النور ") + crlf;
    ASSERT_TRUE(text.startsWith(heading));
    ASSERT_TRUE(text.endsWith(crlf));
    // The text ends with CR LF, so split() yields one empty piece after the last line: thirteen
    // lines give fourteen pieces, and the last is dropped.
    QStringList lines = text.mid(heading.size()).split(crlf);
    lines.removeLast(); // after the last CR LF
    ASSERT_EQ(lines.size(), 13);
    // Fixed lines at their places; the others name a person.
    const QMap<int, QString> fixed = {
        {0, QStringLiteral("  مدير تقنية المعلومات  ")},
        {2, QStringLiteral("  مشرف تقنية المعلومات  ")},
        {4, QStringLiteral("  مشرف البوابة الإلكترونية  ")},
        {6, QString()},
        {7, QString()},
        {8, QStringLiteral("  عمل على النسخة التجريبية  ")},
        {9, QStringLiteral("  قائد مدرسة تحفيظ القرآن الكريم المتوسطة والثانوية  ")},
    };
    for (int i = 0; i < lines.size(); ++i) {
        if (fixed.contains(i)) { EXPECT_EQ(lines[i], fixed[i]) << i; }
        else EXPECT_FALSE(lines[i].trimmed().isEmpty()) << i;
    }
}

TEST_F(MainFormTest, StartupFillsSectionsVersionAndDate) {
    completeSchoolData();
    addCourseRow(S2, QStringLiteral("رياضيات"));
    addCourseRow(S1, QStringLiteral("لغتي"));
    addCourseRow(S1, QStringLiteral("علوم"));
    addCourseRow(QStringLiteral("-"), QStringLiteral("علوم"));
    addTrackRow(K1);
    calendar::setClock([] { return QDateTime(QDate(2024, 11, 8), QTime(9, 0)); });
    MainForm* f = MainForm::instance();

    // S2 was stored before S1, and S1 twice. The list still shows each once with S1 first, leaves
    // out the section named by a dash, and puts the track class after the course sections.
    EXPECT_EQ(f->Sho3bah_1->entries(), QStringList({S1, S2, K1}));
    EXPECT_EQ(f->Sho3bah_1->listIndex(), -1);
    EXPECT_EQ(f->Sho3bah_2->entryCount(), 0);
    EXPECT_TRUE(data::ClassCountsList->isEmpty());
    EXPECT_NE(f->mainConnection(), nullptr);
    EXPECT_EQ(f->Ver->text(), QStringLiteral(VELMORA_VERSION_TEXT));
    // Three numbers joined by dots: 1.2.3 passes, while 1.2 or 1.2.3b does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(f->Ver->text()).hasMatch());
    // The date comes from the fixture's calendar hook and the weekday from the clock, so the two
    // need not agree. The real calendar gives this date for 9 November, while the clock here
    // stands on Friday the 8th.
    EXPECT_EQ(f->Today->text(), QStringLiteral("1446/05/07"));
    EXPECT_EQ(f->Label4->text(), QStringLiteral("الجمعة"));
    EXPECT_EQ(f->Comb_subject_list->count(), 7);
    // Entries count from 0 and their captions from 1, so the seventh and last is at index 6.
    EXPECT_EQ(f->Comb_subject_list->itemText(6), QStringLiteral("التصنيف رقم 7"));
    EXPECT_EQ(f->Comb_subject_list->currentIndex(), 0);
    EXPECT_TRUE(f->Thanks->text().contains(QStringLiteral("شكر وتقدير لكل من ساهم")));
    EXPECT_EQ(f->size(), QSize(1026, 701));
    EXPECT_EQ(f->y(), f->screen()->availableGeometry().y());
    EXPECT_TRUE(f->PicMenu[1]->isHidden() && f->PicMenu[2]->isHidden() && f->PicMenu[3]->isHidden());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(data::mainShell(), f);
}

TEST_F(MainFormTest, RealCalendarGivesTodayAndDayNumber) {
    completeSchoolData();
    // This set of hooks names no calendar, so the date is really converted from the clock, unlike
    // in the test above.
    MainForm::Hooks h;
    h.anotherCopyRunning = [] { return false; };
    h.endProcess = [this](int code) { ended << code; };
    MainForm::setHooks(h);
    calendar::setClock([] { return QDateTime(QDate(2024, 11, 9), QTime(9, 0)); });
    MainForm* f = MainForm::instance();
    EXPECT_EQ(f->Today->text(), QStringLiteral("1446/05/07"));
    EXPECT_EQ(f->Label4->text(), QStringLiteral("السبت"));
    // The week is counted from Saturday, so 9 November 2024 is day 1.
    EXPECT_EQ(f->dayNumber(), 1);
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(MainFormTest, FailedCalendarShowsNoDateButTheWeekday) {
    completeSchoolData();
    // An empty text stands for a calendar that gave no date. The weekday is found without it and
    // must still be shown.
    calendarDate.clear();
    MainForm* f = MainForm::instance();
    EXPECT_TRUE(f->Today->text().isEmpty());
    EXPECT_FALSE(f->Label4->text().isEmpty());
}

TEST_F(MainFormTest, MissingDatabaseGivesEmptySelector) {
    // By default SQLite creates a missing file when it is opened, so start-up must not open this
    // one that way. It leaves the connection null and the selector empty, and does not end the
    // program.
    ASSERT_TRUE(QFile::remove(data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"))));
    MainForm* f = MainForm::instance();
    EXPECT_EQ(f->Sho3bah_1->entryCount(), 0);
    EXPECT_EQ(f->mainConnection(), nullptr);
    EXPECT_EQ(f->Ver->text(), QStringLiteral(VELMORA_VERSION_TEXT));
    EXPECT_TRUE(ended.isEmpty());
    // The missing file was not created behind the user's back.
    EXPECT_FALSE(QFile::exists(data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"))));
}

// An import killed half done (the power went) leaves a hot journal beside
// MyDatabase.mdb, the normal state after a crash. The check at start lets
// SQLite roll it back: no message, and the lists are those stored before.
TEST_F(MainFormTest, AWriteKilledHalfDoneIsNoDamageAtStart) {
    completeSchoolData();
    addCourseRow(S1, QStringLiteral("علوم"));
    addTrackRow(K1);
    const QString path = data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"));
    ASSERT_TRUE(test::killWriteMidway(path, QStringLiteral("T1")));
    // The rows above were stored through this same file, so what is remembered of its earlier
    // check is dropped, and start-up has to look at it again with the journal beside it.
    db::Connection::forgetFileChecks();
    MainForm* f = MainForm::instance();
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
    EXPECT_EQ(f->Sho3bah_1->entries(), QStringList({S1, K1}));
    EXPECT_NE(f->mainConnection(), nullptr);
    // SQLite removes the journal once the rollback is complete, so its absence shows that the
    // recovery was finished and not merely put off.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

TEST_F(MainFormTest, DamagedDatabaseGivesEmptySelectorAndIsLeftAlone) {
    const QString path = data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"));
    // Without the SQLite header the file is not recognised as a database at all, which differs
    // from a database with a bad page inside.
    const QByteArray junk(16384, '\x5a');
    test::writeFile(path, junk);
    MainForm* f = MainForm::instance();
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(f->Sho3bah_1->entryCount(), 0);
    EXPECT_FALSE(f->Label4->text().isEmpty());
    // The school data cannot be read: the incomplete-data warning.
    ASSERT_FALSE(messages.isEmpty());
    // The last message is the one compared, because a message about the database itself may come
    // before it.
    EXPECT_EQ(messages.last().text, QStringLiteral(" لم يتم اكمال كتابة بيانات المدرسة "));
    // A roster asked for later reports the failure to its caller.
    EXPECT_THROW(f->Header_Click(), db::DbError);
    // Covers both the start and the roster request above: neither may write to a file it cannot
    // read.
    EXPECT_EQ(test::readFile(path), junk);
}

// A database that is damaged inside a table, locked by another program, or
// lacks a table: one red message naming the file and the cause comes first,
// then the school-data warning; the file is left byte for byte as it was.
TEST_F(MainFormTest, StartupSaysWhatIsWrongWithTheDatabase) {
    const QString path = data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"));
    const QString named = velmora::isolatedPath(path);
    // The locked case has to wait this long before it fails, so a short time keeps the test quick.
    db::Connection::setBusyTimeout(50); // the one reset after the test puts it back
    const QByteArray fresh = test::readFile(path);
    // Declared outside the cases so that the lock taken in one of them is still held while the
    // window starts; the loop releases it afterwards.
    sqlite3* locker = nullptr;

    // spoil turns a fresh file into the faulty one, and cause is the first line the message must
    // then have.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString cause;
    };
    const Case cases[] = {
        {"damaged table page",
         [&] {
             {
                 // The inner block closes this connection before the file's bytes are read and
                 // changed below.
                 db::Connection c;
                 c.Open(data::connectionText());
                 db::Transaction tx(c);
                 // An alef takes two bytes, so each row holds 400 bytes in d1 and the 300 rows
                 // about 120,000. T1 then fills some thirty pages of 4096 bytes, and a page near
                 // the end of the file belongs to it.
                 for (int i = 0; i < 300; ++i)
                     c.Execute(QStringLiteral("INSERT INTO T1 (d1, d7) VALUES (?, ?)"),
                               {QString(200, QChar(0x0627)), S1});
                 tx.commit();
             }
             QByteArray bytes = test::readFile(path);
             // Pages are counted from 0 here: a file of 40 pages gives 38, which is bytes 155648
             // to 159743.
             const int page = int(bytes.size() / 4096) - 2; // a leaf page of T1 near the end
             // The first 8 bytes, the header of a leaf page, are kept, so the page still passes
             // for a leaf while its cell pointers and rows are overwritten.
             for (int i = page * 4096 + 8; i < (page + 1) * 4096; ++i) bytes[i] = char((i * 37) & 0xff);
             test::writeFile(path, bytes);
         },
         QStringLiteral("ملف قاعدة البيانات تالف، ولن يكتب البرنامج فيه")},
        {"locked",
         [&] {
             // Despite its .mdb name the file is an SQLite database, so a second, plain SQLite
             // connection can act as the other program.
             sqlite3_open(QFile::encodeName(path).constData(), &locker);
             // The transaction is left open on purpose. With a rollback journal an exclusive lock
             // keeps other connections from reading too, and the deletion is undone later, so the
             // file keeps its contents.
             sqlite3_exec(locker, "BEGIN EXCLUSIVE; DELETE FROM orig;", nullptr, nullptr, nullptr);
         },
         QStringLiteral("ملف قاعدة البيانات مشغول ببرنامج آخر")},
        {"missing table",
         [&] {
             // The file stays a sound database; just one table that start-up needs is gone.
             db::Connection c;
             c.Open(data::connectionText());
             c.Execute(QStringLiteral("DROP TABLE masarat"));
         },
         QStringLiteral("جدول ") + velmora::isolated(QStringLiteral("masarat")) +
             QStringLiteral(" غير موجود في ملف قاعدة البيانات")},
        {"foreign", [&] { test::writeFile(path, QByteArray(16384, '\x5a')); },
         QStringLiteral("الملف ليس قاعدة بيانات من ملفات البرنامج")},
    };
    for (const Case& c : cases) {
        // Each case starts from the same good bytes, so the fault of the one before does not carry
        // over.
        test::writeFile(path, fresh);
        db::Connection::forgetFileChecks();
        c.spoil();
        // Read after spoil(), because the file must stay as the fault left it and not as it was
        // when fresh.
        const QByteArray before = test::readFile(path);
        messages.clear();
        MainForm* f = MainForm::instance();
        ASSERT_GE(messages.size(), 2) << c.what;
        EXPECT_EQ(messages[0].text.split('\n').value(0), c.cause) << c.what;
        EXPECT_EQ(messages[0].text.split('\n').value(1), named) << c.what;
        EXPECT_EQ(messages[0].style, 1);
        EXPECT_EQ(messages[0].buttons, 1);
        EXPECT_EQ(messages.last().text, QStringLiteral(" لم يتم اكمال كتابة بيانات المدرسة ")) << c.what;
        // With the old window gone, the next instance() builds a new one and goes through start-up
        // again. The school window opened by the warning is removed for the same reason.
        delete f;
        delete InfoMain::existing();
        // Set by the locked case alone. The rollback comes before the file is compared, and the
        // null keeps later cases from closing the same connection twice.
        if (locker) {
            sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker);
            locker = nullptr;
        }
        EXPECT_EQ(test::readFile(path), before) << c.what;
    }
}

// A sound database says nothing at start-up.
TEST_F(MainFormTest, SoundDatabaseGivesNoStartupMessage) {
    completeSchoolData();
    MainForm::instance();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainFormTest, SecondCopyIsRefused) {
    completeSchoolData();
    addCourseRow(S1, QStringLiteral("لغتي"));
    // The running copy holds the lock of this program folder.
    desktop::SingleInstance running(desktop::SingleInstance::lockPathFor(data::DataRoot::path()));
    ASSERT_TRUE(running.tryAcquire());
    // The hook that asks about another copy is not set, so the lock held above is what start-up
    // really meets.
    MainForm::Hooks h;
    h.endProcess = [this](int code) { ended << code; };
    h.todayFromCalendar = [] { return QString(); };
    MainForm::setHooks(h);

    MainForm* f = MainForm::instance();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("البرنامج يعمل"));
    EXPECT_EQ(messages[0].buttons, 1);
    EXPECT_EQ(messages[0].style, 0);
    EXPECT_EQ(ended, QList<int>({0}));
    // A section was stored before the start, so an empty selector shows that the lists were never
    // read.
    EXPECT_EQ(f->Sho3bah_1->entryCount(), 0); // start-up went no further
    EXPECT_TRUE(running.isHeld());            // the running copy is untouched
}

TEST_F(MainFormTest, ClosingSwitchesKeyboardThenEnds) {
    completeSchoolData();
    MainForm::Hooks h;
    h.anotherCopyRunning = [] { return false; };
    // Written to the same list as the keyboard switch, so the test can tell which of the two came
    // first.
    h.endProcess = [this](int code) { events << QStringLiteral("end %1").arg(code); };
    h.todayFromCalendar = [] { return QString(); };
    MainForm::setHooks(h);
    MainForm* f = MainForm::instance();
    f->show();
    f->Image11_Click();
    EXPECT_EQ(events, QStringList({QStringLiteral("keyboard"), QStringLiteral("end 0")}));
    events.clear();
    // The end hook returns here, so the window is still there and the second way out can be tried
    // on it. It must do the same two steps in the same order.
    f->EndIt_Click();
    EXPECT_EQ(events, QStringList({QStringLiteral("keyboard"), QStringLiteral("end 0")}));
}

// The warned school-information window is shown before the main window;
// once the main window stands it is raised again and is the active window,
// so it is not left behind the main window.
TEST_F(MainFormTest, WarnedSchoolWindowComesToTheFrontAfterTheMainWindowShows) {
    // The school data was not completed, so building the main window already opens the
    // school-information window with its warning.
    MainForm* f = MainForm::instance();
    InfoMain* info = InfoMain::existing();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    f->show();
    // The activation arrives through the event queue, so the active window can be asked for after
    // the events have run.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), info);
    EXPECT_FALSE(f->isEnabled());
}

TEST_F(MainFormTest, IncompleteSchoolDataKeepsMainWindowDisabled) {
    MainForm* f = MainForm::instance();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, QStringLiteral(" لم يتم اكمال كتابة بيانات المدرسة "));
    EXPECT_FALSE(f->isEnabled());
    // Nothing was filled in meanwhile: it is the end of the school window, not the completed data,
    // that enables the main window again.
    delete InfoMain::existing();
    EXPECT_TRUE(f->isEnabled());
}

// ---- Selectors ----

TEST_F(MainFormTest, SectionChoiceRefillsSubjects) {
    completeSchoolData();
    addCourseRow(S1, QStringLiteral("لغتي"));
    addCourseRow(S1, QStringLiteral("علوم"));
    addCourseRow(S2, QStringLiteral("رياضيات"));
    // Pasted into a query between single quotes, this apostrophe would end the text early, so the
    // section serves to test how its subjects are looked up.
    const QString quoted = QStringLiteral("الشعبة 2/1 ثاني' متوسط");
    addCourseRow(quoted, QStringLiteral("تربية بدنية"));
    addTrackRow(K1);
    MainForm* f = MainForm::instance();
    auto* sections = f->Sho3bah_1;
    auto* subjects = f->Sho3bah_2;

    // A course section: its subjects, the first selected, the selector shown.
    sections->setListIndex(sections->entries().indexOf(S1));
    EXPECT_FALSE(subjects->isHidden());
    EXPECT_EQ(subjects->entries().size(), 2);
    EXPECT_TRUE(subjects->entries().contains(QStringLiteral("لغتي")));
    EXPECT_EQ(subjects->listIndex(), 0);

    // A track class: subjects hidden with nothing selected, entries kept.
    sections->setListIndex(sections->entries().indexOf(K1));
    EXPECT_TRUE(subjects->isHidden());
    EXPECT_EQ(subjects->listIndex(), -1);
    EXPECT_EQ(subjects->entryCount(), 2);
    // A track class has no subject teacher to look up, so the name falls back to the bare label
    // with nothing after the slash.
    EXPECT_EQ(data::CurrentTeacherName, QStringLiteral("اسم المعلم/"));

    // While a window fills its lists, choosing changes nothing.
    data::FillingLists = true;
    // The section selector itself does move to S2. What the flag holds back is the reaction to it,
    // so the subjects stay hidden with the two entries of S1.
    sections->setListIndex(sections->entries().indexOf(S2));
    EXPECT_TRUE(subjects->isHidden());
    EXPECT_EQ(subjects->entryCount(), 2);
    // The flag is shared program data; left on, it would also hold back the next choice in this
    // test.
    data::FillingLists = false;

    // An apostrophe in the section text is read as text.
    sections->setListIndex(sections->entries().indexOf(quoted));
    EXPECT_EQ(subjects->entries(), QStringList({QStringLiteral("تربية بدنية")}));

    // LoadFile empties the subjects only.
    f->LoadFile_Click();
    EXPECT_EQ(subjects->entryCount(), 0);
    EXPECT_EQ(sections->listText(), quoted);
}

TEST_F(MainFormTest, StudentsCountAppendsPerSubjectEntry) {
    completeSchoolData();
    MainForm* f = MainForm::instance();
    const QString grade = QStringLiteral("الأول");
    // Stored after the window was built, so the count has to come from the table at the time of
    // the click.
    for (int i = 0; i < 3; ++i) addCourseRow(grade, QStringLiteral("الفصل 2"), QStringLiteral("المسار العام"));
    addCourseRow(grade, QStringLiteral("الفصل 3"), QStringLiteral("المسار العام"));
    // Each entry has track, class and grade separated by dashes. This one has spaces around them
    // and the next has none, and both must find their rows.
    f->Sho3bah_2->addEntry(QStringLiteral("العام - الفصل 2 - الأول"));
    f->Sho3bah_2->addEntry(QStringLiteral("العام-الفصل 3-الأول"));
    f->Sho3bah_2->addEntry(QStringLiteral("رياضيات")); // not three parts
    data::ClassCountsList = QStringLiteral("|9");       // not emptied first
    f->StudentsCount_Click();
    // To the old |9 are added 3 rows for the first entry, 1 for the second and 0 for the one that
    // cannot be split in three.
    EXPECT_EQ(data::ClassCountsList, QStringLiteral("|9|3|1|0"));
    EXPECT_EQ(f->Sho3bah_2->listIndex(), 0);
}

TEST_F(MainFormTest, RebuildAfterImportKeepsDash) {
    completeSchoolData();
    MainForm* f = MainForm::instance();
    addCourseRow(QStringLiteral("-"), QStringLiteral("علوم"));
    addCourseRow(S1, QStringLiteral("علوم"));
    addTrackRow(K1);
    // The rebuild is started with nothing chosen, and the last check expects that it chooses
    // nothing by itself.
    f->Sho3bah_1->setListIndex(-1);
    f->rebuildSectionList();
    // Unlike the list made at start-up, the rebuilt one keeps the dash as a section. The rows were
    // stored after the window was built, so the rebuild must have read the tables again.
    EXPECT_EQ(f->Sho3bah_1->entries(), QStringList({QStringLiteral("-"), S1, K1}));
    EXPECT_EQ(f->Sho3bah_1->listIndex(), -1);
}

} // namespace
