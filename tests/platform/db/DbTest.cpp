#include "platform/BidiText.h"
#include "platform/db/Connection.h"

#include "support/KilledWrite.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

using namespace velmora;
using velmora::db::Connection;
using velmora::db::DbError;
using velmora::db::ErrorKind;

namespace {

QString makeDb(const QString& path, const QString& sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return path;
}

ErrorKind kindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no DbError";
    return ErrorKind::Other;
}

class DbTest : public ::testing::Test {
protected:
    test::ScopedHome home;
    QString path;
    Connection c;
    void SetUp() override {
        QDir().mkpath(home.file("Database"));
        path = makeDb(home.file("Database/MyDatabase.mdb"),
                      "CREATE TABLE T1 (d0 TEXT, d1 TEXT, d2 TEXT, d3 TEXT, d4 TEXT, d5 TEXT, d6 TEXT, d7 TEXT);");
        c.openFile(path);
    }
};

} // namespace

TEST(ConnectionText, ParsesTheSystemsTexts) {
    struct Case {
        QString text;
        QString path;
        bool readOnly;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/v\\Database\\MyDatabase.mdb;Mode=Read|Write",
         "/srv/v/Database/MyDatabase.mdb", false},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/v\\Database\\MyDatabase.mdb", "/srv/v/Database/MyDatabase.mdb",
         false},
        {"provider=x; data source = /a b/c.mdb ; mode = Read", "/a b/c.mdb", true},
        {"Data Source=\"/q/x.mdb\";Mode=ReadWrite", "/q/x.mdb", false},
        {"Data Source=/q/x.mdb;Mode=Share Deny None", "/q/x.mdb", false},
    };
    for (const auto& c : cases) {
        const auto parsed = db::ConnectionSpec::parse(c.text);
        EXPECT_EQ(parsed.path, c.path) << c.text.toStdString();
        EXPECT_EQ(parsed.readOnly, c.readOnly) << c.text.toStdString();
    }
    EXPECT_EQ(kindOf([] { db::ConnectionSpec::parse("Provider=Microsoft.Jet.OLEDB.4.0;Mode=Read"); }), ErrorKind::Other);
}

TEST(ConnectionOpen, MissingFileFailsAndIsNotCreated) {
    test::ScopedHome home;
    const QString missing = home.file("Database/MyDatabase.mdb");
    Connection c;
    EXPECT_EQ(kindOf([&] { c.openFile(missing); }), ErrorKind::NotFound);
    EXPECT_EQ(kindOf([&] { c.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + missing + ";Mode=Read|Write"); }),
              ErrorKind::NotFound);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(c.isOpen());
}

TEST(ConnectionOpen, ForeignFilesAreRefusedAndLeftByteIdentical) {
    test::ScopedHome home;
    const QByteArray contents[] = {
        QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\x17'), // an Access file
        QByteArray(),                                                                     // an empty file
        QByteArray("SQLite format 3"),                                                    // a header cut short
        QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\xff'),                    // a damaged database
    };
    int i = 0;
    for (const QByteArray& bytes : contents) {
        const QString p = home.file(QString("f%1.mdb").arg(i++));
        test::writeFile(p, bytes);
        Connection c;
        EXPECT_EQ(kindOf([&] { c.openFile(p); }), ErrorKind::NotADatabase) << i;
        EXPECT_EQ(test::readFile(p), bytes) << i;
        EXPECT_FALSE(c.isOpen());
    }
}

TEST_F(DbTest, FileNamesResolveWithoutRegardToCase) {
    Connection other;
    other.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + home.path() + "\\database\\Mydatabase.MDB;Mode=Read|Write");
    EXPECT_TRUE(other.isOpen());
    EXPECT_EQ(other.path(), path);
}

TEST_F(DbTest, ValuesRoundTripThroughParametersNullKeptApartFromEmpty) {
    const QString quoted = "عبدالله بن سعود' OR '1'='1";
    db::Command insert{&c, "INSERT INTO T1 (d0,d1,d2,d3) VALUES (?,?,?,?)", {"1", quoted, QString(""), QVariant()}};
    EXPECT_EQ(insert.Execute(), 1);
    auto rs = db::Command{&c, "SELECT * FROM T1 WHERE d1 = ?", {quoted}}.open();
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("D1"), quoted);
    EXPECT_FALSE(rs.isNull("d2"));
    EXPECT_EQ(rs.text("d2"), "");
    EXPECT_TRUE(rs.isNull("d3"));
    EXPECT_EQ(rs.text("d3"), "");
    EXPECT_TRUE(rs.isNull(7));
    EXPECT_EQ(c.query("SELECT * FROM T1 WHERE d2 = ''").recordCount(), 1);
    EXPECT_EQ(c.query("SELECT * FROM T1 WHERE d3 = ''").recordCount(), 0);
    EXPECT_EQ(kindOf([] { db::Command{nullptr, "SELECT * FROM T1", {}}.open(); }), ErrorKind::NotOpen);
}

TEST_F(DbTest, RecordsetNavigationFieldsAndRowids) {
    for (int i = 1; i <= 3; ++i) c.Execute("INSERT INTO T1 (d0, d7) VALUES (?, ?)", {QString::number(i), "الشعبة 1"});
    auto rs = c.query("select d0, T1.D7 from T1 order by d0");
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.text("D0"), "1");
    EXPECT_EQ(rs.text("t1.d7"), "الشعبة 1");
    EXPECT_EQ(rs.text(1), "الشعبة 1");
    const qint64 first = rs.rowid();
    EXPECT_GT(first, 0);
    rs.MoveLast();
    EXPECT_EQ(rs.text(0), "3");
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(kindOf([&] { rs.value(0); }), ErrorKind::NoCurrentRow);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.bof());
    rs.MoveFirst();
    EXPECT_EQ(rs.rowid(), first);
    EXPECT_EQ(kindOf([&] { rs.value("nosuch"); }), ErrorKind::MissingColumn);

    auto grouped = c.query("SELECT T1.D7 FROM T1 GROUP BY T1.D7");
    EXPECT_EQ(grouped.recordCount(), 1);
    EXPECT_EQ(grouped.rowid(), -1);
    EXPECT_EQ(grouped.fieldCount(), 1);

    auto empty = c.query("SELECT * FROM T1 WHERE d0 = 'x'");
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
}

// Texts that repeat down a column (a class's section and subject in every
// row) read back as stored, an empty text kept apart from NULL whatever the
// row above holds, in a plain query and in a set of the table's rows; an
// edit of one row leaves the rows that held the same text as they were.
TEST_F(DbTest, TextsRepeatedDownAColumnReadAsStored) {
    const QVariant null;
    const QString one = QStringLiteral("الشعبة 1");
    const QList<QVariantList> rows = {
        {"1", one, ""}, {"2", one, ""}, {"3", one, null}, {"4", one, ""},
        {"5", null, ""}, {"6", one, "x"}, {"7", QStringLiteral("الشعبة 2"), "y"},
    };
    for (const QVariantList& r : rows) c.Execute("INSERT INTO T1 (d0, d7, d2) VALUES (?, ?, ?)", r);
    for (const bool table : {false, true}) {
        const QString sql = QStringLiteral("SELECT d0, d7, d2 FROM T1 ORDER BY d0");
        auto rs = table ? c.openTable(sql) : c.query(sql);
        ASSERT_EQ(rs.recordCount(), rows.size());
        for (const QVariantList& r : rows) {
            for (int col = 0; col < 3; ++col) {
                EXPECT_EQ(rs.isNull(col), r[col].isNull()) << "row " << r[0].toString().toStdString() << " column " << col;
                EXPECT_EQ(rs.text(col), r[col].toString()) << "row " << r[0].toString().toStdString();
            }
            rs.MoveNext();
        }
    }
    auto rs = c.openTable(QStringLiteral("SELECT d0, d7 FROM T1 ORDER BY d0"));
    rs.setValue("d7", QStringLiteral("معدل"));
    rs.Update();
    rs.MoveNext();
    EXPECT_EQ(rs.text("d7"), one);
    EXPECT_EQ(c.query("SELECT d0 FROM T1 WHERE d7 = ?", {one}).recordCount(), 4);
}

TEST_F(DbTest, TableBackedSetAddsUpdatesAndDeletesRows) {
    auto rs = c.openTable("SELECT * FROM T1 ");
    rs.AddNew();
    for (int i = 0; i < 8; ++i) rs.setValue(i, QString("v%1").arg(i));
    rs.Update();
    EXPECT_GT(rs.rowid(), 0);
    rs.AddNew();
    rs.setValue("d1", "ثاني");
    rs.Update();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T1").toInt(), 2);
    EXPECT_TRUE(c.query("SELECT d0 FROM T1 WHERE d1='ثاني'").isNull(0));

    rs.MoveFirst();
    rs.setValue("D1", "معدل");
    rs.Update();
    EXPECT_EQ(c.scalar("SELECT d1 FROM T1 WHERE d0='v0'").toString(), "معدل");
    rs.Delete();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T1").toInt(), 1);
    EXPECT_EQ(rs.recordCount(), 1);

    auto ro = c.query("SELECT * FROM T1");
    EXPECT_EQ(kindOf([&] { ro.AddNew(); }), ErrorKind::ReadOnly);
}

TEST_F(DbTest, TableBackedSetKeepsEachEditOnItsOwnRow) {
    for (const char* n : {"أ", "ب", "ج"}) c.Execute("INSERT INTO T1 (d0, d1) VALUES (?, ?)", {QString(n), QString(n)});
    auto rs = c.openTable("SELECT * FROM T1 ORDER BY d0");
    // An edit left pending while the cursor moves on is saved on its own row.
    rs.setValue("d1", "أول");
    rs.MoveNext();
    rs.setValue("d5", "ثان");
    rs.Update();
    auto check = c.query("SELECT d1, d5 FROM T1 ORDER BY d0");
    EXPECT_EQ(check.text(0), "أول");
    EXPECT_TRUE(check.isNull(1));
    check.MoveNext();
    EXPECT_EQ(check.text(0), "ب");
    EXPECT_EQ(check.text(1), "ثان");

    // Cancelling restores the set; deleting a row not yet stored touches nothing.
    rs.MoveLast();
    rs.setValue("d1", "ملغى");
    rs.CancelUpdate();
    rs.MoveLast();
    EXPECT_EQ(rs.text("d1"), "ج");
    rs.AddNew();
    rs.setValue("d1", "مؤقت");
    rs.Delete();
    EXPECT_EQ(rs.recordCount(), 3);
    rs.Update();
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T1").toInt(), 3);
    EXPECT_EQ(c.scalar("SELECT d1 FROM T1 WHERE d0 = 'ج'").toString(), "ج");
}

TEST_F(DbTest, TransactionRollsBackWhenAnExceptionLeavesItsScope) {
    c.Execute("INSERT INTO T1 (d1) VALUES ('قبل')");
    try {
        db::Transaction tx(c);
        c.Execute("DELETE FROM T1");
        c.Execute("INSERT INTO T1 (d1) VALUES (?)", {"جديد"});
        c.Execute("INSERT INTO nosuch VALUES (1)");
        tx.commit();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::MissingTable);
    }
    auto rs = c.query("SELECT d1 FROM T1");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0), "قبل");

    {
        db::Transaction tx(c);
        c.Execute("DELETE FROM T1");
        tx.commit();
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T1").toInt(), 0);
}

TEST_F(DbTest, JetDeleteStarAndErrorKinds) {
    c.Execute("INSERT INTO T1 (d1) VALUES ('x')");
    EXPECT_EQ(c.Execute("DELETE   * FROM  T1  "), 1);
    EXPECT_EQ(db::rewriteJetSql("delete * from masarat"), "DELETE FROM masarat");
    EXPECT_EQ(kindOf([&] { c.Execute("SELECT nosuch FROM T1"); }), ErrorKind::MissingColumn);
    EXPECT_EQ(kindOf([&] { c.query("SELEC * FROM T1"); }), ErrorKind::Syntax);
    EXPECT_EQ(kindOf([&] { c.Execute("INSERT INTO T1 (d1) VALUES (?)", {}); }), ErrorKind::Syntax);

    Connection ro;
    ro.Open("Data Source=" + path + ";Mode=Read");
    EXPECT_EQ(kindOf([&] { ro.Execute("INSERT INTO T1 (d1) VALUES ('y')"); }), ErrorKind::ReadOnly);

    // The user reads what went wrong in Arabic first.
    struct Case { std::function<void()> run; const char* says; } cases[] = {
        {[&] { ro.Execute("INSERT INTO T1 (d1) VALUES (?)", {"y"}); }, "للقراءة فقط"},
        {[&] { c.Execute("DELETE FROM nosuch"); }, "جدول غير موجود"},
        {[&] { c.query("SELECT nosuch FROM T1"); }, "حقل غير موجود"},
    };
    for (const Case& k : cases) {
        try {
            k.run();
            ADD_FAILURE() << k.says;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.says))) << e.message().toStdString();
        }
    }
}

TEST_F(DbTest, ArabicCollationOrdersNames) {
    for (const char* n : {"يوسف", "أحمد", "محمد", "بدر"}) c.Execute("INSERT INTO T1 (d1) VALUES (?)", {QString(n)});
    auto rs = c.query("SELECT d1 FROM T1 ORDER BY d1 COLLATE arabic");
    QStringList names;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) names << rs.text(0);
    EXPECT_EQ(names, QStringList({"أحمد", "بدر", "محمد", "يوسف"}));
}

TEST(RowSetTest, AppendedTextFields) {
    db::RowSet rs;
    rs.appendField("d0");
    rs.appendField("d1");
    rs.open();
    EXPECT_TRUE(rs.eof());
    rs.AddNew();
    rs.setValue("D0", "01");
    rs.setValue(1, "اسم");
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("d1"), "اسم");
    EXPECT_EQ(rs.valueAt(0, "d0").toString(), "01");
}

TEST_F(DbTest, StatementWithValuesRunsAloneOrFails) {
    c.Execute("INSERT INTO T1 (d3) VALUES ('1')");
    // A second statement after the one that takes the values would be
    // dropped without a word: refuse the whole text instead.
    EXPECT_EQ(kindOf([&] { c.Execute("UPDATE T1 SET d1 = ? WHERE d3 = '1'; DELETE FROM T1", {"اسم"}); }),
              ErrorKind::Syntax);
    EXPECT_EQ(kindOf([&] { c.query("SELECT * FROM T1 WHERE d3 = ?; DELETE FROM T1", {"1"}); }), ErrorKind::Syntax);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T1").toInt(), 1);
    EXPECT_TRUE(c.query("SELECT d1 FROM T1").isNull(0));
    // A closing ";" and blanks after it are part of one statement.
    EXPECT_EQ(c.Execute("UPDATE T1 SET d1 = ? WHERE d3 = ? ;  \r\n", {"اسم", "1"}), 1);
    EXPECT_EQ(c.query("SELECT T1.D3 FROM T1 WHERE d1 = ? GROUP BY T1.D3;", {"اسم"}).recordCount(), 1);
}

TEST_F(DbTest, DamagedFileGivesErrorsNotCrashes) {
    {
        db::Transaction tx(c);
        for (int i = 0; i < 400; ++i)
            c.Execute("INSERT INTO T1 (d0, d1) VALUES (?, ?)", {QString::number(i), QString(200, QChar(0x0627))});
        tx.commit();
    }
    c.Close();
    QByteArray bytes = test::readFile(path);
    ASSERT_GT(bytes.size(), 8 * 4096);
    const QByteArray cut = bytes.left(bytes.size() / 2);              // a copy cut short
    QByteArray scrambled = bytes;                                     // pages past the first overwritten
    for (int i = 4096; i < scrambled.size(); ++i) scrambled[i] = char((i * 37) & 0xff);
    for (const QByteArray& damaged : {cut, scrambled}) {
        test::writeFile(path, damaged);
        Connection d;
        try {
            d.openFile(path);
            d.query("SELECT * FROM T1 ORDER BY d0");
            d.Execute("DELETE FROM T1 WHERE d0 = ?", {"5"});
            ADD_FAILURE() << "a damaged file read without error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::NotADatabase) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST_F(DbTest, EditableSetsAcceptTheProgramsQueryForms) {
    struct Case { const char* sql; bool editable; } cases[] = {
        {"SELECT * FROM T1 ", true},
        {"SELECT * FROM T1;", true},
        {"select * from masarat order by d0", true},
        {"SELECT * FROM T1 WHERE ((d7 ='الشعبة 1;أ'))", true},
        {"SELECT T1.D7, T1.D6  FROM T1 GROUP BY T1.D7, T1.D6;", false},
        {"SELECT DISTINCT d7 FROM T1", false},
        {"SELECT count(*) FROM T1", false},
    };
    c.Execute("CREATE TABLE masarat (d0 TEXT, d1 TEXT, d3 TEXT, d7 TEXT)");
    for (const Case& k : cases) {
        if (k.editable) {
            auto rs = c.openTable(k.sql);
            EXPECT_TRUE(rs.editable()) << k.sql;
        } else {
            EXPECT_EQ(kindOf([&] { c.openTable(k.sql); }), ErrorKind::Syntax) << k.sql;
            EXPECT_EQ(c.query(k.sql).rowidAt(0), -1) << k.sql;
        }
    }
}

TEST_F(DbTest, FailedWriteLeavesTheSetAsStored) {
    c.Execute("INSERT INTO T1 (d0, d1) VALUES ('1', 'قديم')");
    auto rs = c.openTable("SELECT * FROM T1");
    c.Execute("CREATE TRIGGER no_change BEFORE UPDATE ON T1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    rs.setValue("d1", "جديد");
    EXPECT_EQ(kindOf([&] { rs.Update(); }), ErrorKind::Constraint);
    rs.MoveFirst();
    EXPECT_EQ(rs.text("d1"), "قديم");
    EXPECT_EQ(c.scalar("SELECT d1 FROM T1").toString(), "قديم");
    rs.Update(); // nothing pending any more
    c.Close();
    EXPECT_EQ(kindOf([&] { c.Execute("DELETE FROM T1"); }), ErrorKind::NotOpen);
    EXPECT_EQ(kindOf([&] { rs.Delete(); }), ErrorKind::NotOpen);
}

// A file whose schema reads but one of whose table pages is damaged is
// refused at open with the damaged-file message, and never written to.
TEST_F(DbTest, DamagedTablePageIsRefusedAtOpen) {
    {
        db::Transaction tx(c);
        for (int i = 0; i < 400; ++i)
            c.Execute("INSERT INTO T1 (d0, d1) VALUES (?, ?)", {QString::number(i), QString(200, QChar(0x0627))});
        tx.commit();
    }
    c.Close();
    QByteArray bytes = test::readFile(path);
    ASSERT_GT(bytes.size(), 12 * 4096);
    for (int i = 8 * 4096 + 8; i < 9 * 4096; ++i) bytes[i] = char((i * 37) & 0xff); // one leaf page of T1
    test::writeFile(path, bytes);
    for (bool readOnly : {false, true}) {
        Connection d;
        try {
            d.openFile(path, readOnly);
            ADD_FAILURE() << "a damaged file opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::NotADatabase);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ملف قاعدة البيانات تالف: ") + velmora::isolatedPath(path)))
                << e.message().toStdString();
        }
        EXPECT_FALSE(d.isOpen());
    }
    EXPECT_EQ(test::readFile(path), bytes);
}

// A file that another program holds locked is busy, never damaged; once the
// lock is gone it opens.
TEST_F(DbTest, LockedFileIsBusyNotDamaged) {
    Connection::setBusyTimeout(50); // the one reset after the test puts it back
    Connection::forgetFileChecks();
    c.Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO T1 (d0) VALUES ('x');", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Connection d;
    try {
        d.openFile(path);
        ADD_FAILURE() << "a locked file opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Busy) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("أعد المحاولة")));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    d.openFile(path);
    EXPECT_EQ(d.scalar("SELECT count(*) FROM T1").toInt(), 0);
}

// A write killed half done (a crash, a power cut) leaves a hot journal beside
// the file. The next open, for reading only as well as for writing, lets
// SQLite roll it back first: the file opens as sound, with the rows it held
// before, and the journal is gone.
TEST_F(DbTest, AWriteKilledHalfDoneIsRolledBackAtTheNextOpen) {
    for (int i = 0; i < 3; ++i) c.Execute("INSERT INTO T1 (d0, d1) VALUES (?, ?)", {QString::number(i), "قديم"});
    c.Close();
    const QString rows = "SELECT group_concat(d0 || d1, ',') FROM T1";
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read only" : "read and write");
        ASSERT_TRUE(test::killWriteMidway(path, "T1"));
        Connection::forgetFileChecks();
        Connection d;
        d.openFile(path, readOnly);
        EXPECT_EQ(d.scalar(rows).toString(), QStringLiteral("0قديم,1قديم,2قديم"));
        EXPECT_EQ(d.scalar("PRAGMA quick_check").toString(), "ok");
        EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    }
}

// A value SQLite refuses to bind is an error, never a NULL stored in its place.
TEST_F(DbTest, ValueTooLargeToBindIsRefused) {
    sqlite3_limit(c.handle(), SQLITE_LIMIT_LENGTH, 1000);
    EXPECT_EQ(kindOf([&] { c.Execute("INSERT INTO T1 (d0, d1) VALUES (?, ?)", {"1", QString(2000, QChar('x'))}); }),
              ErrorKind::TooBig);
    EXPECT_EQ(kindOf([&] { c.Execute("INSERT INTO T1 (d0, d1) VALUES (?, ?)", {"1", QByteArray(2000, 'x')}); }),
              ErrorKind::TooBig);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T1").toInt(), 0);
}

// A write into a Database folder that is read-only says so. Permissions do
// not bind root (CI runs as root), so the write runs in a child process that
// runs as an ordinary user: as root it hands the folder to "nobody" (65534)
// and drops to that user first. The child answers through its exit code.
TEST_F(DbTest, ReadOnlyFolderIsNamed) {
    enum Outcome { Named = 0, NotRefused = 1, WrongKind = 2, WrongMessage = 3, NoUser = 4 };
    const uid_t nobody = 65534;
    const QString folder = home.file("Database");
    c.Close();
    if (geteuid() == 0) {
        for (const QString& p : {home.path(), folder, path})
            ASSERT_EQ(chown(QFile::encodeName(p).constData(), nobody, nobody), 0) << p.toStdString();
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(NoUser);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        int outcome = NotRefused;
        try {
            Connection writer;
            writer.openFile(path);
            writer.Execute("INSERT INTO T1 (d0) VALUES (?)", {"1"});
        } catch (const DbError& e) {
            outcome = e.kind() != ErrorKind::ReadOnly ? WrongKind
                      : e.message().startsWith(QStringLiteral("مجلد قاعدة البيانات للقراءة فقط")) ? Named
                                                                                                : WrongMessage;
        } catch (...) {
            outcome = WrongKind;
        }
        _exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not finish";
    EXPECT_EQ(WEXITSTATUS(status), Named) << "1: written into a read-only folder, 2: not a read-only error, "
                                             "3: the message does not name the folder, 4: could not become nobody";
}

namespace {
// Statements of the connection that are stepping still (a half-read query
// keeps the file locked for every other program).
int busyStatements(const Connection& c) {
    int busy = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(c.handle(), nullptr); st; st = sqlite3_next_stmt(c.handle(), st))
        if (sqlite3_stmt_busy(st)) ++busy;
    return busy;
}
} // namespace

TEST_F(DbTest, KeptStatementsGiveTheSameRowsAsFreshOnes) {
    const QString insert = "INSERT INTO T1 (d0, d1, d7) VALUES (?, ?, ?)";
    for (int i = 0; i < 30; ++i) c.Execute(insert, {QString::number(i), QStringLiteral("طالب %1").arg(i), i % 3 ? "أ" : "ب"});
    {
        // The bulk form writes through the same kept statement.
        db::Statement bulk(c, insert);
        for (int i = 30; i < 40; ++i) bulk.run(QVariant(QString::number(i)), QVariant(), QStringLiteral("ب"));
    }
    const QString select = "SELECT d0, d1 FROM T1 WHERE d7 = ? ORDER BY rowid";
    const int kept = c.cachedStatements();
    // The same texts again and again, with other values each time: each run
    // gives what a connection that never saw the text gives.
    Connection fresh;
    for (const QString& section : {QStringLiteral("أ"), QStringLiteral("ب"), QStringLiteral("أ")}) {
        const db::Recordset again = c.query(select, {section});
        fresh.openFile(path);
        const db::Recordset first = fresh.query(select, {section});
        fresh.Close();
        ASSERT_EQ(again.recordCount(), first.recordCount());
        for (int r = 0; r < first.recordCount(); ++r)
            for (int f = 0; f < 2; ++f) EXPECT_EQ(again.valueAt(r, f), first.valueAt(r, f)) << r << ' ' << f;
        EXPECT_EQ(c.scalar("SELECT count(*) FROM T1 WHERE d7 = ?", {section}).toLongLong(), 20);
    }
    EXPECT_TRUE(c.query("SELECT d1 FROM T1 WHERE d0 = '35'").valueAt(0, 0).isNull()); // bound as NULL, not ""
    EXPECT_EQ(c.query("SELECT d1 FROM T1 WHERE d0 = '5'").valueAt(0, 0), QVariant(QStringLiteral("طالب 5")));
    EXPECT_EQ(c.cachedStatements(), kept + 4); // the select, the count and the two last queries, once each
    EXPECT_EQ(busyStatements(c), 0);

    // The cache is bounded: many texts keep at most the set number.
    for (int i = 0; i < Connection::StatementCacheSize + 20; ++i)
        c.scalar(QStringLiteral("SELECT count(*) + %1 FROM T1 WHERE d0 = ?").arg(i), {"1"});
    EXPECT_LE(c.cachedStatements(), 2 * Connection::StatementCacheSize);
    EXPECT_EQ(c.query(select, {QStringLiteral("ب")}).recordCount(), 20);
    c.Close();
    EXPECT_EQ(c.cachedStatements(), 0);
}

TEST_F(DbTest, KeptStatementsFollowAChangedSchema) {
    c.Execute("INSERT INTO T1 (d0) VALUES (?)", {"1"});
    const QString all = "SELECT * FROM T1 WHERE d0 = ?";
    ASSERT_EQ(c.query(all, {"1"}).fieldCount(), 8);
    // Another connection (another program) changes the table.
    Connection other;
    other.openFile(path);
    other.Execute("ALTER TABLE T1 ADD COLUMN d8 TEXT");
    other.Execute("UPDATE T1 SET d8 = ?", {"ثامن"});
    const db::Recordset wider = c.query(all, {"1"});
    ASSERT_EQ(wider.fieldCount(), 9);
    EXPECT_EQ(wider.valueAt(0, "d8").toString(), QStringLiteral("ثامن"));
    // This connection drops and makes it again with other columns.
    c.Execute("DROP TABLE T1");
    EXPECT_EQ(kindOf([&] { c.query(all, {"1"}); }), ErrorKind::MissingTable);
    c.Execute("CREATE TABLE T1 (d0 TEXT, x TEXT)");
    c.Execute("INSERT INTO T1 VALUES (?, ?)", {"1", "x1"});
    const db::Recordset remade = c.query(all, {"1"});
    ASSERT_EQ(remade.fieldCount(), 2);
    EXPECT_EQ(remade.valueAt(0, "x").toString(), "x1");
    EXPECT_EQ(busyStatements(c), 0);
}

TEST_F(DbTest, FailingOrHalfReadStatementsAreResetAndRunAgain) {
    c.Execute("CREATE UNIQUE INDEX T1_key ON T1 (d0)");
    const QString insert = "INSERT INTO T1 (d0, d1) VALUES (?, ?)";
    c.Execute(insert, {"1", "a"});
    db::Statement bulk(c, insert);
    bulk.run(QStringLiteral("2"), QStringLiteral("b"));
    struct Case {
        const char* what;
        std::function<void()> run;
        ErrorKind kind;
    } cases[] = {
        {"kept statement, constraint", [&] { c.Execute(insert, {"1", "again"}); }, ErrorKind::Constraint},
        {"bulk statement, constraint", [&] { bulk.run(QStringLiteral("2"), QStringLiteral("again")); }, ErrorKind::Constraint},
        {"too few values", [&] { c.Execute(insert, {"3"}); }, ErrorKind::Syntax},
        {"bulk, too few values", [&] { bulk.run(QStringLiteral("3")); }, ErrorKind::Syntax},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(kindOf(k.run), k.kind) << k.what;
        EXPECT_EQ(busyStatements(c), 0) << k.what;
    }
    // The same statements run again with sound values; nothing of the
    // failed runs was kept (no stale value bound).
    c.Execute(insert, {"3", "c"});
    bulk.run(QStringLiteral("4"), QStringLiteral("d"));
    EXPECT_EQ(c.scalar("SELECT group_concat(d0 || d1, ',') FROM (SELECT * FROM T1 ORDER BY d0)").toString(),
              "1a,2b,3c,4d");

    // scalar() reads one row of many: the statement must not stay open, or
    // another program could not write (no wait allowed here).
    for (int i = 5; i < 50; ++i) c.Execute(insert, {QString::number(i), "x"});
    EXPECT_EQ(c.scalar("SELECT d0 FROM T1 ORDER BY d0").toString(), "1");
    EXPECT_EQ(busyStatements(c), 0);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &writer), SQLITE_OK);
    sqlite3_busy_timeout(writer, 0);
    EXPECT_EQ(sqlite3_exec(writer, "INSERT INTO T1 (d0) VALUES ('other program')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T1").toLongLong(), 50);
}

TEST_F(DbTest, ChangedSinceOpenSeesOtherWritersAndAReplacedFile) {
    Connection reader;
    reader.openFile(path, true);
    EXPECT_FALSE(reader.changedSinceOpen());
    c.Execute("INSERT INTO T1 (d0) VALUES (?)", {"1"}); // another connection writes
    EXPECT_TRUE(reader.changedSinceOpen());
    reader.openFile(path, true);
    EXPECT_FALSE(reader.changedSinceOpen());
    EXPECT_FALSE(reader.changedSinceOpen());
    // The file replaced by a copy (a school copying a file over it).
    c.Close();
    const QString copy = home.file("Database/copy.mdb");
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(copy, path));
    EXPECT_TRUE(reader.changedSinceOpen());
}

// Reads taken together are one read transaction: they see one state of the
// file (a writer waits for their end, and past the busy time is told busy),
// and after them each query reads the file as it is again. A connection
// already inside a transaction is left as it is.
TEST_F(DbTest, ReadsTakenTogetherSeeOneStateOfTheFile) {
    Connection::setBusyTimeout(50); // the one reset after the test puts it back
    const QString count = QStringLiteral("SELECT count(*) FROM T1");
    c.Execute("INSERT INTO T1 (d0) VALUES ('1')");
    Connection writer;
    writer.openFile(path);
    {
        const db::ReadTogether reads(c);
        EXPECT_EQ(c.scalar(count).toInt(), 1);
        EXPECT_EQ(kindOf([&] { writer.Execute("INSERT INTO T1 (d0) VALUES ('2')"); }), ErrorKind::Busy);
        EXPECT_EQ(c.query("SELECT d0 FROM T1").recordCount(), 1);
    }
    writer.Execute("INSERT INTO T1 (d0) VALUES ('2')");
    EXPECT_EQ(c.scalar(count).toInt(), 2);
    {
        db::Transaction write(c);
        {
            const db::ReadTogether reads(c);
            c.Execute("INSERT INTO T1 (d0) VALUES ('3')");
        }
        EXPECT_EQ(writer.scalar(count).toInt(), 2) << "the write's own transaction ended early";
        write.commit();
    }
    EXPECT_EQ(writer.scalar(count).toInt(), 3);
}
