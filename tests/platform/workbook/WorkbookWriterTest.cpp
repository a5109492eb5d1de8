// Writing .xlsx workbooks: texts stay texts, and a workbook that cannot be
// saved leaves no file.
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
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
