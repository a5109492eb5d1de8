// Class entries typed in the editor, and the class-list file SchoolInfo.ini.
#include "UpkeepFixture.h"

#include "data/SchoolData.h"
#include "students/ClassEntries.h"
#include "students/SchoolInfoIni.h"
#include "students/StudentListOps.h"
#include "students/StudentsReorder.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::students;

TEST(ClassEntryRule, RewritesTheTypedName) {
    const struct {
        QString typed, number, entry;
        ListMode mode;
    } cases[] = {
        {"علوم-طبيعية", "3", "علوم_طبيعية الثانوي -3", ListMode::Track},
        {"علوم - طبيعية", "1", "علوم_طبيعية الثانوي -1", ListMode::Track},
        {"a     b", "2", "a__b الثانوي -2", ListMode::Track},         // five blanks end as two
        {" x ", "1", "_x_ الثانوي -1", ListMode::Track},               // outer blanks are kept as "_"
        {"علوم_طبيعية الثانوي ", "1", "علوم_طبيعية_الثانوي_ الثانوي -1", ListMode::Track}, // add pressed twice
        {"الشعبة", "4", "الشعبة الثانوي -4", ListMode::Course},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString entry = ClassEntries::makeEntry(ClassEntries::rewriteClassName(c.typed), c.number);
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(modeOfEntry(entry), c.mode);
    }
    EXPECT_TRUE(ClassEntries::isAllNamesGroup("مسار:فصل: * "));
    EXPECT_FALSE(ClassEntries::isAllNamesGroup("مسار:*"));
    EXPECT_FALSE(ClassEntries::isAllNamesGroup("مسار:فصل:1"));
    EXPECT_EQ(StudentListOps::padOrder("7"), "07");
    EXPECT_EQ(StudentListOps::padOrder(" ٧ "), "07"); // Arabic-Indic digits stored as Latin ones
    EXPECT_EQ(StudentListOps::padOrder("۱۲"), "12");
    EXPECT_EQ(StudentListOps::padOrder("12"), "12");
    EXPECT_EQ(StudentListOps::padOrder(""), "");
    EXPECT_EQ(StudentListOps::serialNumber(100), "100");
}

class SchoolInfoTest : public UpkeepFixture {};

TEST_F(SchoolInfoTest, WrittenInCp1256WithCrLfInTheProgramFolder) {
    const QString path = QDir(home.path()).filePath("SchoolInfo.ini");
    EXPECT_EQ(SchoolInfoIni::filePath(), path);

    // Missing file: created with the default school line.
    QString error;
    ASSERT_TRUE(SchoolInfoIni::saveClassLines({"الأول", "a✓"}, QString(), &error)) << error.toStdString();
    const QByteArray defaultLine = SchoolInfoIni::encode(SchoolInfoIni::DefaultSchoolLine);
    EXPECT_EQ(readFile(path), defaultLine + "\r\n\xC7\xE1\xC3\xE6\xE1\r\na?\r\n");
    EXPECT_EQ(SchoolInfoIni::decode(defaultLine), SchoolInfoIni::DefaultSchoolLine);

    // An existing first line is kept byte for byte, whatever its line end.
    writeFile(path, QByteArray("\xE3\xCF\xD1\xD3\xC9 X\nold\nlines\n"));
    ASSERT_TRUE(SchoolInfoIni::saveClassLines({"ب"}, "ignored"));
    EXPECT_EQ(readFile(path), QByteArray("\xE3\xCF\xD1\xD3\xC9 X\r\n\xC8\r\n"));

    // An empty file gets the school line of the given name.
    writeFile(path, QByteArray());
    ASSERT_TRUE(SchoolInfoIni::saveClassLines({}, "مدرسة"));
    EXPECT_EQ(readFile(path), QByteArray("\xE3\xCF\xD1\xD3\xC9\r\n"));

    // The main window's command: the school line alone.
    ASSERT_TRUE(SchoolInfoIni::writeSchoolLine(QString()));
    EXPECT_EQ(readFile(path), defaultLine + "\r\n");
    ASSERT_TRUE(SchoolInfoIni::writeSchoolLine("مدرسة"));
    EXPECT_EQ(readFile(path), QByteArray("\xE3\xCF\xD1\xD3\xC9\r\n"));

    // A file that cannot be written (a folder in its place) is a failure
    // with a reason, for both writers.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir(home.path()).mkdir("SchoolInfo.ini"));
    error.clear();
    EXPECT_FALSE(SchoolInfoIni::saveClassLines({"ب"}, "مدرسة", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(SchoolInfoIni::writeSchoolLine("مدرسة", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(SchoolInfoTest, EditorAddsAndRemovesClassEntries) {
    course("1", "عبدالله", "1001", C1, S1);
    track("01", "بدر", "3002", K1);
    fillMainSelector();
    StudentsReorder::setPauseScale(0);
    StudentsReorder* w = StudentsReorder::instance();
    w->Sho3bah_1->setListIndex(1);

    w->lab_move_Click(1);
    w->text7[0]->setText("علوم - طبيعية");
    w->text7[1]->setText("2");
    w->Command9->click();
    const QString entry = "علوم_طبيعية الثانوي -2";
    EXPECT_EQ(w->text7[0]->text(), "علوم_طبيعية الثانوي ");
    EXPECT_EQ(w->Sho3bah_1->entries(), (QStringList{S1, K1, entry}));
    EXPECT_EQ(w->Combo1->entries(), w->Sho3bah_1->entries());
    EXPECT_EQ(w->Sho3bah_1->listIndex(), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, " تم إضافة فصل جدبد \r\nإذا لم يتم نقل طلاب لهذا الفصل فسيتم حذفه");

    // A student added to the new class stores it; closing asks the main
    // window to list it.
    w->Sho3bah_1->setListIndex(2);
    w->lab_move_Click(2);
    w->txAddNewName[0]->setText("جديد");
    w->txAddNewName[1]->setText("8008");
    w->txAddNewName[2]->setText("");
    w->Command4->click();
    EXPECT_EQ(rows("SELECT d0, d1, d3, d7 FROM masarat WHERE d3 = '8008'"), (QStringList{"|جديد|8008|" + entry}));

    // The hidden remove: the entry leaves both lists, no stored row changes,
    // and the file lists every entry but the first.
    shown.clear();
    w->Image5_Click(4);
    EXPECT_FALSE(w->Command1->isVisibleTo(w->Picture1));
    w->Combo1->setListIndex(1);
    w->Command2->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, " سيتم حذف جميع الطلاب الذين في " + K1);
    EXPECT_EQ(shown[0].focus, ui::Focus::Safe);
    EXPECT_EQ(w->Sho3bah_1->entries(), (QStringList{S1, entry}));
    EXPECT_EQ(w->Combo1->entries(), (QStringList{S1, entry}));
    EXPECT_EQ(rows("SELECT count(*) FROM masarat"), QStringList{"2"});
    EXPECT_EQ(SchoolInfoIni::decode(readFile(SchoolInfoIni::filePath())),
              data::schoolData().school() + "\r\n" + entry + "\r\n");

    w->close();
    EXPECT_EQ(shell->rebuilds, 1);
}
