// The school-information window against awkward texts and databases that
// cannot be read or written.
#include "app/InfoMain.h"
#include "platform/BidiText.h"
#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/db/Connection.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"

#include "support/Pictures.h"
#include "support/TestSupport.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>

#include <memory>
#include <unistd.h>

using namespace velmora;

namespace {

const QString Saved = QStringLiteral(" تم حفظ التغييرات ");
const QString Incomplete = QStringLiteral(" لم يتم اكمال كتابة بيانات المدرسة ");

struct InfoMainTest : test::WindowFixture {
    QString databasePath() const { return data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb")); }

    // The window on complete data, with every field typed.
    InfoMain* typedWindow(const QStringList& texts) {
        storeAdmin(QStringLiteral("إدارة"));
        InfoMain::showFromTopBar();
        InfoMain* w = InfoMain::existing();
        const auto& cols = SchoolHeaderStore::columns();
        for (int i = 0; i < cols.size(); ++i) w->field(cols[i].field)->setText(texts.value(i));
        return w;
    }
};

// Whatever the user types is saved as typed and shown as typed at the next
// start, an emptied field included (it must not come back as the fresh
// text, which would also bring back the incomplete-data warning).
TEST_F(InfoMainTest, OddTextsSurviveSaveAndRestartAsTyped) {
    const QString longText = QString(4000, QChar(0x0645)) + QStringLiteral(" 'x'");
    const QStringList cases[] = {
        {QString(), QString(), QString(), QString(), QString(), QString()},
        {QStringLiteral("  إدارة  "), QStringLiteral("\"مدرسة\" 'النور'"), QStringLiteral("١٤٤٦ - ١٤٤٧"),
         QStringLiteral("1446-1447"), QStringLiteral("'); DROP TABLE MyInfo; --"), longText},
    };
    const auto& cols = SchoolHeaderStore::columns();
    for (const QStringList& texts : cases) {
        TearDown();
        SetUp();
        InfoMain* w = typedWindow(texts);
        shown.clear();
        w->ComUpdate_Click();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, Saved);

        delete InfoMain::existing();
        data::schoolData().resetToDefaults();
        shown.clear();
        w = InfoMain::instance();
        EXPECT_TRUE(shown.isEmpty()) << "no warning after saving";
        for (int i = 0; i < cols.size(); ++i)
            EXPECT_EQ(w->field(cols[i].field)->text(), texts[i]) << cols[i].column.toStdString();
    }
}

// A long administration and school name read whole in their fields, as
// stored and as typed.
TEST_F(InfoMainTest, LongNamesReadWholeInTheirFields) {
    const QStringList texts = {QStringLiteral("الإدارة العامة للتعليم بمنطقة الرياض - مكتب التعليم بشمال الرياض"),
                               QStringLiteral("مدرسة الأمير سلطان بن عبدالعزيز الثانوية للبنين بنظام المقررات"),
                               QStringLiteral("1446 - 1447 هـ"), QStringLiteral("الفصل الدراسي الثالث"),
                               QStringLiteral("مدير المدرسة بالتكليف"), QStringLiteral("أ.عبدالرحمن بن عبدالعزيز الشمراني")};
    InfoMain* w = typedWindow(texts);
    EXPECT_EQ(w->field(QStringLiteral("kl4"))->text(), texts[1]);
    // Each text in the field it was typed into.
    test::Shows shows;
    const auto& cols = SchoolHeaderStore::columns();
    for (int i = 0; i < cols.size(); ++i) shows.texts << test::Text{w->field(cols[i].field)->objectName(), texts[i]};
    test::checkWindow(w, QStringLiteral("school-information-long-names"), shows);
}

// A stored name longer than its field, even at the smallest size, shows its
// beginning (its first word, at the right), whether the window reads it at
// its making or the text is set again from the stored data.
TEST_F(InfoMainTest, AStoredNameTooLongForItsFieldShowsItsBeginning) {
    const QString school = QStringLiteral("مدرسة الأمير سلطان بن عبدالعزيز الثانوية للبنين بنظام المقررات "
                                          "بمحافظة الخرج لتحفيظ القرآن الكريم");
    storeAdmin(QStringLiteral("إدارة"));
    execute(QStringLiteral("UPDATE MyInfo SET School = ? WHERE id = 1"), {school});
    InfoMain::showFromTopBar();
    QLineEdit* kl4 = InfoMain::existing()->field(QStringLiteral("kl4"));
    ASSERT_EQ(kl4->text(), school);
    ASSERT_GT(QFontMetrics(kl4->font()).horizontalAdvance(school), kl4->width()) << "the name fits: nothing to show";
    EXPECT_EQ(kl4->cursorPosition(), 0);
    data::schoolData().setField(QStringLiteral("kl4"), school + QStringLiteral(" بنين"));
    EXPECT_EQ(kl4->cursorPosition(), 0);
    test::checkWindow(InfoMain::existing(), QStringLiteral("school-information-long-school"), {{QStringLiteral("kl4")}});
}

// A database that cannot take the save: the user is told it was not saved,
// and the window stays open with the edits.
TEST_F(InfoMainTest, SaveIntoADatabaseThatCannotBeWrittenKeepsTheEdits) {
    const struct {
        const char* name;
        std::function<void(InfoMainTest&)> spoil;
        bool needsNonRoot;
    } cases[] = {
        {"damaged file", [](InfoMainTest& t) { test::writeFile(t.databasePath(), QByteArray(8192, 'x')); }, false},
        {"file removed", [](InfoMainTest& t) { QFile::remove(t.databasePath()); }, false},
        {"read-only file and folder",
         [](InfoMainTest& t) {
             QFile::setPermissions(t.databasePath(), QFile::ReadOwner | QFile::ReadUser);
             QFile::setPermissions(data::DataRoot::databaseFolder(),
                                   QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue; // permissions do not bind root
        TearDown();
        SetUp();
        InfoMain* w = typedWindow({QStringLiteral("إدارة تعليم جدة"), QStringLiteral("مدرسة جديدة")});
        c.spoil(*this);
        shown.clear();
        w->ComUpdate_Click();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_NE(shown[0].text, Saved);
        EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("لم يتم حفظ التغييرات")));
        EXPECT_EQ(shown[0].style, 1);
        EXPECT_EQ(InfoMain::existing(), w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->field(QStringLiteral("kl4"))->text(), QStringLiteral("مدرسة جديدة"));
        QFile::setPermissions(data::DataRoot::databaseFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// A damaged database reads as no data: the reason it could not be read,
// then the fresh texts and the warning, and nothing is written over the
// damaged file. Once start-up has told that the database cannot be read,
// the window does not tell it again.
TEST_F(InfoMainTest, DamagedDatabaseWarnsAndIsLeftAlone) {
    const QByteArray junk(8192, 'x');
    test::writeFile(databasePath(), junk);
    data::MainDatabaseUnusable = true;
    delete InfoMain::instance();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, Incomplete);
    data::MainDatabaseUnusable = false;
    shown.clear();
    InfoMain* w = InfoMain::instance();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith("تعذرت قراءة بيانات المدرسة من قاعدة البيانات"));
    EXPECT_TRUE(shown[0].text.contains(velmora::isolatedPath(databasePath()))) << shown[0].text.toStdString();
    EXPECT_EQ(shown[1].text, Incomplete);
    EXPECT_EQ(w->field(QStringLiteral("kl3"))->text(), data::SchoolData::defaultText(QStringLiteral("kl3")));
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(test::readFile(databasePath()), junk);
}

// A failed read of the school's data is told once, where it happens: not
// again when the window closes (which reads the stored row back), nor when
// it is made again; a read that succeeds ends it, and a failure met after
// that is told again.
TEST_F(InfoMainTest, AFailedReadIsToldOnce) {
    test::LogCapture log;
    const QByteArray junk(8192, 'x');
    const QByteArray good = test::readFile(databasePath());
    test::writeFile(databasePath(), junk);
    const QString notRead = QStringLiteral("تعذرت قراءة بيانات المدرسة من قاعدة البيانات");
    const auto told = [&] {
        int n = 0;
        for (const ui::ShownMessage& m : shown) n += m.text.startsWith(notRead);
        return n;
    };
    InfoMain* w = InfoMain::instance();
    EXPECT_EQ(told(), 1);
    w->Image8_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InfoMain::showFromTopBar();
    InfoMain::existing()->Image8_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(told(), 1) << "told again on closing or opening the window";
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();

    test::writeFile(databasePath(), good);
    InfoMain::showFromTopBar();
    InfoMain::existing()->Image8_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::writeFile(databasePath(), junk);
    InfoMain::showFromTopBar();
    EXPECT_EQ(told(), 2) << "a new failure after a good read";
}

// Closing twice, or by the close mark and then the window manager, unloads
// once and leaves the main window enabled; the next touch builds a new window.
TEST_F(InfoMainTest, RepeatedClosesUnloadOnce) {
    InfoMain* w = InfoMain::instance(); // fresh data: warns and holds the main window
    ASSERT_FALSE(main.isEnabled());
    w->Image8_Click();
    w->Image8_Click();
    w->close();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(ui::busyCount(), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(InfoMain::existing(), nullptr);
    shown.clear();
    InfoMain::showFromTopBar();
    ASSERT_NE(InfoMain::existing(), nullptr);
    EXPECT_EQ(shown.size(), 1); // still incomplete: the load step warns again
}

} // namespace
