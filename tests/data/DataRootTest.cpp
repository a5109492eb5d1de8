/*
 * Checks where the program keeps its data, what a first start puts there, and how stored rows and
 * default texts read back. The tests that touch the disk take a ScopedHome first, because the
 * folder is found through the environment, and call ensureCreated before they open a connection
 * with connectionText. ensureCreated fills only a folder it makes itself, so an existing Database
 * folder stays as it is. The folder order is tested through choosePath with plain arguments, then
 * once through path() and the real environment.
 */
#include "data/DataRoot.h"
#include "data/Rows.h"
#include "data/SchoolData.h"
#include "data/Schema.h"
#include "platform/db/Connection.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace velmora;

TEST(DataRootTest, FirstStartCreatesTheDatabaseFolder) {
    test::ScopedHome home;
    EXPECT_EQ(data::DataRoot::path(), QDir(home.path()).absolutePath());
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    const QString file = home.file("Database/MyDatabase.mdb");
    ASSERT_TRUE(QFile::exists(file));

    db::Connection c;
    c.Open(data::connectionText());
    struct Table {
        const char* name;
        QStringList columns;
    } tables[] = {
        {"T1", {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"}},
        {"masarat", {"d0", "d1", "d3", "d7"}},
        {"orig", {"d0", "d1", "d2", "d3", "d4"}},
        {"MyInfo", {"id", "Admin", "School", "ThisYear", "ThisSemester", "Job", "ThisName"}},
    };
    // Field names are compared as an ordered list, so a column that moves fails as well as one
    // that is renamed. Code that reads these tables by position depends on that order.
    for (const auto& t : tables) {
        auto rs = c.query(QString("SELECT * FROM %1").arg(t.name));
        EXPECT_EQ(rs.fieldNames(), t.columns) << t.name;
    }
    // A new database already holds one settings row with placeholder texts, so a reader finds a
    // row before the user has saved anything.
    auto info = c.query("SELECT * FROM MyInfo Order by id;");
    ASSERT_EQ(info.recordCount(), 1);
    EXPECT_EQ(info.value("id").toInt(), 1);
    EXPECT_EQ(info.text("Admin"), "الإدارة غير محددة");
    EXPECT_EQ(info.text("ThisName"), "اسم المدير");
}

TEST(DataRootTest, ListColumnsHoldTextAndKeepNullApartFromEmpty) {
    test::ScopedHome home;
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    db::Connection c;
    c.Open(data::connectionText());
    // Numbers given to a list column are stored and sorted as text: 10 before 9.
    c.Execute(data::InsertClassRowSql, {9, "ب", QString(""), "الأول الثانوي -1"});
    // An empty QVariant is stored as NULL, while the QString("") in the row above is stored as
    // empty text. The isNull checks below depend on that difference.
    c.Execute(data::InsertClassRowSql, {10, "أ", QVariant(), "الأول الثانوي -1"});
    // typeof reports how the value is really stored, which shows that the bound integer was turned
    // into text and not merely read back as text.
    auto rs = c.query("SELECT d0, d3, typeof(d0) FROM masarat ORDER BY d0");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0), QVariant(QString("10")));
    EXPECT_EQ(rs.text(2), "text");
    EXPECT_TRUE(rs.isNull("d3"));
    rs.MoveNext();
    EXPECT_EQ(rs.value(0), QVariant(QString("9")));
    EXPECT_FALSE(rs.isNull("d3"));
    EXPECT_EQ(rs.text("d3"), "");

    // Four arguments fill eight columns: the name goes to d1, the record to d3, the course to d6
    // and the section to d7. The factory supplies the rest, with "1" in d2 marking a teacher and
    // an empty d5 that must not become NULL.
    const auto teacher = data::CourseListRow::teacher("أ.محمد بن عبدالله", "1234", "رياضيات 1", "الشعبة 1");
    c.Execute(data::InsertCourseRowSql, teacher.values());
    auto t1 = c.query("SELECT * FROM T1");
    ASSERT_EQ(t1.recordCount(), 1);
    const QStringList expected = {"0", "أ.محمد بن عبدالله", "1", "1234", "0", "", "رياضيات 1", "الشعبة 1"};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_FALSE(t1.isNull(i)) << i; // readers take fields by position
        EXPECT_EQ(t1.text(i), expected[i]) << i;
    }
}

TEST(DataRootTest, AnExistingFolderIsNeverFilledOrReplaced) {
    test::ScopedHome home;
    QDir().mkpath(home.file("Database"));
    // The file is deliberately not a database: ensureCreated must succeed without opening,
    // repairing or replacing what it finds.
    test::writeFile(home.file("Database/MyDatabase.mdb"), "not a database");
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    EXPECT_EQ(test::readFile(home.file("Database/MyDatabase.mdb")), "not a database");

    // With the folder there but the file gone, the call still returns true and creates nothing. A
    // true result therefore does not promise that a database file exists.
    QFile::remove(home.file("Database/MyDatabase.mdb"));
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    EXPECT_FALSE(QFile::exists(home.file("Database/MyDatabase.mdb")));
}

TEST(DataRootTest, ConnectionTextAndCaseInsensitiveNames) {
    test::ScopedHome home;
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    // The text keeps its Windows form, backslashes included, although the folder itself is a local
    // path. Opening a connection has to translate it.
    EXPECT_EQ(data::connectionText(),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + data::DataRoot::path() +
                  "\\Database\\MyDatabase.mdb;Mode=Read|Write");
    EXPECT_FALSE(data::connectionText("MyDatabase.mdb", false).contains("Mode"));
    // The lookup ignores case but returns the name as it is spelled on disk, which matters on a
    // case-sensitive file system.
    EXPECT_EQ(data::DataRoot::databaseFile("mydatabase.MDB"), home.file("Database/MyDatabase.mdb"));
    db::Connection c;
    // The wrong case is used again here to show that opening copes with it too, not just
    // databaseFile.
    c.Open(data::connectionText("Mydatabase.mdb"));
    EXPECT_TRUE(c.isOpen());
}

TEST(SchoolDataTest, FieldsFallBackToTheirDefaultTexts) {
    data::SchoolData s;
    EXPECT_EQ(s.field("kl3"), "الإدارة غير محددة");
    EXPECT_EQ(s.field("kl8"), "7:00");
    EXPECT_EQ(s.field("LoadFile"), "");
    // Field names ignore case: KL3 sets the same value that kl3 read above, and admin() returns
    // it.
    s.setField("KL3", "إدارة تعليم الرياض");
    s.setField("LoadFile", "/tmp/a.xls");
    EXPECT_EQ(s.admin(), "إدارة تعليم الرياض");
    // Resetting restores the descriptive texts but keeps LoadFile, so the chosen file survives.
    s.resetToDefaults();
    EXPECT_EQ(s.admin(), "الإدارة غير محددة");
    EXPECT_EQ(s.loadFile(), "/tmp/a.xls");
}

TEST(DataRootTest, AFolderThatCannotBeMadeIsReportedAndLeftAlone) {
    test::ScopedHome home;
    // A file where the program folder or its Database folder should be.
    struct Case { QString fileAt; QString home; } cases[] = {
        {home.file("blocked"), home.file("blocked")},
        {home.file("second/Database"), home.file("second")},
    };
    for (const Case& c : cases) {
        test::writeFile(c.fileAt, "kept");
        // The folder is looked up again on each call, so changing the variable is enough to point
        // ensureCreated at the blocked place.
        qputenv("VELMORA_HOME", c.home.toUtf8());
        QString error;
        EXPECT_FALSE(data::DataRoot::ensureCreated(&error)) << c.home.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(test::readFile(c.fileAt), "kept");
        // A failed attempt must not leave its working folder behind beside the blocked one.
        EXPECT_FALSE(QFileInfo::exists(QDir(c.home).filePath(".Database.new")));
    }
}

// Where the program folder is, in order: VELMORA_HOME; the executable's folder
// when it holds a writable Database folder (a portable copy); the XDG data
// folder's "velmora".
TEST(DataRootTest, ProgramFolderOrder) {
    test::ScopedHome scratch;
    const QString home = scratch.file("home"), xdg = scratch.file("xdg");
    const QString portable = scratch.file("portable"), readOnly = scratch.file("read-only");
    const QString noDatabase = scratch.file("plain"), fileNotFolder = scratch.file("file-not-folder");
    QDir().mkpath(portable + "/Database");
    QDir().mkpath(readOnly + "/Database");
    // The owner may read and enter the folder but not write to it, which is what should rule it
    // out as a portable copy.
    QFile::setPermissions(readOnly + "/Database", QFile::ReadOwner | QFile::ExeOwner);
    QDir().mkpath(noDatabase);
    test::writeFile(fileNotFolder + "/Database", "x");
    // Permissions do not bind root: for root the read-only folder is writable.
    const QString readOnlyChoice = geteuid() == 0 ? readOnly : xdg + "/velmora";
    struct Case {
        const char* what;
        QString velmoraHome, exeDir, expected;
    };
    const Case cases[] = {
        {"VELMORA_HOME first, even beside a portable copy", home, portable, home},
        {"a portable copy before XDG", QString(), portable, portable},
        {"a read-only Database folder is no portable copy", QString(), readOnly, readOnlyChoice},
        {"no Database folder beside the executable", QString(), noDatabase, xdg + "/velmora"},
        {"a file named Database is no portable copy", QString(), fileNotFolder, xdg + "/velmora"},
        {"no executable folder known", QString(), QString(), xdg + "/velmora"},
    };
    // choosePath gets all three places as arguments, so the order can be checked without changing
    // the environment or moving the executable.
    for (const Case& c : cases)
        EXPECT_EQ(data::DataRoot::choosePath(c.velmoraHome, c.exeDir, xdg), c.expected) << c.what;
    QFile::setPermissions(readOnly + "/Database", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // And path() reads them from the environment: without VELMORA_HOME (and
    // no Database folder beside the test program) it is $XDG_DATA_HOME/velmora, created.
    const QByteArray savedHome = qgetenv("VELMORA_HOME");
    qunsetenv("VELMORA_HOME");
    qputenv("XDG_DATA_HOME", xdg.toUtf8());
    const QString chosen = data::DataRoot::path();
    // Put back before the checks, because the last one expects path() to follow VELMORA_HOME
    // again. That also shows the earlier answer was not remembered.
    qputenv("VELMORA_HOME", savedHome);
    EXPECT_EQ(chosen, QDir(xdg + "/velmora").absolutePath());
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_EQ(data::DataRoot::path(), QDir(QString::fromUtf8(savedHome)).absolutePath());
}
