// The school-information window, the file chooser and the help window.
#include "app/InfoMain.h"
#include "support/Pictures.h"
#include "app/MyHelp.h"
#include "app/OpenFile.h"
#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "platform/db/Connection.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/Colors.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgramStyle.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"
#include "students/ImportHandOff.h"

#include "support/TestSupport.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <memory>

using namespace velmora;

namespace {

// Drives the school-information window, the file chooser and the help window mostly through their
// own handlers, and checks the recorded message boxes, what is visible and whether the main window
// is enabled. The tests follow the state these windows share: row 1 of MyInfo, the working copy in
// data::schoolData() with the path the chooser stores as LoadFile, and the busy tokens, which keep
// the main window disabled while one is held. Calling instance() may create a window and run its
// load step, while existing() merely looks, so the tests use existing() to show that a step
// created or destroyed a window. The rule tests for folders, patterns and paths call static
// functions and need no window.
const QString Notice = QStringLiteral("تنبيه");
// The blanks at both ends belong to the text, as the tests compare whole strings.
const QString Incomplete = QStringLiteral(" لم يتم اكمال كتابة بيانات المدرسة ");
const QString Saved = QStringLiteral(" تم حفظ التغييرات ");
const QString ChooseName = QStringLiteral("فضلا, حدد اسم الملف");

// The shared window fixture, with no file chosen yet.
struct DialogsTest : test::WindowFixture {
    // Runs after the shared set-up. The empty-name test asserts that no path is stored, so a path
    // chosen in an earlier test must not be left in the working copy.
    void SetUp() override {
        test::WindowFixture::SetUp();
        data::schoolData().setField(QStringLiteral("LoadFile"), QString());
    }

    // Reads through a connection of its own, so the result is what reached the database and not
    // what the window or the working copy holds. The connection ends here, and callers read the
    // returned rows afterwards.
    db::Recordset storedRow() {
        db::Connection c;
        c.Open(data::connectionText());
        return c.query(QStringLiteral("SELECT * FROM MyInfo WHERE id = 1"));
    }
};

// ---------------------------------------------------------------------------
// InfoMain

TEST(SchoolHeaderStoreTest, WarningOnlyWhileTheAdministrationHoldsItsFreshText) {
    // The comparison is exact: an empty text, a lone blank and even the fresh text with one blank
    // added do not warn. The rule asks whether the text was touched, not whether it makes sense.
    const struct {
        QString admin;
        bool warn;
    } cases[] = {
        {QStringLiteral("الإدارة غير محددة"), true},
        {QStringLiteral(" "), false},
        {QString(), false},
        {QStringLiteral("الإدارة غير محددة "), false},
        {QStringLiteral("إدارة تعليم الرياض"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SchoolHeaderStore::needsCompletionWarning(c.admin), c.warn) << c.admin.toStdString();
}

// The first call of instance() creates the window and runs its load step. Incomplete data must
// give one warning, a visible window on top and a disabled main window; complete data must leave
// the window hidden and the main window alone.
TEST_F(DialogsTest, LoadStepWarnsAndHoldsTheMainWindowOnlyWhileDataAreIncomplete) {
    const struct {
        const char* name;
        // Receives the fixture as an argument, which lets the lambdas in the table call execute()
        // and storeAdmin() without capturing anything.
        std::function<void(DialogsTest&)> prepare;
        bool warn;
        // Rows of the table that give three values leave this false; the missing database is the
        // one that sets it.
        bool notRead = false; // the reason the row could not be read is told first
    } cases[] = {
        {"fresh database", [](DialogsTest&) {}, true},
        {"no row 1", [](DialogsTest& t) { t.execute(QStringLiteral("DELETE FROM MyInfo")); }, true},
        {"no database", [](DialogsTest&) { QDir(data::DataRoot::databaseFolder()).removeRecursively(); }, true, true},
        {"administration a blank", [](DialogsTest& t) { t.storeAdmin(QStringLiteral(" ")); }, false},
        {"administration filled", [](DialogsTest& t) { t.storeAdmin(QStringLiteral("إدارة تعليم جدة")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched database and no window, so the fixture is taken down and
        // set up by hand. The framework's own set-up before the first case and tear-down after the
        // last one still pair up with these calls.
        TearDown();
        SetUp();
        // The recorder is a member of the fixture that SetUp() does not empty, so messages of the
        // case before would be counted here.
        shown.clear();
        c.prepare(*this);

        InfoMain* w = InfoMain::instance();
        // Without a database two boxes appear: first why the row could not be read, then the usual
        // warning. The first is checked and removed, so that the checks below can expect exactly
        // one box in each warning case.
        if (c.notRead) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("تعذرت قراءة بيانات المدرسة")));
            EXPECT_TRUE(shown[0].text.contains(QStringLiteral("MyDatabase.mdb")));
            shown.removeFirst();
        }
        if (c.warn) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].title, Notice);
            EXPECT_EQ(shown[0].text, Incomplete);
            EXPECT_EQ(shown[0].buttons, 1);
            EXPECT_EQ(shown[0].style, 1);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(ui::isTopMost(w));
            EXPECT_FALSE(main.isEnabled());
            EXPECT_TRUE(w->holdsMainWindow());
        } else {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_FALSE(w->isVisible());
            EXPECT_TRUE(main.isEnabled());
            EXPECT_FALSE(w->holdsMainWindow());
        }
        // The width must be right in both outcomes, also for a window that was created and stayed
        // hidden.
        EXPECT_EQ(w->width(), ui::tw(7590));
    }
}

// Relies on the fresh database: its administration text is still the untouched one, so the load
// step warns and the window takes hold of the main window.
TEST_F(DialogsTest, ClosingTheWarnedWindowEnablesTheMainWindowUnlessAnotherWindowHoldsIt) {
    ui::BusyToken importWindow;
    InfoMain::instance();
    ASSERT_FALSE(main.isEnabled());
    // Taken while the school window holds the main window too. The holders go from one to two,
    // back to one when the window closes, and to none at the release below, which is when the main
    // window is enabled.
    importWindow.acquire();
    // Closing destroys the window at once, as the next line checks, so a pointer taken before this
    // call must not be used after it.
    InfoMain::existing()->Image8_Click();
    EXPECT_EQ(InfoMain::existing(), nullptr);
    EXPECT_FALSE(main.isEnabled());
    importWindow.release();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(DialogsTest, SaveWritesAllSixFieldsAsTypedAndAStartShowsThemAgain) {
    // With an administration stored, the load step does not warn, and the main window is not held
    // during the test.
    storeAdmin(QStringLiteral("إدارة"));
    InfoMain* w = InfoMain::instance();
    // Quotes, a double dash and a semicolon would break a statement put together from text, and
    // the blanks around the fifth value would be lost by trimming. Each value must come back from
    // the row character for character.
    const QStringList texts = {QStringLiteral("إدارة تعليم 'الرياض'"), QStringLiteral("ثانوية الملك فهد' -- ;"),
                               QStringLiteral("1446-1447"), QStringLiteral("الفصل الدراسي الأول"),
                               QStringLiteral(" مدير المدرسة "), QStringLiteral("عبد الله بن سعد")};
    // The texts are matched to the columns by position, so the list above needs one text for each
    // entry of columns(). Index 1 is the school's name, which the check on the working copy below
    // uses.
    const auto& cols = SchoolHeaderStore::columns();
    for (int i = 0; i < cols.size(); ++i) w->field(cols[i].field)->setText(texts[i]);
    // Other windows read the working copy, saved or not.
    EXPECT_EQ(data::schoolData().school(), texts[1]);

    shown.clear();
    w->ComUpdate_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, Saved);
    EXPECT_EQ(shown[0].style, 0);
    db::Recordset rs = storedRow();
    ASSERT_EQ(rs.recordCount(), 1);
    // Compared by column name, so a value saved under a neighbouring column fails here even though
    // all six were written.
    for (int i = 0; i < cols.size(); ++i) EXPECT_EQ(rs.text(cols[i].column), texts[i]) << cols[i].column.toStdString();

    // A later start: the fields show the stored texts, no warning.
    delete InfoMain::existing();
    // Without this, the new window could show the texts left in the working copy and hide a failed
    // read. After it, the texts can come back from the stored row alone.
    data::schoolData().resetToDefaults();
    shown.clear();
    w = InfoMain::instance();
    EXPECT_TRUE(shown.isEmpty());
    for (int i = 0; i < cols.size(); ++i) EXPECT_EQ(w->field(cols[i].field)->text(), texts[i]);
}

TEST_F(DialogsTest, SaveWithoutRowOneCreatesTheRow) {
    // Without row 1 an update would change nothing, and the save has to insert the row instead.
    // The load step warns in this state, so the recorder is emptied before the save.
    execute(QStringLiteral("DELETE FROM MyInfo"));
    InfoMain* w = InfoMain::instance();
    w->field(QStringLiteral("kl3"))->setText(QStringLiteral("إدارة تعليم مكة"));
    shown.clear();
    w->ComUpdate_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, Saved);
    db::Recordset rs = storedRow();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Admin"), QStringLiteral("إدارة تعليم مكة"));
    // This field was not edited. Its default text in the new row shows that the save writes the
    // untouched fields too, and not just the changed one.
    EXPECT_EQ(rs.text("ThisName"), QStringLiteral("اسم المدير"));
}

TEST_F(DialogsTest, AFailedSaveSaysSoAndKeepsTheWindowWithTheEdits) {
    // Keeps the load step from warning, so that the window opens normally and the one message
    // counted below is that of the save.
    storeAdmin(QStringLiteral("إدارة"));
    InfoMain::showFromTopBar();
    InfoMain* w = InfoMain::existing();
    w->field(QStringLiteral("kl4"))->setText(QStringLiteral("مدرسة جديدة"));
    // Dropped after the window has loaded, so that reading succeeded and the save is the step that
    // fails.
    execute(QStringLiteral("DROP TABLE MyInfo"));

    shown.clear();
    w->ComUpdate_Click();
    ASSERT_EQ(shown.size(), 1);
    // The failure's wording is left open. What counts is that it is not the success text and
    // carries style 1, where a successful save shows style 0.
    EXPECT_NE(shown[0].text, Saved);
    EXPECT_EQ(shown[0].style, 1);
    // The same object must still be there: a window closed and created again would load anew and
    // lose what the user typed.
    EXPECT_EQ(InfoMain::existing(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->field(QStringLiteral("kl4"))->text(), QStringLiteral("مدرسة جديدة"));
    EXPECT_EQ(data::schoolData().school(), QStringLiteral("مدرسة جديدة"));
}

TEST_F(DialogsTest, CloseDiscardsEditsAndReadingFieldsDoesNotRecreateTheWindow) {
    storeAdmin(QStringLiteral("إدارة تعليم الطائف"));
    // Opens the window by the user's way and not through instance() alone: on complete data the
    // load step would leave it hidden, and this call shows it.
    InfoMain::showFromTopBar();
    InfoMain* w = InfoMain::existing();
    ASSERT_TRUE(w->isVisible());
    // Opened from the top bar on complete data: main window left enabled.
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(ui::isTopMost(w));

    // Typing changes the working copy at once, as the save test shows. Closing without a save
    // therefore has to put the stored texts back there, or other windows would go on reading the
    // discarded ones.
    w->field(QStringLiteral("kl3"))->setText(QStringLiteral("نص لم يحفظ"));
    w->field(QStringLiteral("kl7"))->setText(QStringLiteral("اسم لم يحفظ"));
    w->Image8_Click();
    EXPECT_EQ(InfoMain::existing(), nullptr);
    EXPECT_EQ(data::schoolData().admin(), QStringLiteral("إدارة تعليم الطائف"));
    // The stored text for this field is still the default, since the test saved nothing but the
    // administration.
    EXPECT_EQ(data::schoolData().field(QStringLiteral("kl7")), QStringLiteral("اسم المدير"));
    // Asked a second time because the two reads in between must come from the working copy; a read
    // that went through instance() would have brought the window back.
    EXPECT_EQ(InfoMain::existing(), nullptr);
    EXPECT_TRUE(main.isEnabled());

    // Creates a new window, whose fields must show the stored texts and no trace of the two edits.
    InfoMain::showFromTopBar();
    EXPECT_EQ(InfoMain::existing()->field(QStringLiteral("kl3"))->text(), QStringLiteral("إدارة تعليم الطائف"));
    EXPECT_EQ(InfoMain::existing()->field(QStringLiteral("kl7"))->text(), QStringLiteral("اسم المدير"));
}

TEST_F(DialogsTest, ShowingAnExistingWindowRunsNoLoadStep) {
    InfoMain::instance(); // warns: fresh data
    // An unsaved text serves as the mark: a second load step would replace it with the stored one
    // and, as the database is still fresh, warn again.
    InfoMain::existing()->field(QStringLiteral("kl3"))->setText(QStringLiteral("إدارة"));
    // Hiding keeps the object alive, whereas the close mark would destroy it and the next request
    // would rightly load again.
    InfoMain::existing()->hide();
    shown.clear();
    InfoMain::showFromTopBar();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(InfoMain::existing()->field(QStringLiteral("kl3"))->text(), QStringLiteral("إدارة"));
    EXPECT_TRUE(InfoMain::existing()->isVisible());
}

// ---------------------------------------------------------------------------
// OpenFile

// A user's folders in a temporary home; each may be left out.
struct Folders {
    // The folder tree is deleted with this member, so a Folders object has to stay in scope for as
    // long as the chooser is working in it.
    QTemporaryDir dir;
    QString home() const { return dir.path() + "/user"; }
    // All three paths are filled in whatever the flags say; a flag decides whether the folder
    // exists on disk. That is how a missing folder differs from an unnamed one, whose path is
    // empty.
    ChooserFolders make(bool desktop, bool documents, bool downloads) const {
        QDir().mkpath(home());
        // The order is desktop, documents, downloads. The rule test for the start folder also
        // builds the struct by position and depends on it.
        ChooserFolders f{home() + "/Desktop", home() + "/Documents", home() + "/Downloads"};
        if (desktop) QDir().mkpath(f.desktop);
        if (documents) QDir().mkpath(f.documents);
        if (downloads) QDir().mkpath(f.downloads);
        return f;
    }
};

// Counts the requests and takes hold of the main window as an import window would. The token stays
// held after the call, so a test that causes a hand-off releases it itself.
struct FakeImports : students::ImportHandOff {
    int courses = 0;
    int tracks = 0;
    ui::BusyToken window; // the import window holds the main window
    void startCoursesImport() override {
        ++courses;
        window.acquire();
    }
    void startTracksImport() override {
        ++tracks;
        window.acquire();
    }
};

// Goes down the order of preference by taking folders away: Downloads if it exists, then the
// parent of Downloads, then the Desktop's parent if Downloads is not named, and last the user's
// home folder.
TEST(OpenFileRules, StartFolder) {
    Folders f;
    const ChooserFolders all = f.make(true, true, true);
    EXPECT_EQ(OpenFile::startFolder(all), all.downloads);
    // The struct still names the folder after this, so the next check covers a path that is given
    // but does not exist.
    QDir(all.downloads).removeRecursively();
    EXPECT_EQ(OpenFile::startFolder(all), f.home());              // Downloads missing: its parent
    EXPECT_EQ(OpenFile::startFolder({all.desktop, {}, {}}), f.home()); // none named: the Desktop's parent
    EXPECT_EQ(OpenFile::startFolder({}), QDir::cleanPath(QDir::homePath()));
}

TEST(OpenFileRules, PatternsSplitAtSemicolonAndMatchWithoutRegardToCase) {
    // Old workbook patterns also let in .xlsx, but not .xlsm. A blank after the semicolon is
    // ignored, an empty pattern lets every name through, and "xls" fails for want of the dot.
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.xls", "NOUR.XLS", true},   {"*.xls", "a.xlsx", true},     {"*.xls", "a.xlsm", false},
        {"*.xls", "b.txt", false},     {"*.xls", "xls", false},       {"*.gif;*.jpg", "A.JPG", true},
        {"*.gif;*.jpg", "b.gif", true}, {"*.gif; *.jpg", "c.jpg", true}, {"*.gif;*.jpg", "d.png", false},
        {"*.add", "data.ADD", true},   {"", "any", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenFile::matchesPattern(c.name, c.pattern), c.match) << c.pattern << " " << c.name;
    // This is why a.xlsx matches above: the single pattern is widened to two, and the names are
    // then matched against both.
    EXPECT_EQ(OpenFile::namePatterns("*.xls"), QStringList({"*.xls", "*.xlsx"}));
}

TEST(OpenFileRules, PathComposition) {
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"/home/u/Downloads", "نور.xls", "/home/u/Downloads/نور.xls"},
        {"/", "a.xls", "/a.xls"},
        {"/home/u/", "a.xls", "/home/u/a.xls"},
        {"/home/u", "new name.xls", "/home/u/new name.xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenFile::composePath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)), QString::fromUtf8(c.path));
}

// What a typed name stands for: the file system here tells case apart and
// keeps blanks at the ends of a name, the users' habits do not.
TEST(OpenFileRules, TypedNameFindsTheFileDespiteCaseAndBlanks) {
    QTemporaryDir dir;
    const QString d = dir.path();
    // The last two names differ in case alone, so this needs a file system that keeps them as two
    // files.
    for (const QString& name : {QStringLiteral("NOUR.XLS"), QStringLiteral("نور ١٤٤٦.xlsx"), QStringLiteral("a.xls"),
                                QStringLiteral("A.xls")})
        test::writeFile(d + QLatin1Char('/') + name, "x");
    QDir().mkpath(d + QStringLiteral("/sub"));
    test::writeFile(d + QStringLiteral("/sub/In.xls"), "x");
    // An exact name wins, then a single match without regard to case and outer blanks. A.XLS has
    // two such matches and no exact one, so it stays as typed. Folders in the typed name are
    // followed too, and a name that matches nothing comes back with its outer blanks removed.
    const struct {
        QString typed;
        QString path; // under the folder
    } cases[] = {
        {QStringLiteral("NOUR.XLS"), QStringLiteral("NOUR.XLS")},
        {QStringLiteral("NOUR.XLS "), QStringLiteral("NOUR.XLS")},     // trailing blank
        {QStringLiteral("  nour.xls"), QStringLiteral("NOUR.XLS")},    // other case, leading blanks
        {QStringLiteral("نور ١٤٤٦.XLSX "), QStringLiteral("نور ١٤٤٦.xlsx")},
        {QStringLiteral("sub/in.XLS"), QStringLiteral("sub/In.xls")},
        {QStringLiteral("a.xls"), QStringLiteral("a.xls")},             // two files differ only in case:
        {QStringLiteral("A.XLS"), QStringLiteral("A.XLS")},             // no guessing between them
        {QStringLiteral("new name.xls "), QStringLiteral("new name.xls")}, // need not exist
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenFile::typedPath(d, c.typed), d + QLatin1Char('/') + c.path) << c.typed.toStdString();
}

TEST_F(DialogsTest, OkHandsOnTheFileTheTypedNameMeans) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    test::writeFile(folders.downloads + QStringLiteral("/NOUR.XLS"), "x");
    // The provider is kept beyond this line and asked later, so it holds its own copy of the paths
    // and no reference to a local.
    OpenFile::setFolderProvider([folders] { return folders; });
    FakeImports imports;
    students::setImportHandOff(&imports);
    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();
    // Differs from the file on disk in case and by a trailing blank. The path stored by OK must
    // have the spelling on disk, since that is the one that can be opened.
    w->setFileName(QStringLiteral("nour.xls "));
    w->ClearData_Click();
    EXPECT_EQ(data::schoolData().loadFile(), folders.downloads + QStringLiteral("/NOUR.XLS"));
    EXPECT_EQ(imports.courses, 1);
    // The hand-off left this token held, and the tear-down expects a busy count of zero.
    imports.window.release();
}

TEST_F(DialogsTest, ChoosingAFileWithTheArrowKeysWritesItsName) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    for (const char* name : {"a.xls", "b.xls"}) test::writeFile(folders.downloads + "/" + name, "x");
    OpenFile::setFolderProvider([folders] { return folders; });
    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();
    auto* file1 = w->findChild<QListWidget*>("File1");
    // Changing the current row is enough to write the name; no click handler is called here. With
    // the keyboard there is no click, so the name has to follow the current row.
    file1->setCurrentRow(0);
    EXPECT_EQ(w->fileName(), QStringLiteral("a.xls"));
    QTest::keyClick(file1, Qt::Key_Down);
    EXPECT_EQ(w->fileName(), QStringLiteral("b.xls"));
    // Closing empties the name and clears the selection. Clearing it also changes the list's
    // state, and a handler that wrote a name on each such change would fill the field again.
    w->Command4_Click();
    EXPECT_TRUE(w->fileName().isEmpty()); // clearing the selection writes nothing
}

TEST_F(DialogsTest, AnImportRequestWithNoImportWindowsIsReportedNotDroppedSilently) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    OpenFile::setFolderProvider([folders] { return folders; });
    // With nobody to take the path, OK must show a message, hide the chooser and give the main
    // window back.
    students::setImportHandOff(nullptr);
    for (const QString& caption : {OpenFile::CoursesImportCaption, OpenFile::TracksImportCaption}) {
        shown.clear();
        OpenFile::openForMode(caption);
        // The chooser is hidden after OK and not destroyed, so the second round works on the
        // window of the first one with another caption.
        OpenFile* w = OpenFile::existing();
        // No such file is created in this test: OK passes on a name without asking that the file
        // exist.
        w->setFileName(QStringLiteral("نور.xls"));
        w->ClearData_Click();
        ASSERT_EQ(shown.size(), 1) << caption.toStdString();
        EXPECT_EQ(shown[0].title, Notice);
        EXPECT_EQ(shown[0].style, 1);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(main.isEnabled());
    }
}

TEST_F(DialogsTest, AFolderRemovedWhileListedIsDroppedFromTheList) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    // Both folders are made before the chooser opens, so both are in its list when one of them
    // disappears.
    QDir().mkpath(folders.downloads + QStringLiteral("/gone"));
    QDir().mkpath(folders.downloads + QStringLiteral("/kept"));
    OpenFile::setFolderProvider([folders] { return folders; });
    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();
    auto* dir1 = w->findChild<QListWidget*>("Dir1");
    QListWidgetItem* gone = nullptr;
    // Looked up by text, because the list also shows entries other than the subfolders and the row
    // number is not fixed.
    for (int i = 0; i < dir1->count(); ++i)
        if (dir1->item(i)->text() == QLatin1String("gone")) gone = dir1->item(i);
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(QDir(folders.downloads + QStringLiteral("/gone")).removeRecursively());
    // Sent straight from the list, as a double click or Enter would do. The entry is out of date
    // at this moment, so the handler has to notice that the folder is gone, stay in Downloads and
    // rebuild the list.
    emit dir1->itemActivated(gone);
    EXPECT_EQ(w->folder(), folders.downloads);
    EXPECT_FALSE(w->folderPaths().contains(folders.downloads + QStringLiteral("/gone")));
    EXPECT_TRUE(w->folderPaths().contains(folders.downloads + QStringLiteral("/kept")));

    // The current folder itself removed: the lists go back to the start folder.
    const QString kept = folders.downloads + QStringLiteral("/kept");
    // Moves into the folder first and then deletes it, so that the chooser stands in a folder that
    // no longer exists.
    ASSERT_TRUE(w->setFolder(kept));
    ASSERT_TRUE(QDir(kept).removeRecursively());
    // The folder has no subfolders, which makes its own entry the last one. Activating it must
    // lead back to Downloads, the start folder, and drop the lost entry.
    emit dir1->itemActivated(dir1->item(dir1->count() - 1)); // the current folder's own entry
    EXPECT_EQ(w->folder(), folders.downloads);
    EXPECT_FALSE(w->folderPaths().contains(kept));
    w->Command4_Click();
}

TEST_F(DialogsTest, ChooserStartsInDownloadsOrItsParentAndListsWorkbooks) {
    Folders f;
    // Downloads is named but does not exist, so the chooser has to start in its parent, the user's
    // folder, where the files below are put.
    const ChooserFolders folders = f.make(true, true, false);
    OpenFile::setFolderProvider([folders] { return folders; });
    // Two names should be listed and two not: .txt is no workbook, and .xlsm is left out although
    // it resembles .xlsx.
    for (const char* name : {"NOUR.XLS", "a.xlsx", "b.txt", "c.xlsm"}) test::writeFile(f.home() + "/" + name, "x");
    QDir().mkpath(f.home() + "/sub");

    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ui::isTopMost(w));
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(w->folder(), f.home());
    EXPECT_EQ(w->okCaption(), OpenFile::CoursesImportCaption);
    // The order ignores case. A plain comparison of characters would put the capital N before the
    // small a.
    EXPECT_EQ(w->fileNames(), QStringList({"a.xlsx", "NOUR.XLS"}));
    EXPECT_TRUE(w->folderPaths().contains(f.home() + "/sub"));
    EXPECT_EQ(w->drive(), OpenFile::volumeRoot(f.home()));
    EXPECT_EQ(w->findChild<QLabel*>("Label16")->text(), QStringLiteral("اسم الملف:"));
    // Asks for isHidden() and not for a false isVisible(): it tells whether the widget itself was
    // hidden, whatever the state of its window.
    EXPECT_TRUE(w->findChild<QWidget*>("SaveImage")->isHidden());
    EXPECT_TRUE(w->findChild<QWidget*>("pic_file")->isHidden());

    // A new pattern has to refresh the list at once, without a change of folder.
    w->setPattern("*.txt");
    EXPECT_EQ(w->fileNames(), QStringList({"b.txt"}));
    w->Command4_Click();
}

TEST_F(DialogsTest, ShortcutsGoToTheUserFoldersAndAMissingOneChangesNothing) {
    Folders f;
    // Documents is named but not created, which is the case the second shortcut meets.
    const ChooserFolders folders = f.make(true, false, true);
    test::writeFile(folders.desktop + "/on desktop.xls", "x");
    OpenFile::setFolderProvider([folders] { return folders; });
    OpenFile::openForMode(OpenFile::TracksImportCaption);
    OpenFile* w = OpenFile::existing();
    EXPECT_EQ(w->folder(), folders.downloads);

    w->Label1_Click();
    EXPECT_EQ(w->folder(), folders.desktop);
    EXPECT_EQ(w->fileNames(), QStringList({"on desktop.xls"}));
    // Taken before the shortcut to the missing folder, to show afterwards that no list was emptied
    // or rebuilt on the way to failing.
    const QStringList dirs = w->folderPaths();
    const QString drive = w->drive();

    // The folder, both lists and the drive must all stay as they were, so that the chooser does
    // not show a folder it has not entered.
    w->Label2_Click(); // Documents missing
    EXPECT_EQ(w->folder(), folders.desktop);
    EXPECT_EQ(w->folderPaths(), dirs);
    EXPECT_EQ(w->fileNames(), QStringList({"on desktop.xls"}));
    EXPECT_EQ(w->drive(), drive);

    w->Label3_Click();
    EXPECT_EQ(w->folder(), folders.downloads);
    // Downloads is empty here, so a list still showing the Desktop's file would mean that it was
    // not refreshed.
    EXPECT_TRUE(w->fileNames().isEmpty());
    w->Command4_Click();
}

TEST_F(DialogsTest, OkWithAnEmptyNameShowsTheMessageAndTheChooserStays) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    OpenFile::setFolderProvider([folders] { return folders; });
    FakeImports imports;
    students::setImportHandOff(&imports);
    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();

    // A name of blanks counts as empty. The chooser stays open and keeps the main window, so the
    // second round can go on with the same window.
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        shown.clear();
        w->setFileName(name);
        w->ClearData_Click();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, Notice);
        EXPECT_EQ(shown[0].text, ChooseName);
        EXPECT_EQ(shown[0].buttons, 1);
        EXPECT_EQ(shown[0].style, 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(main.isEnabled());
        EXPECT_EQ(imports.courses, 0);
        // The label loses its colon once the message has been shown; on opening it reads with one,
        // as the start-folder test checks.
        EXPECT_EQ(w->findChild<QLabel*>("Label16")->text(), QStringLiteral("اسم الملف"));
        // Refusing the name must also leave the working copy alone. This holds because the
        // fixture's set-up cleared the field.
        EXPECT_TRUE(data::schoolData().loadFile().isEmpty());
    }
    w->Command4_Click();
}

TEST_F(DialogsTest, OkHandsThePathToTheWindowOfTheCaption) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    OpenFile::setFolderProvider([folders] { return folders; });
    // The caption on the OK button decides who gets the path: the courses import, the tracks
    // import or the school-information window. Each row expects exactly one of the three.
    const struct {
        QString caption;
        int courses, tracks;
        bool infoShown;
    } cases[] = {
        {OpenFile::CoursesImportCaption, 1, 0, false},
        {OpenFile::TracksImportCaption, 0, 1, false},
        {OpenFile::OpenCaption, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // With the administration filled in, the school window's load step would not warn. A hold
        // on the main window in the third round then comes from the chooser's hand-over.
        storeAdmin(QStringLiteral("إدارة"));
        // New in each round, so the counts start at zero and a second request would show as 2.
        FakeImports imports;
        students::setImportHandOff(&imports);
        OpenFile::openForMode(c.caption);
        OpenFile* w = OpenFile::existing();
        w->setFileName(QStringLiteral("نور.xls"));
        w->ClearData_Click();

        EXPECT_FALSE(w->isVisible());
        // The chooser must have let go by now. The disabled main window checked further down is
        // then owed to the window that took over, not to a hold left behind.
        EXPECT_FALSE(w->holdsMainWindow());
        EXPECT_EQ(data::schoolData().loadFile(), folders.downloads + QStringLiteral("/نور.xls"));
        EXPECT_EQ(imports.courses, c.courses);
        EXPECT_EQ(imports.tracks, c.tracks);
        // Handing the path over does not create the school-information window.
        EXPECT_EQ(InfoMain::existing() != nullptr, c.infoShown);
        EXPECT_EQ(InfoMain::existing() && InfoMain::existing()->isVisible(), c.infoShown);
        // The window shown next took the main window over.
        EXPECT_FALSE(main.isEnabled());
        if (c.infoShown) {
            EXPECT_TRUE(InfoMain::existing()->holdsMainWindow());
        }
        // OK keeps the name for the next request.
        EXPECT_EQ(w->fileName(), QStringLiteral("نور.xls"));
        // Runs in the third round too, where the import was not called and the token was not
        // taken.
        imports.window.release();
        delete InfoMain::existing();
        // The slot still has the address of this round's object, which ends with the round, so it
        // is emptied first.
        students::setImportHandOff(nullptr);
    }
}

// The school-information window shown by the chooser's "فتح" keeps the main
// window disabled until it closes, however it closes, and then gives it back
// unless another window still holds it.
TEST_F(DialogsTest, SchoolWindowShownByTheChooserHoldsTheMainWindowUntilItCloses) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    OpenFile::setFolderProvider([folders] { return folders; });
    // Varies how the window came to exist, who else holds the main window and how the window is
    // closed. The hold must come from being shown by the chooser, also for a window that was
    // loaded earlier without one.
    const struct {
        const char* name;
        bool loadedBefore;
        bool otherWindow;
        bool byWindowManager;
    } cases[] = {
        {"created by the OK, close mark", false, false, false},
        {"loaded and hidden before, close mark", true, false, false},
        {"loaded before, closed by the window manager", true, false, true},
        {"another window holds the main window too", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        storeAdmin(QStringLiteral("إدارة"));
        ui::BusyToken other;
        if (c.otherWindow) other.acquire();
        if (c.loadedBefore) {
            // On complete data this creates the window hidden and without a hold, which is the
            // state the next line makes sure of.
            InfoMain::instance();
            ASSERT_FALSE(InfoMain::existing()->holdsMainWindow());
        }

        OpenFile::openForMode(OpenFile::OpenCaption, QStringLiteral("*.add"));
        OpenFile* chooser = OpenFile::existing();
        chooser->setFileName(QStringLiteral("بيانات.add"));
        chooser->ClearData_Click();
        InfoMain* w = InfoMain::existing();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->holdsMainWindow());
        // The hold passes from one window to the other: the chooser has none left while the school
        // window has its own, and the main window stays disabled throughout.
        EXPECT_FALSE(chooser->holdsMainWindow());
        EXPECT_FALSE(main.isEnabled());

        // The window manager's request comes in as a close event and not through the mark's
        // handler. Both ways must destroy the window and release its hold.
        if (c.byWindowManager) w->close();
        else w->Image8_Click();
        EXPECT_EQ(InfoMain::existing(), nullptr);
        // If the other window holds a token, one holder is left after the close and the main
        // window stays disabled until the release below.
        EXPECT_EQ(main.isEnabled(), !c.otherWindow);
        other.release();
        EXPECT_TRUE(main.isEnabled());
        // A hold counted twice for the same window would leave a number above zero here.
        EXPECT_EQ(ui::busyCount(), 0);
    }
}

// A hidden file request of the school-information window: the chooser holds
// the main window; closing the chooser without a choice gives it back, and
// the top bar's window is left as it was.
TEST_F(DialogsTest, ClosingTheChooserOfASchoolWindowRequestEnablesTheMainWindow) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    OpenFile::setFolderProvider([folders] { return folders; });
    storeAdmin(QStringLiteral("إدارة"));
    // On complete data the top bar shows the window without disabling the main one, so the hold
    // seen after the request belongs to the chooser.
    InfoMain::showFromTopBar();
    InfoMain* w = InfoMain::existing();
    ASSERT_TRUE(main.isEnabled());
    w->Command12_Click();
    OpenFile* chooser = OpenFile::existing();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->okCaption(), OpenFile::OpenCaption);
    EXPECT_FALSE(main.isEnabled());
    // Closed without a choice, so no path is handed over and the school window gains no hold. It
    // must still be visible, just as the top bar opened it.
    chooser->Command4_Click();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(w->holdsMainWindow());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(DialogsTest, AnImportWindowThatCannotOpenIsReportedAndTheMainWindowComesBack) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    OpenFile::setFolderProvider([folders] { return folders; });
    // Both requests throw, as when a window cannot be built. The exception has to be caught inside
    // the OK handler: one that got out would fail the test before the checks below.
    struct FailingImports : students::ImportHandOff {
        void startCoursesImport() override { throw std::runtime_error("no window"); }
        void startTracksImport() override { throw std::runtime_error("no window"); }
    } failing;
    students::setImportHandOff(&failing);
    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();
    w->setFileName(QStringLiteral("نور.xls"));
    w->ClearData_Click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, Notice);
    EXPECT_EQ(shown[0].style, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->holdsMainWindow());
    // No import window exists to release a hold later, so the main window must be usable again as
    // soon as the handler returns.
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(DialogsTest, CloseAndReopenKeepsTheFolderAndEmptiesTheName) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    QDir().mkpath(folders.documents + "/نور");
    test::writeFile(folders.documents + "/نور/x.xls", "x");
    OpenFile::setFolderProvider([folders] { return folders; });
    // A second holder from the start, which shows that closing the chooser gives up its own hold
    // and leaves that of others alone.
    ui::BusyToken otherWindow; // a window that disabled the main window too
    otherWindow.acquire();

    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();
    ASSERT_TRUE(w->setFolder(folders.documents + "/نور"));
    // Sets the current row and then calls the click handler, which together stand for a mouse
    // click on the first file.
    w->findChild<QListWidget*>("File1")->setCurrentRow(0);
    w->File1_Click();
    EXPECT_EQ(w->fileName(), QStringLiteral("x.xls"));
    // The close mark in the title strip; the second closing below uses the button, and both have
    // to release the hold.
    w->Image2_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(main.isEnabled()); // the other window still holds it
    otherWindow.release();
    EXPECT_TRUE(main.isEnabled());

    OpenFile::openForMode(OpenFile::TracksImportCaption);
    // The same object is shown again, which is why the folder survives. The name and the selection
    // have to be cleared explicitly, or the file of the last request would be offered for this
    // one.
    EXPECT_EQ(OpenFile::existing(), w);
    EXPECT_EQ(w->folder(), folders.documents + "/نور");
    EXPECT_TRUE(w->fileName().isEmpty());
    EXPECT_EQ(w->okCaption(), OpenFile::TracksImportCaption);
    EXPECT_TRUE(w->findChild<QListWidget*>("File1")->selectedItems().isEmpty());
    w->Command4_Click();
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(DialogsTest, ChooserStandsBesideTheSchoolWindowWithoutCreatingIt) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    OpenFile::setFolderProvider([folders] { return folders; });
    OpenFile* w = OpenFile::instance();
    EXPECT_EQ(InfoMain::existing(), nullptr);
    // The position is worked out without a window, so the chooser can be placed beside a school
    // window that has not been created.
    const QRect info = InfoMain::defaultGeometry();
    EXPECT_EQ(w->geometry().center().y(), info.center().y());
    // Shifted sideways by 2000 twips from the school window's centre. One pixel of tolerance
    // allows for the rounding of centres in whole pixels.
    EXPECT_NEAR(w->geometry().center().x(), info.center().x() + ui::tw(2000), 1);
    // The hold is taken when the chooser is opened for a request, not when it is created.
    EXPECT_TRUE(main.isEnabled()); // creating it alone does not disable anything
}

// ---------------------------------------------------------------------------
// MyHelp

TEST_F(DialogsTest, HelpShowsTwoTopicsAndATopicOpensItsPage) {
    MyHelp* w = MyHelp::instance();
    w->show();
    EXPECT_TRUE(ui::isTopMost(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("    طريقة الاستخدام"));
    // Just the topics 0 and 2 are offered, yet each page must have text, since a page can also be
    // opened by its number.
    for (int i = 0; i < MyHelp::PageCount; ++i) {
        EXPECT_EQ(w->isTopicVisible(i), i == 0 || i == 2) << i;
        EXPECT_FALSE(w->isPageVisible(i)) << i;
        EXPECT_FALSE(MyHelp::pageHtml(i).isEmpty()) << i;
    }

    auto* topic0 = w->findChild<QWidget*>("MainSelect_0");
    // Sends a real mouse event to the topic, which also tests that the widget is connected to its
    // handler. Topic 2 below is opened by calling the handler directly.
    QTest::mouseClick(topic0, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(w->isPageVisible(0));
    auto* page0 = w->findChild<QWidget*>("HelpPic_0");
    // A click on the page itself closes it and brings the topic list back into view.
    QTest::mouseClick(page0, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(w->isPageVisible(0));

    w->MainSelect_Click(2);
    EXPECT_TRUE(w->isPageVisible(2));
    w->HelpPic_Click(2);
    EXPECT_FALSE(w->isPageVisible(2));

    MyHelp::showPage(0); // what an import offers after a rejection
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isPageVisible(0));
}

TEST_F(DialogsTest, HelpHoverColourFollowsThePointerAndStays) {
    MyHelp* w = MyHelp::instance();
    const QColor normal = ui::vbColor(0x00DEDEDE), hover = ui::vbColor(0x00ECC7A7);
    w->MainSelect_MouseMove(0);
    EXPECT_EQ(w->topicColor(0), hover);
    EXPECT_EQ(w->topicColor(2), normal);
    w->MainSelect_MouseMove(2);
    // The colour goes back because another topic was entered. Nothing here reports the pointer as
    // having left, so the last topic touched keeps its highlight.
    EXPECT_EQ(w->topicColor(0), normal);
    EXPECT_EQ(w->topicColor(2), hover);
}

TEST_F(DialogsTest, ClosingHelpRestoresTheMainWindowAndEnablesItUnlessAnotherWindowHoldsIt) {
    for (bool importOpen : {false, true}) {
        SCOPED_TRACE(importOpen ? "import open" : "from the main menu");
        main.show();
        // Minimised before the help opens, so that the restored state after closing is the work of
        // the help window.
        main.showMinimized();
        ui::BusyToken importWindow;
        if (importOpen) importWindow.acquire();
        MyHelp::showPage(0);
        MyHelp* w = MyHelp::existing();
        w->close();
        EXPECT_EQ(MyHelp::existing(), nullptr);
        // The pointer is still used after the close: existing() no longer gives the window, but
        // its deletion is deferred and is carried out by the sendPostedEvents call below.
        EXPECT_FALSE(ui::isTopMost(w));
        EXPECT_FALSE(main.isMinimized());
        // From the main menu no holder is left and the main window is enabled. With the import
        // open, its token keeps the main window disabled until the release that follows.
        EXPECT_EQ(main.isEnabled(), !importOpen);
        importWindow.release();
        EXPECT_TRUE(main.isEnabled());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Each opening after a close starts with the topic list.
        EXPECT_FALSE(MyHelp::instance()->isPageVisible(0));
        delete MyHelp::existing();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Pictures of the chooser and the help window as a person sees them, each
// checked for what it must show (support/Pictures.h) and kept as PNG with
// VELMORA_PICTURES.

// Under the program's look, Tab goes round the chooser's controls a person
// sees and never reaches the new-folder command, its name field or its
// button below the lower edge, so Space cannot press what nobody sees; once
// "مجلد جديد" has grown the window over them, Tab reaches them. Each
// control focused is kept as a picture.
TEST_F(DialogsTest, TabInTheChooserReachesOnlyWhatIsSeen) {
    ui::installProgramLook();
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    test::writeFile(folders.downloads + QStringLiteral("/كشف.xls"), "x");
    OpenFile::setFolderProvider([folders] { return folders; });
    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* w = OpenFile::existing();
    // Keyboard focus needs an active window. Without the activation and a turn of the event loop,
    // focusWidget() could be null when the first key is sent.
    w->activateWindow();
    QApplication::processEvents();
    // These three lie below the lower edge until the window grows, so Tab must pass them by in the
    // first loop.
    const QStringList below = {"Command3", "Text2", "Command1"};
    w->findChild<QWidget*>("Text1")->setFocus();
    QApplication::processEvents();
    QStringList reached;
    // Twelve steps are more than the six controls expected below, so the round has room to pass
    // each of them and come back to the start.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Translates the control's rectangle into the window's coordinates. It must lie inside
        // whole: in a window 300 pixels high, a control from 290 to 310 would fail.
        const QRect onWindow(focus->mapTo(w, QPoint(0, 0)), focus->size());
        EXPECT_TRUE(w->rect().contains(onWindow)) << focus->objectName().toStdString() << " is out of sight";
        EXPECT_FALSE(below.contains(focus->objectName())) << focus->objectName().toStdString();
        // The round comes past the same controls again; each one is kept as a picture the first
        // time.
        if (!reached.contains(focus->objectName())) {
            reached << focus->objectName();
            test::checkPicture(w->grab().toImage(), QStringLiteral("chooser-focus-%1").arg(focus->objectName()));
        }
    }
    // The other half of the rule: skipping hidden controls must not cost a visible one its place
    // in the round.
    for (const char* seen : {"Drive1", "Dir1", "File1", "Text1", "ClearData", "Command4"})
        EXPECT_TRUE(reached.contains(QLatin1String(seen))) << seen << " never reached: " << reached.join(", ").toStdString();

    // Pressed from code, because neither the pointer nor Tab can reach it while it is out of
    // sight. It makes the window grow.
    w->findChild<QPushButton*>("Command3")->click(); // as the hidden command is pressed
    QApplication::processEvents();
    QApplication::processEvents();
    bool text2 = false;
    // Stops as soon as the name field has the focus; the limit keeps a field that cannot be
    // reached from looping forever.
    for (int i = 0; i < 12 && !text2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        text2 = QApplication::focusWidget()->objectName() == QLatin1String("Text2");
    }
    EXPECT_TRUE(text2) << "the new-folder field, now seen, takes no focus";
    w->Command4_Click();
}

TEST_F(DialogsTest, ScreenshotsOfTheChooserAndTheHelpPages) {
    Folders f;
    const ChooserFolders folders = f.make(true, true, true);
    QDir().mkpath(folders.downloads + QStringLiteral("/كشوف نور"));
    // The text file is in the folder but not among the expected entries below, as the chooser's
    // pattern does not list it.
    for (const QString& name : {QStringLiteral("كشف رصد درجات المقررات.xls"), QStringLiteral("NOUR.XLS"),
                                QStringLiteral("طلاب المسارات.xlsx"), QStringLiteral("ملاحظات.txt")})
        test::writeFile(folders.downloads + QLatin1Char('/') + name, "x");
    OpenFile::setFolderProvider([folders] { return folders; });
    OpenFile::openForMode(OpenFile::CoursesImportCaption);
    OpenFile* chooser = OpenFile::existing();
    chooser->setFileName(QStringLiteral("كشف رصد درجات المقررات.xls"));
    // The title strip, from the close mark to the window's right edge.
    const QRect strip(chooser->findChild<QWidget*>(QStringLiteral("Image2"))->geometry().right() + 1, 0,
                      chooser->width() - chooser->findChild<QWidget*>(QStringLiteral("Image2"))->geometry().right() - 1, 30);
    // Names first the widgets and then the texts to be found in them. Dir1 and File1 come more
    // than once because several of their entries are expected.
    test::Shows shows = {{"Image2", "Label1", "Label2", "Label3", "Drive1", "Dir1", "File1", "Text1"},
                         {{"Label1", QStringLiteral("سطح المكتب")},
                          {"Label2", QStringLiteral("المستندات")},
                          {"Label3", QStringLiteral("التنزيلات")},
                          {"Dir1", QStringLiteral("Downloads")},
                          {"Dir1", QStringLiteral("كشوف نور")},
                          {"File1", QStringLiteral("NOUR.XLS")},
                          {"File1", QStringLiteral("طلاب المسارات.xlsx")},
                          {"File1", QStringLiteral("كشف رصد درجات المقررات.xls")},
                          {"Text1", QStringLiteral("كشف رصد درجات المقررات.xls")},
                          {"Label16", QStringLiteral("اسم الملف:")},
                          {"ClearData", OpenFile::CoursesImportCaption},
                          {"Command4", QStringLiteral("إغلاق")}}};
    shows.areas = {{QStringLiteral("title strip"), strip}};
    shows.captions = {{"OpenFile", QStringLiteral("فتح ملف")}};
    test::checkWindow(chooser, QStringLiteral("chooser"), shows);
    chooser->Command4_Click();

    MyHelp* help = MyHelp::instance();
    help->show();
    // Puts the highlight on the second topic, so that the picture shows one topic in each of the
    // two colours.
    help->MainSelect_MouseMove(2);
    const QList<test::Text> topics = {{"MainSelect_0", MyHelp::topicCaption(0)}, {"MainSelect_2", MyHelp::topicCaption(2)}};
    test::checkWindow(help, QStringLiteral("help-topics"),
                      {{"Picture1", "MainSelect_0", "MainSelect_2"}, topics, {}, {}, {}, {{"Picture1", QStringLiteral("طريقة الاستخدام")}}});
    // Opens all pages, also those whose topic is not shown in the list, by calling the handler
    // with their number.
    for (int i = 0; i < MyHelp::PageCount; ++i) {
        help->MainSelect_Click(i);
        // The page whole over the topics, under the title strip.
        test::checkWindow(help, QStringLiteral("help-page%1").arg(i),
                          {{"Picture1"}, {}, {QStringLiteral("HelpPic_%1").arg(i)}, {}, {}, {{"Picture1", QStringLiteral("طريقة الاستخدام")}}});
        // Closes the page before the next one opens, so each picture has a single page over the
        // topics.
        help->HelpPic_Click(i);
    }
}
