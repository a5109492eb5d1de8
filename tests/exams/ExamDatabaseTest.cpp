/*
 * Checks the exam storage against real database files in a temporary home: which tables a first
 * start creates, how halls are added and listed, and which timetable rows a grade and class text
 * selects. The fixture creates the data folder and opens one connection before each test. Tests
 * then write rows either through ExamDatabase or with plain SQL, and read them back through small
 * helpers that flatten the results into string lists. Order therefore counts in every list
 * comparison.
 */
#include "data/DataRoot.h"
#include "exams/ExamDatabase.h"
#include "platform/db/Connection.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using exams::ExamDatabase;

namespace {

class ExamDatabaseTest : public ::testing::Test {
protected:
    // The folder must exist before the open, so a failed creation ends the setup here with its
    // error text.
    void SetUp() override {
        QString error;
        ASSERT_TRUE(data::DataRoot::ensureCreated(&error)) << error.toStdString();
        ExamDatabase::open(conn);
    }
    QStringList titles() {
        QStringList out;
        for (const exams::ExamHall& h : ExamDatabase::halls(conn)) out << QString::number(h.id) + ":" + h.title;
        return out;
    }
    // The arguments follow d3, d2, d8, d4, not the column order. d3 is a QVariant so that a test
    // can store NULL as well as an empty string.
    void exam(const QVariant& d3, const QString& d2, const QString& d8, const QString& d4) {
        conn.Execute("INSERT INTO T1 (d1, d2, d3, d4, d8) VALUES ('الأحد', ?, ?, ?, ?)", {d2, d3, d4, d8});
    }
    QStringList subjects(const QString& gradeClass) {
        QStringList out;
        for (const exams::ExamTimetableRow& r : ExamDatabase::timetableOf(conn, gradeClass)) out << r.d4;
        return out;
    }

    // Declared before the connection, so it is constructed first and destroyed last; the
    // connection is gone before the home is.
    test::ScopedHome home;
    db::Connection conn;
};

TEST_F(ExamDatabaseTest, FirstStartCreatesBothExamFilesWithTheirTables) {
    struct Table {
        QString file, table;
        QStringList columns;
    } tables[] = {
        {"Schedual.mdb", "classes", {"id", "title"}},
        {"Schedual.mdb", "T1", {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"}},
        {"Schedual.mdb", "AllSch", {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"}},
        {"Labels.mdb", "T1", {"id", "D0", "D1", "D2", "D3"}},
    };
    for (const Table& t : tables) {
        db::Connection c;
        c.Open(data::connectionText(t.file));
        const db::Recordset rs = c.query("SELECT * FROM " + t.table);
        EXPECT_EQ(rs.fieldNames(), t.columns) << t.file.toStdString() << " " << t.table.toStdString();
        EXPECT_EQ(rs.recordCount(), 0);
    }
    // The label editor's first column is numbered by the database.
    db::Connection labels;
    labels.Open(data::connectionText("Labels.mdb"));
    labels.Execute("INSERT INTO T1 (D0, D1, D2, D3) VALUES ('أ', 'ب', '1', 'ج')");
    EXPECT_EQ(labels.scalar("SELECT id FROM T1").toInt(), 1);
}

TEST_F(ExamDatabaseTest, AnExistingFolderKeepsADamagedOrMissingExamFile) {
    // The fixture's connection has the file open, so it is closed before the file is overwritten.
    conn.Close();
    test::writeFile(home.file("Database/Schedual.mdb"), "damaged");
    QFile::remove(home.file("Database/Labels.mdb"));
    // Success here means only that the folder exists: the damaged file is neither replaced nor
    // reported until it is opened.
    ASSERT_TRUE(data::DataRoot::ensureCreated());
    EXPECT_EQ(test::readFile(home.file("Database/Schedual.mdb")), "damaged");
    EXPECT_FALSE(QFile::exists(home.file("Database/Labels.mdb")));
    EXPECT_THROW(ExamDatabase::open(conn), db::DbError);
}

TEST_F(ExamDatabaseTest, HallsAreListedInIdOrderAndStoredTrimmedWithAnyCharacter) {
    EXPECT_TRUE(titles().isEmpty());
    // addHall returns the new hall's id, and 0 when the trimmed title is empty.
    EXPECT_EQ(ExamDatabase::addHall(conn, "  قاعة 'النور'  "), 1);
    EXPECT_EQ(ExamDatabase::addHall(conn, "المختبر"), 2);
    EXPECT_EQ(ExamDatabase::addHall(conn, "المختبر"), 3); // a duplicate name is a new hall
    // Refused: nothing stored.
    EXPECT_EQ(ExamDatabase::addHall(conn, ""), 0);
    EXPECT_EQ(ExamDatabase::addHall(conn, " \t "), 0);
    // Listed by id, whatever order the rows are stored in.
    conn.Execute("UPDATE classes SET id = 10 WHERE id = 1");
    // Ids sort as numbers: as text, 10 would come before 2.
    EXPECT_EQ(titles(), QStringList({"2:المختبر", "3:المختبر", "10:قاعة 'النور'"}));
}

TEST_F(ExamDatabaseTest, TimetableRowsOfAGradeClassMatchAWholeTokenInTimetableOrder) {
    const QString g1c1 = exams::gradeClassText("الأول", "1");
    EXPECT_EQ(g1c1, "الأول  -  1");
    // Stored out of order on purpose: results sort by d3, then d2, then d8, so this row of 05/02
    // follows both rows of 05/01.
    exam(g1c1, "1446/05/02", "2", "علوم");
    exam(g1c1, "1446/05/01", "2", "لغتي");
    exam(g1c1, "1446/05/01", "1", "رياضيات");
    // Class 10's text begins with the whole of class 1's, so a plain containment match would
    // wrongly return this row for class 1.
    exam(exams::gradeClassText("الأول", "10"), "1446/05/01", "1", "عاشر");
    exam(exams::gradeClassText("الثاني", "1"), "1446/05/01", "1", "ثاني");
    exam("الصف الأول  -  1 متوسط", "1446/05/03", "1", "ضمن نص أطول");
    exam(QString(""), "1446/05/01", "1", "فارغ");
    exam(QVariant(), "1446/05/01", "1", "بلا قيمة");
    exam("50%  -  1", "1446/05/01", "1", "نسبة");

    struct Case {
        QString gradeClass;
        QStringList expected;
    } cases[] = {
        {g1c1, {"رياضيات", "لغتي", "علوم", "ضمن نص أطول"}},
        {exams::gradeClassText("الأول", "10"), {"عاشر"}},
        {exams::gradeClassText("الثالث", "1"), {}},
        {"50%", {"نسبة"}},
        {"_0%", {}}, // no wildcards
        // Every row whose d3 is set, the empty one first.
        {"", {"فارغ", "نسبة", "رياضيات", "لغتي", "علوم", "عاشر", "ثاني", "ضمن نص أطول"}},
    };
    for (const Case& c : cases) EXPECT_EQ(subjects(c.gradeClass), c.expected) << c.gradeClass.toStdString();
}

} // namespace
