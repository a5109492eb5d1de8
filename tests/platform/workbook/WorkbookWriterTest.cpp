// Writing .xlsx workbooks: texts stay texts, numbers keep their decimal
// point whatever the locale, and a workbook that cannot be saved leaves no
// file.
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/TestSupport.h"
#include "support/ZipPart.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

using namespace velmora::workbook;

TEST(WorkbookWriter, TextsAreWrittenAsTextsWhereverTheyStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    const QList<QPair<QString, QString>> cells = {
        {"A1", "=SUM(B1:B2)"}, {"B1", "1"}, {"B2", "2"}, {"C4", "+966 5"}, {"AA2", "@محمد"},
        {"AF7", "-"}, {"C12", "عبدالله بن محمد"}, {"D7", ""},
    };
    {
        WorkbookWriter book(path);
        book.addSheet("ورقة");
        book.setRightToLeft();
        book.mergeText("AA2:AF2", QString(), CellStyle());
        for (const auto& c : cells) book.writeText(c.first, c.second);
        book.close();
    }
    WorkbookReader reader;
    reader.open(path);
    reader.selectSheet("ورقة");
    for (const auto& c : cells) EXPECT_EQ(reader.cell(c.first), c.second) << c.first.toStdString();
}

TEST(WorkbookWriter, FailuresLeaveNoFile) {
    QTemporaryDir dir;
    // A folder that does not exist: the workbook cannot be made or saved.
    const QString missing = dir.filePath("no-such-folder/book.xlsx");
    try {
        WorkbookWriter book(missing);
        book.addSheet("s");
        book.writeText("A1", "x");
        book.close();
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.kind(), WorkbookError::Kind::WriteFailed);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A workbook dropped before close() writes nothing; a bad address throws.
    const QString dropped = dir.filePath("dropped.xlsx");
    {
        WorkbookWriter book(dropped);
        book.addSheet("s");
        EXPECT_THROW(book.writeText("12C", "x"), WorkbookError);
        EXPECT_THROW(book.writeText("", "x"), WorkbookError);
    }
    EXPECT_FALSE(QFileInfo::exists(dropped));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The C library's numbers follow the locale of the process (Qt takes it from
// the environment); a locale with a decimal comma must not reach the
// workbook's XML, where "3,6" is no number.
TEST(WorkbookWriter, NumbersKeepTheirPointUnderACommaLocale) {
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    {
        const velmora::test::ScopedNumberLocale comma("de_DE");
        if (!comma.cCommaSet()) GTEST_SKIP() << "no locale with a decimal comma can be built here";
        WorkbookWriter book(path);
        book.addSheet("ورقة");
        book.setMargins(0.3, 0.3, 0.4, 0.4);
        book.setColumnWidth("D:AD", 3.6);
        book.setRowHeight(2, 18.75);
        book.writeNumber("B2", 44.9);
        book.close();
    }
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");

    const QByteArray sheet = velmora::test::zipPart(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.isEmpty());
    for (const char* s : {"<v>44.9</v>", "ht=\"18.75\"", "left=\"0.3\"", "top=\"0.4\""})
        EXPECT_TRUE(sheet.contains(s)) << s << "\n" << sheet.toStdString();
    EXPECT_FALSE(QString::fromUtf8(sheet).contains(QRegularExpression("=\"\\d+,\\d+\"|<v>\\d+,\\d+</v>")))
        << sheet.toStdString();
    WorkbookReader reader;
    reader.open(path);
    reader.selectSheet("ورقة");
    EXPECT_EQ(reader.cell("B2"), "44.9");
}
