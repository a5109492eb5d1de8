// The register's store: creating Employee.mdb, adding Id to old tables, and
// the statements the register runs.
#include "RegisterFixture.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;
using reg::RegisterStore;
using reg::RegisterTable;

namespace {

class RegisterStoreTest : public RegisterFixture {
protected:
    db::Connection& employee() {
        if (!emp_.isOpen()) emp_.Open(data::connectionText(RegisterStore::FileName));
        return emp_;
    }
    QStringList columns(const QString& table) {
        QStringList out;
        const db::Recordset info = employee().query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (int r = 0; r < info.recordCount(); ++r) out << info.valueAt(r, QStringLiteral("name")).toString();
        return out;
    }
    // An old file: the given tables, each with or without Id, and rows.
    void oldFile(bool s1HasId, bool s2HasId, const QStringList& s1Names, const QStringList& s2Names) {
        emp_.Close();
        QFile::remove(RegisterStore::filePath());
        data::DatabaseSchema schema{RegisterStore::FileName, {}, {}};
        const QString cols = QStringLiteral("D0 TEXT, D1 TEXT, D2 INTEGER, D3 TEXT, D4 TEXT, D5 TEXT, D6 TEXT, D7 TEXT, "
                                            "D8 TEXT, D9 TEXT, D10 TEXT, D11 TEXT, D12 NUMERIC");
        schema.statements << QStringLiteral("CREATE TABLE S1 (%1%2)").arg(cols, s1HasId ? ", Id INTEGER PRIMARY KEY AUTOINCREMENT" : "")
                          << QStringLiteral("CREATE TABLE S2 (%1, D13 TEXT%2)").arg(cols, s2HasId ? ", Id INTEGER PRIMARY KEY AUTOINCREMENT" : "");
        for (const QString& n : s1Names)
            schema.rows << data::SeedRow{QStringLiteral("INSERT INTO S1 (D0, D1, D2) VALUES ('1', ?, 14460101)"), {n}};
        for (const QString& n : s2Names)
            schema.rows << data::SeedRow{QStringLiteral("INSERT INTO S2 (D0, D1, D2) VALUES ('1', ?, 14460101)"), {n}};
        data::createDatabase(RegisterStore::filePath(), schema);
    }
    QStringList namesById(const QString& table) {
        QStringList out;
        const db::Recordset rows = employee().query(QStringLiteral("SELECT D1, Id FROM %1 ORDER BY Id").arg(table));
        for (int r = 0; r < rows.recordCount(); ++r) out << rows.valueAt(r, 0).toString();
        return out;
    }
    db::Connection emp_;
};

TEST_F(RegisterStoreTest, FirstStartCreatesTheFileWithIdLast) {
    EXPECT_TRUE(QFile::exists(RegisterStore::filePath()));
    EXPECT_EQ(columns("S1").size(), 14);
    EXPECT_EQ(columns("S1").last(), QStringLiteral("Id"));
    EXPECT_EQ(columns("S2").size(), 15);
    EXPECT_EQ(columns("S2").at(13), QStringLiteral("D13"));
    EXPECT_EQ(columns("S2").last(), QStringLiteral("Id"));
}

TEST_F(RegisterStoreTest, MissingFileIsMadeAndDamagedFileIsKept) {
    QFile::remove(RegisterStore::filePath());
    ASSERT_TRUE(RegisterStore::ensureFile());
    EXPECT_EQ(columns("S1").last(), QStringLiteral("Id"));
    emp_.Close();

    writeFile(RegisterStore::filePath(), "not a database");
    EXPECT_TRUE(RegisterStore::ensureFile());
    EXPECT_THROW(RegisterStore::addIdColumns(), db::DbError);
    EXPECT_EQ(readFile(RegisterStore::filePath()), "not a database");
}

// Making Employee.mdb, stopped at each step by a failure or by a kill of
// the process, leaves no file or a complete one at its place; the next
// attempt makes it, and removes what a killed run left beside it. A file
// half made in place by an earlier version (no bytes, or no table) is made
// anew with its journal gone; one with rows or of another kind stays.
TEST_F(RegisterStoreTest, CreationInterruptedAtAnyStepLeavesNoFileOrACompleteOne) {
    const QString path = RegisterStore::filePath();
    const QDir folder = QFileInfo(path).absoluteDir();
    const auto workFiles = [&] { return folder.entryList({".Employee.mdb.*"}, QDir::Files | QDir::Hidden); };
    const auto complete = [&] {
        const bool ok = columns("S1").size() == 14 && columns("S2").size() == 15;
        emp_.Close();
        return ok;
    };
    emp_.Close();
    const data::CreationStep steps[] = {data::CreationStep::Opened, data::CreationStep::Filled,
                                        data::CreationStep::Complete};
    for (const data::CreationStep step : steps) {
        for (const bool kill : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "step " << int(step) << (kill ? " kill" : " failure"));
            ASSERT_TRUE(QFile::remove(path));
            data::setCreationHook([&](data::CreationStep at, const QString&) {
                if (at != step) return;
                if (kill) ::kill(getpid(), SIGKILL);
                throw db::DbError(db::ErrorKind::Io, QStringLiteral("stopped"));
            });
            if (kill) {
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    RegisterStore::ensureFile();
                    _exit(7); // the hook was not reached
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
                EXPECT_FALSE(workFiles().isEmpty()); // what the killed run left beside
            } else {
                QString error;
                EXPECT_FALSE(RegisterStore::ensureFile(&error));
                EXPECT_EQ(error, QStringLiteral("stopped"));
                EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
            }
            data::setCreationHook({});
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_TRUE(RegisterStore::ensureFile());
            EXPECT_TRUE(complete());
            EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
        }
    }

    struct Left { const char* what; std::function<void()> make; bool madeAnew; };
    const Left lefts[] = {
        {"no bytes and a journal", [&] { writeFile(path, ""); writeFile(path + "-journal", QByteArray(512, 'j')); }, true},
        {"a database without tables", [&] { data::createDatabase(path, {RegisterStore::FileName, {}, {}}); }, true},
        {"a database with rows", [&] { oldFile(true, true, {QStringLiteral("أ")}, {}); emp_.Close(); }, false},
        {"another program's file", [&] { writeFile(path, "Standard Jet DB"); }, false},
    };
    for (const Left& left : lefts) {
        SCOPED_TRACE(left.what);
        QFile::remove(path);
        left.make();
        const QByteArray before = readFile(path);
        ASSERT_TRUE(RegisterStore::ensureFile());
        EXPECT_FALSE(QFile::exists(path + "-journal"));
        if (left.madeAnew) {
            EXPECT_TRUE(complete());
        } else {
            EXPECT_EQ(readFile(path), before);
        }
    }
}

TEST_F(RegisterStoreTest, UpgradeAddsIdToEachTableThatLacksItKeepingRowOrder) {
    struct Case {
        const char* name;
        bool s1HasId, s2HasId;
        QStringList s1, s2, changed;
    };
    const QStringList three = {QStringLiteral("ج"), QStringLiteral("أ"), QStringLiteral("ب")};
    const Case cases[] = {
        {"no Id anywhere", false, false, three, three, {"S1", "S2"}},
        {"S2 only has Id", false, true, three, {}, {"S1"}},
        {"both have Id", true, true, three, three, {}},
        {"empty S1 without Id", false, true, {}, three, {"S1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oldFile(c.s1HasId, c.s2HasId, c.s1, c.s2);
        EXPECT_EQ(RegisterStore::addIdColumns(), c.changed);
        EXPECT_EQ(columns("S1").last(), QStringLiteral("Id"));
        EXPECT_EQ(columns("S1").size(), 14);
        EXPECT_EQ(columns("S2").last(), QStringLiteral("Id"));
        EXPECT_EQ(columns("S2").size(), 15);
        EXPECT_EQ(namesById("S1"), c.s1);
        EXPECT_EQ(namesById("S2"), c.s2);
        // A second run changes nothing.
        EXPECT_TRUE(RegisterStore::addIdColumns().isEmpty());
        emp_.Close();
    }
}

TEST_F(RegisterStoreTest, NewRowsStandInTheirColumns) {
    RegisterStore store;
    reg::RegisterEntry a = reg::RegisterEntry::forDate(QStringLiteral("1446/03/07"), QStringLiteral("الأحد"));
    a.d0 = QStringLiteral("1001");
    a.d1 = QStringLiteral("عبدالله بن 'سعد'");   // a quote goes in as a value
    a.d8 = QStringLiteral("0");
    a.d10 = QStringLiteral("0");
    a.d12 = 0;
    const qint64 id1 = store.insert(RegisterTable::Absence, a);
    reg::RegisterEntry b = a;
    b.d7 = QStringLiteral("15");
    b.d13 = reg::MorningLateness;
    const qint64 id2 = store.insert(RegisterTable::Behaviour, b);

    const db::Recordset s1 = employee().query(QStringLiteral("SELECT * FROM S1"));
    ASSERT_EQ(s1.recordCount(), 1);
    EXPECT_EQ(s1.valueAt(0, 2).toLongLong(), 14460307);
    EXPECT_EQ(s1.valueAt(0, 3).toString(), QStringLiteral("1446"));
    EXPECT_EQ(s1.valueAt(0, 4).toString(), QStringLiteral("03"));
    EXPECT_EQ(s1.valueAt(0, 5).toString(), QStringLiteral("07"));
    EXPECT_EQ(s1.valueAt(0, 6).toString(), QStringLiteral("الأحد"));
    EXPECT_TRUE(s1.valueAt(0, 7).isNull());
    EXPECT_EQ(s1.valueAt(0, 13).toLongLong(), id1);
    const db::Recordset s2 = employee().query(QStringLiteral("SELECT * FROM S2"));
    EXPECT_EQ(s2.valueAt(0, 7).toString(), QStringLiteral("15"));
    EXPECT_EQ(s2.valueAt(0, 13).toString(), reg::MorningLateness);
    EXPECT_EQ(s2.valueAt(0, 14).toLongLong(), id2);

    const auto loaded = store.load(RegisterTable::Absence, id1);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->d1, a.d1);
    EXPECT_EQ(store.student(RegisterTable::Absence, a.d1.isEmpty() ? "" : "1001", reg::ExcuseFilter::All).recordCount(), 1);
    EXPECT_FALSE(store.load(RegisterTable::Absence, id1 + 100).has_value());
}

TEST_F(RegisterStoreTest, PeriodsRunAcrossTheYearsEndInEitherKeyOrder) {
    RegisterStore store;
    const QStringList days = {"1445/12/28", "1445/12/29", "1446/01/01", "1446/01/02"};
    for (const QString& d : days) {
        reg::RegisterEntry e = reg::RegisterEntry::forDate(d, QStringLiteral("الأحد"));
        e.d0 = QStringLiteral("1");
        e.d1 = d;
        e.d10 = QStringLiteral("0");
        store.insert(RegisterTable::Absence, e);
    }
    EXPECT_LT(reg::dateKey("1445/12/29"), reg::dateKey("1446/01/01"));
    for (const auto& keys : {std::pair<qint64, qint64>{14451229, 14460101}, {14460101, 14451229}}) {
        const auto window = store.listWindow(RegisterTable::Absence, keys.first, keys.second, reg::ExcuseFilter::Unexcused);
        ASSERT_EQ(window.size(), 2);
        EXPECT_EQ(window[0].d1, QStringLiteral("1446/01/01"));   // newest first
        EXPECT_EQ(window[1].d1, QStringLiteral("1445/12/29"));
        EXPECT_EQ(store.period(RegisterTable::Absence, keys.first, keys.second, reg::ExcuseFilter::All).recordCount(), 2);
    }
    EXPECT_EQ(store.month(RegisterTable::Absence, 1445, 12, reg::ExcuseFilter::Unexcused).recordCount(), 2);
    EXPECT_EQ(store.day(RegisterTable::Absence, 14460102, reg::ExcuseFilter::Excused).recordCount(), 0);
    EXPECT_EQ(reg::dateKey(QStringLiteral("اضغط لتحديد التاريخ")), 0);
}

} // namespace
