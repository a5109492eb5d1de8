// The workbook and document exports of the chosen class, run by the roster
// load when an export is requested, and read back by LibreOffice.
#include "RosterFixture.h"
#include "support/Pictures.h"

#include "platform/BidiText.h"
#include "printing/ClassRoster.h"
#include "printing/FrmWait.h"
#include "printing/NameExports.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/desktop/Shell.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/WorkbookReader.h"
#include "libreoffice/LibreOffice.h"
#include "support/ZipPart.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::printing;

namespace {

const QString Semester = QStringLiteral("الفصل الدراسي الأول");
const QString Year = QStringLiteral("1446 - 1447");
const QString Admin = QStringLiteral("الإدارة العامة للتعليم بمنطقة الرياض");
const QString School = QStringLiteral("ثانوية الملك عبدالعزيز");
const QString FormulaName = QStringLiteral("=1+1 طالب");
const QString Saved = QStringLiteral("تم تصدير الأسماء إلى سطح المكتب اسم الملف :");

// A fresh home with no desktop configuration: the Desktop folder is
// <home>/Desktop. The roster database, the school data, a recording message
// answerer and file opener, and the exports installed on the roster load.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(".config").toUtf8());
        data::SchoolData& s = data::schoolData();
        s.setField("kl1", Semester);
        s.setField("kl2", Year);
        s.setField("kl3", Admin);
        s.setField("kl4", School);
        db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('4', ?, '0', '1100000099', '0', '', ?, ?)",
                        {FormulaName, test::Maths, test::Section1});
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            shown << m;
            waitShownAtMessage << FrmWait::instance().isVisible();
            return ui::Answer::Ok;
        });
        desktop::setFileOpener([this](const QString& path) {
            opened << path;
            return opens;
        });
        ui::setMainWindow(&mainWindow);
        setExportRunner(runNameExport);
    }

    QString desktop() const { return home_.filePath("Desktop"); }
    QStringList desktopFiles() const {
        return QDir(desktop()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // What the lists panel does for items 16, 17 and 18.
    void requestAndLoad(int item, const QString& section, const QString& subject) {
        if (item == 16) data::ExportToExcel = true;
        data::PrintMenuChoice = item;
        if (item == 17 || item == 18) data::ExportToWord = true;
        Header_Click(db.conn, section, subject);
    }

    test::RosterDatabase db;
    QTemporaryDir home_;
    QWidget mainWindow;
    QList<ui::ShownMessage> shown;
    QList<bool> waitShownAtMessage;
    QStringList opened;
    bool opens = true;
};

// The tables of a WordprocessingML part: per table, its column widths and
// its rows of cells, each cell "text|fill".
struct DocTable {
    QList<int> widths;
    QList<QStringList> rows;
    bool bidiVisual = false;
    QString borders; // the w:val of the top border
};
QList<DocTable> tablesOf(const QByteArray& xml) {
    QList<DocTable> tables;
    QXmlStreamReader r(xml);
    QString text, fill;
    while (!r.atEnd()) {
        r.readNext();
        const QStringView n = r.qualifiedName();
        if (r.isStartElement()) {
            if (n == u"w:tbl") tables.append(DocTable());
            else if (n == u"w:bidiVisual") tables.last().bidiVisual = true;
            else if (n == u"w:top" && tables.last().borders.isEmpty())
                tables.last().borders = r.attributes().value("w:val").toString();
            else if (n == u"w:gridCol") tables.last().widths << r.attributes().value("w:w").toInt();
            else if (n == u"w:tr") tables.last().rows.append(QStringList());
            else if (n == u"w:tc") { text.clear(); fill.clear(); }
            else if (n == u"w:shd" && !tables.isEmpty()) fill = r.attributes().value("w:fill").toString();
            else if (n == u"w:t") text += r.readElementText();
        } else if (r.isEndElement() && n == u"w:tc") {
            tables.last().rows.last() << text + QLatin1Char('|') + fill;
        }
    }
    return tables;
}

QString attribute(const QByteArray& xml, const char* element, const char* name) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == QLatin1String(element))
            return r.attributes().value(QLatin1String(name)).toString();
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------
// The workbook

TEST(NameExportCells, SubjectLosesStageWordsAndDashesOnly) {
    const QList<QPair<QString, QString>> cases = {
        {"العلوم المتوسطة", "العلوم "},
        {"رياضيات 1-1", "رياضيات 11"},
        {"الثانوي - لغتي", "  لغتي"},
        {"فيزياء الثانوية 2", "فيزياء  2"},
        {"المتوسطة-المتوسط", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(subjectForSheet(c.first), c.second) << c.first.toStdString();
}

TEST_F(ExportFixture, CellPlanOfACourseSectionAndATrackClass) {
    data::CurrentTeacherName = "أ. سابق";
    Header_Click(db.conn, test::Section1, test::Maths);
    const QList<QPair<QString, QString>> course = {
        {"C4", Admin}, {"AA2", School}, {"AA3", Year}, {"AA4", Semester}, {"L5", test::Teacher11},
        {"C7", test::Section1}, {"D7", ""}, {"AC7", "رياضيات 11"},
        {"C12", "طالب أ"}, {"C13", "طالب ب"}, {"C14", "طالب ج"}, {"C15", FormulaName},
    };
    EXPECT_EQ(evaluationCells(NameListInput::fromRoster()), course);

    Header_Click(db.conn, test::Track1, QString());
    const QList<QPair<QString, QString>> track = {
        {"C4", Admin}, {"AA2", School}, {"AA3", Year}, {"AA4", Semester}, {"L5", TeacherPlaceholder},
        {"C7", test::Track1}, {"D7", ""}, {"AC7", ""},
        {"C12", "طالب مسار أ"}, {"C13", "طالب مسار ب"}, {"C14", "طالب مسار ج"},
    };
    EXPECT_EQ(evaluationCells(NameListInput::fromRoster()), track);
}

TEST_F(ExportFixture, WorkbookExportWritesTheCellsAsTextAndKeepsTheTeacher) {
    requestAndLoad(16, test::Section1, test::Maths);
    ASSERT_EQ(desktopFiles(), QStringList{"رياضيات 1-1.xlsx"});
    EXPECT_EQ(test::messageTexts(shown), QStringList{Saved + "\r" + velmora::isolatedName("رياضيات 1-1.xlsx")});
    EXPECT_EQ(shown[0].title, "تنبيه");
    EXPECT_EQ(waitShownAtMessage, QList<bool>{false}) << "the busy window stays behind the closing message";
    EXPECT_FALSE(FrmWait::instance().isVisible());
    EXPECT_FALSE(data::ExportToExcel);
    EXPECT_EQ(data::CurrentTeacherName, test::Teacher11) << "the teacher is left alone";

    workbook::WorkbookReader book;
    book.open(QDir(desktop()).filePath("رياضيات 1-1.xlsx"));
    EXPECT_EQ(book.sheetNames(), QStringList{"التقويم"});
    book.selectSheet("التقويم");
    for (const auto& cell : evaluationCells(NameListInput::fromRoster()))
        EXPECT_EQ(book.cell(cell.first), cell.second) << cell.first.toStdString();
    EXPECT_EQ(book.cell("C16"), "") << "nothing below the last name";

    // The request was served once: the next load runs no export.
    Header_Click(db.conn, test::Section1, test::Maths);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(desktopFiles().size(), 1);

    // A class without students: the header cells only, and the file is saved.
    requestAndLoad(16, test::Section1, QStringLiteral("أحياء"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].text, Saved + "\r" + velmora::isolatedName("أحياء.xlsx"));
    workbook::WorkbookReader empty;
    empty.open(QDir(desktop()).filePath("أحياء.xlsx"));
    empty.selectSheet("التقويم");
    EXPECT_EQ(empty.cell("C7"), test::Section1);
    EXPECT_EQ(empty.cell("AC7"), "أحياء");
    EXPECT_EQ(empty.cell("C12"), "");
}

// ---------------------------------------------------------------------------
// The document

// The busy window as a person sees it during an export: its picture with
// both lines of its words.
TEST(NameExportWait, TheBusyWindowSaysWhatItWaitsFor) {
    FrmWait& w = FrmWait::instance();
    w.showBusy();
    test::checkWindow(&w, QStringLiteral("export-wait"),
                      {{"Picture1"}, {}, {}, {}, {}, {{"Picture1", QStringLiteral("جاري تصدير الأسماء")}, {"Picture1", QStringLiteral("يرجى الانتظار ...")}}});
    w.hide();
}

TEST_F(ExportFixture, DocumentPageTablesAndShading) {
    struct Case {
        int item;
        QString section, subject;
        bool landscape;
        int students;
    };
    const QList<Case> cases = {
        {17, test::Section1, test::Maths, false, 4},
        {18, test::Section1, test::Maths, true, 4},
        {17, test::Section1, QStringLiteral("أحياء"), false, 0}, // a subject with no students
    };
    // No teacher row for that subject: one is added so the load succeeds.
    db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', 'أ. معلم الأحياء', '1', '0', '0', '', 'أحياء', ?)",
                    {test::Section1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        opened.clear();
        requestAndLoad(c.item, c.section, c.subject);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(shown.isEmpty()) << "an opened document needs no message";
        EXPECT_FALSE(FrmWait::instance().isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(ui::busyCount(), 0);
        EXPECT_FALSE(data::ExportToWord);

        const QByteArray doc = test::zipPart(opened[0], "word/document.xml");
        const QByteArray header = test::zipPart(opened[0], "word/header1.xml");
        ASSERT_FALSE(doc.isEmpty());
        EXPECT_EQ(attribute(doc, "w:pgSz", "w:w"), c.landscape ? "16838" : "11906");
        EXPECT_EQ(attribute(doc, "w:pgSz", "w:h"), c.landscape ? "11906" : "16838");
        EXPECT_EQ(attribute(doc, "w:pgSz", "w:orient"), c.landscape ? "landscape" : "");
        EXPECT_EQ(attribute(doc, "w:pgMar", "w:gutter"), "0");
        EXPECT_EQ(attribute(doc, "w:pgMar", "w:header"), "709");
        EXPECT_EQ(attribute(doc, "w:pgMar", "w:footer"), "709");
        EXPECT_TRUE(doc.contains("<w:bidi/>"));
        EXPECT_TRUE(doc.contains("<w:rtl/>"));
        EXPECT_TRUE(doc.contains("w:headerReference"));
        EXPECT_TRUE(doc.contains("w:line=\"216\"")) << "line spacing 0.9";
        EXPECT_TRUE(doc.contains("w:cs=\"Al Murn Cool\""));

        const QList<DocTable> body = tablesOf(doc);
        ASSERT_EQ(body.size(), 1);
        const DocTable& names = body[0];
        EXPECT_TRUE(names.bidiVisual);
        EXPECT_EQ(names.borders, "single");
        // 19.5 cm in portrait; 28.5 cm in landscape, the names 10 cm of it.
        EXPECT_EQ(names.widths, c.landscape ? QList<int>({567, 1417, 5669, 8504}) : QList<int>({567, 1417, 3969, 5102}));
        // The paragraph that closes the table is exactly a point high, and
        // the last row keeps with it: where that point is wanting at the foot
        // of a page, the last student goes over with it, and no page holds
        // the page header alone. The headings head every page; no row splits.
        const int closing = int(doc.indexOf("</w:tbl>"));
        const QByteArray closingParagraph = doc.mid(closing, doc.indexOf("</w:p>", closing) - closing);
        EXPECT_TRUE(closingParagraph.contains("<w:sz w:val=\"2\"/>"));
        EXPECT_TRUE(closingParagraph.contains("w:line=\"20\" w:lineRule=\"exact\""));
        const QByteArray lastRow = doc.mid(doc.lastIndexOf("<w:tr>"), closing - doc.lastIndexOf("<w:tr>"));
        EXPECT_EQ(lastRow.count("<w:keepNext/>"), 4);
        EXPECT_EQ(doc.count("<w:keepNext/>"), 4);
        EXPECT_EQ(doc.count("<w:cantSplit/>"), doc.count("<w:tr>"));
        EXPECT_EQ(doc.count("<w:tblHeader/>"), 1);
        EXPECT_LT(doc.indexOf("<w:tblHeader/>"), doc.indexOf("</w:tr>"));
        EXPECT_EQ(names.rows.value(0), QStringList({"م|D9D9D9", "السجل الأكاديمي|D9D9D9", "الاسم|D9D9D9",
                                                    "ملحوظات|D9D9D9"}));
        if (c.students == 0) {
            EXPECT_EQ(names.rows.size(), 2) << "the headings and one empty row";
            EXPECT_EQ(names.rows.value(1), QStringList({"|D9D9D9", "|D9D9D9", "|D9D9D9", "|D9D9D9"}));
        } else {
            ASSERT_EQ(names.rows.size(), 1 + c.students);
            EXPECT_EQ(names.rows[1], QStringList({"2|D9D9D9", "1100000010|FFFFFF", "طالب أ|FFFFFF", "|FFFFFF"}));
            EXPECT_EQ(names.rows[4], QStringList({"4|D9D9D9", "1100000099|FFFFFF", FormulaName + "|FFFFFF", "|FFFFFF"}));
        }

        const QList<DocTable> head = tablesOf(header);
        ASSERT_EQ(head.size(), 1);
        EXPECT_TRUE(head[0].bidiVisual);
        EXPECT_EQ(head[0].borders, "nil");
        EXPECT_EQ(head[0].rows.size(), 4);
        EXPECT_EQ(head[0].rows.value(0).value(1), "بسم الله الرحمن الرحيم|");
        EXPECT_EQ(head[0].rows.value(0).value(2), Semester + "- " + Year + "|");
        EXPECT_EQ(head[0].rows.value(1).value(2), c.section + " " + c.subject + "|");
        EXPECT_EQ(head[0].rows.value(2).value(0), Admin + "|");
        EXPECT_EQ(head[0].rows.value(2).value(2), data::CurrentTeacherName + "|");
        EXPECT_EQ(head[0].rows.value(3).value(0), School + "|");
        EXPECT_TRUE(header.contains("w:cs=\"Al Murn Cool-Free\""));
    }
    // Three exports of the same subject: three files, none overwritten.
    EXPECT_EQ(desktopFiles(), QStringList({"أحياء.docx", "رياضيات 1-1 (2).docx", "رياضيات 1-1.docx"}));
}

TEST_F(ExportFixture, DocumentThatNothingOpensIsNamedInTheMessage) {
    opens = false;
    requestAndLoad(18, test::Track1, QString());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), test::Track1 + ".docx");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.endsWith(Saved + "\r" + velmora::isolatedName(test::Track1 + ".docx"))) << shown[0].text.toStdString();
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(FrmWait::instance().isVisible());
}

// ---------------------------------------------------------------------------
// Files

TEST(NameExportFiles, FileNamesAreCleaned) {
    const QList<QPair<QString, QString>> cases = {
        {"رياضيات 1-1", "رياضيات 1-1"},
        {"علوم/فيزياء: 1", "علومفيزياء 1"},
        {"a\\b*c?d\"e<f>g|h", "abcdefgh"},
        {QString("سطر\n\tثان") + QChar(0x7F), "سطرثان"},
        {"  ..  ", "الأسماء"},
        {"///", "الأسماء"},
        {QString(300, QChar(0x0628)), QString(100, QChar(0x0628))},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanFileName(c.first), c.second) << c.first.toStdString();
}

TEST_F(ExportFixture, ExistingFilesAreNeverOverwritten) {
    const QString subject = QStringLiteral("علوم/فيزياء: 1");
    db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('1', 'طالب ز', '0', '1100000070', '0', '', ?, ?)",
                    {subject, test::Section1});
    db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', 'أ. معلم الفيزياء', '1', '0', '0', '', ?, ?)",
                    {subject, test::Section1});
    test::writeFile(QDir(desktop()).filePath("علومفيزياء 1.xlsx"), "first");
    test::writeFile(QDir(desktop()).filePath("علومفيزياء 1 (2).xlsx"), "second");
    requestAndLoad(16, test::Section1, subject);
    EXPECT_EQ(test::messageTexts(shown), QStringList{Saved + "\r" + velmora::isolatedName("علومفيزياء 1 (3).xlsx")});
    EXPECT_EQ(test::readFile(QDir(desktop()).filePath("علومفيزياء 1.xlsx")), "first");
    EXPECT_EQ(test::readFile(QDir(desktop()).filePath("علومفيزياء 1 (2).xlsx")), "second");
    EXPECT_EQ(desktopFiles().size(), 3) << desktopFiles().join(", ").toStdString();

    // A writer that fails leaves nothing behind.
    EXPECT_THROW(saveUnique(desktop(), "x", ".xlsx",
                            [](const QString& path) {
                                test::writeFile(path, "half");
                                throw ExportError("disk full");
                            }),
                 ExportError);
    EXPECT_EQ(desktopFiles().size(), 3) << desktopFiles().join(", ").toStdString();
}

// What a killed export left on the Desktop goes at the next export: its
// work file, and the document writer's copy beside it. A work file of a
// copy still running stays, and so does one of the older form without the
// process id until ten minutes have passed; other files are never touched.
TEST_F(ExportFixture, LeftoversOfAKilledExportGoAtTheNextOne) {
    ASSERT_TRUE(QDir().mkpath(desktop()));
    const auto killedWhileWriting = [&](const char* ext, bool copyBeside) {
        const pid_t child = fork();
        if (child == 0) {
            saveUnique(desktop(), "x", QString::fromLatin1(ext), [&](const QString& work) {
                test::writeFile(work, "half");
                if (copyBeside) test::writeFile(work + ".Ab12Cd", "half");
                ::kill(getpid(), SIGKILL);
            });
            _exit(7);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    };
    killedWhileWriting(".xlsx", false);
    ASSERT_EQ(desktopFiles().size(), 1);
    // The next export, killed too, removed the first one's file first.
    killedWhileWriting(".docx", true);
    ASSERT_EQ(desktopFiles().size(), 2) << desktopFiles().join(", ").toStdString();
    ASSERT_TRUE(desktopFiles()[0].endsWith(".docx.part")) << desktopFiles()[0].toStdString();

    // A copy that runs: this process stands for it.
    const QString running = QStringLiteral(".velmora-%1-00112233aabbccdd.xlsx.part").arg(getpid());
    const QString oldForm = QStringLiteral(".velmora-9f3ac2e1.docx.part.Zx81Qa");
    const QString freshOldForm = QStringLiteral(".velmora-ab12.xlsx.part");
    const QStringList others = {".velmora-notes.txt", "درجات.xlsx.part", ".velmora-1-x.xlsx.part"};
    for (const QString& name : QStringList{running, oldForm, freshOldForm} + others)
        test::writeFile(QDir(desktop()).filePath(name), "x");
    QFile old(QDir(desktop()).filePath(oldForm));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();

    requestAndLoad(16, test::Section1, test::Maths);
    QStringList expected = QStringList{running, freshOldForm, test::Maths + ".xlsx"} + others;
    expected.sort();
    QStringList files = desktopFiles();
    files.sort();
    EXPECT_EQ(files, expected);
}

TEST_F(ExportFixture, UnwritableDesktopIsToldAndCleanedUp) {
    test::writeFile(desktop(), "a file where the Desktop folder should be");
    for (int item : {16, 17, 18}) {
        SCOPED_TRACE(item);
        shown.clear();
        waitShownAtMessage.clear();
        requestAndLoad(item, test::Section1, test::Maths);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.startsWith("تعذر تصدير الأسماء")) << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].style, 1);
        EXPECT_EQ(waitShownAtMessage, QList<bool>{false}) << "the busy window stays behind the closing message";
        EXPECT_FALSE(FrmWait::instance().isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(ui::busyCount(), 0);
        EXPECT_FALSE(data::ExportToExcel || data::ExportToWord);
        // The failed request is not run again by the next load.
        Header_Click(db.conn, test::Section1, test::Maths);
        EXPECT_EQ(shown.size(), 1);
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFileInfo(desktop()).isFile());
}

// ---------------------------------------------------------------------------
// LibreOffice reads both files back.

TEST_F(ExportFixture, LibreOfficeReadsTheWorkbookAndTheDocument) {
    requestAndLoad(16, test::Section1, test::Maths);
    requestAndLoad(18, test::Track1, QString());
    ASSERT_EQ(opened.size(), 1);
    const QString xlsx = QDir(desktop()).filePath("رياضيات 1-1.xlsx");
    QTemporaryDir out;
    QString error;
    // UTF-8 CSV of the first sheet; plain text of the document.
    const QString csv = test::convertWithLibreOffice({xlsx}, "csv:Text - txt - csv (StarCalc):44,34,76", out.path(),
                                                     &error).value(0);
    ASSERT_FALSE(csv.isEmpty()) << error.toStdString();
    const QString sheet = QString::fromUtf8(test::readFile(csv));
    for (const QString& text : {Admin, School, Year, Semester, test::Teacher11, test::Section1,
                                QStringLiteral("رياضيات 11"), QStringLiteral("طالب أ"), QStringLiteral("طالب ج"),
                                FormulaName, QStringLiteral("اسم الطالب")})
        EXPECT_TRUE(sheet.contains(text)) << text.toStdString() << "\n" << sheet.toStdString();
    EXPECT_FALSE(sheet.contains("#NAME") || sheet.contains("Err:")) << "a name beginning with = was computed";

    const QString txt = test::convertWithLibreOffice({opened[0]}, "txt:Text (encoded):UTF8", out.path(), &error).value(0);
    ASSERT_FALSE(txt.isEmpty()) << error.toStdString();
    const QString text = QString::fromUtf8(test::readFile(txt));
    for (const QString& t : {QStringLiteral("السجل الأكاديمي"), QStringLiteral("ملحوظات"),
                             QStringLiteral("طالب مسار أ"), QStringLiteral("1200000003")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();

    // The plain text leaves the page header out: LibreOffice lays the
    // document out as PDF, and poppler reads the header block and the page.
    const QString pdf = test::convertWithLibreOffice({opened[0]}, "pdf", out.path(), &error).value(0);
    ASSERT_FALSE(pdf.isEmpty()) << error.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAll()).contains(QRegularExpression("Page size:\\s+841\\.\\d+ x 595\\.\\d+")))
        << "landscape A4";
    QProcess toText;
    toText.start("pdftotext", {"-l", "1", pdf, "-"});
    ASSERT_TRUE(toText.waitForFinished(30000));
    QString page = QString::fromUtf8(toText.readAll());
    page = velmora::withoutDirectionMarks(page);
    for (const QString& t : {QStringLiteral("المملكة العربية السعودية"), QStringLiteral("وزارة التعليم"), School,
                             TeacherPlaceholder, QStringLiteral("طالب مسار ب")})
        EXPECT_TRUE(page.contains(t)) << t.toStdString() << "\n" << page.toStdString();
}

// Lists of any length, laid out by LibreOffice page by page (one run for
// all ten documents), with ten-digit record numbers and the longest
// four-part names: every page carries the table's heading row and at least
// one student, and every student stands on exactly one page, the record
// number whole on one line of its 2.5 cm column in the narrow face. A class
// of 25 fits one page in either orientation; 27 and 28 in landscape are the
// sizes whose last rows reach the foot of the first page; 45 runs onto a
// second page in either orientation.
TEST(NameListPages, EveryPageHasTheHeadingsAndAtLeastOneStudent) {
    // The longest four-part names a class is likely to hold: compound
    // first, father's and grandfather's names and a family name of two words.
    const QStringList first = {"عبدالرحمن", "عبدالمحسن", "عبدالعزيز", "عبدالكريم", "عبدالإله"};
    const QStringList father = {"عبدالمحسن", "عبدالرحمن", "عبدالله", "عبدالعزيز"};
    const QStringList family = {"آل عبداللطيف", "العبدالكريم", "آل عبدالرحمن", "العبدالمحسن", "آل الشيخ"};
    const auto input = [&](int count) {
        NameListInput in;
        in.section = QStringLiteral("الشعبة 7");
        in.subject = QStringLiteral("لغتي 1");
        in.semester = Semester;
        in.year = Year;
        in.admin = Admin;
        in.school = School;
        in.teacher = QStringLiteral("أ. معلم");
        for (int i = 1; i <= count; ++i)
            in.students.append({QString::number(i), QString::number(1187654300LL + i * 37),
                                first[i % 5] + " " + father[i % 4] + " " + father[(i + 1) % 4] + " " + family[(i / 5) % 5]});
        return in;
    };

    // The record number's run: the narrow face whatever the script a reader
    // gives digits, not marked right to left; a name's run keeps the school's
    // face, right to left.
    const document::DocxWriter writer = nameListDocument(input(25), false);
    const QByteArray xml = writer.documentXml();
    const QString number = QStringLiteral(R"(<w:r><w:rPr><w:rFonts w:ascii="Arial Narrow" w:hAnsi="Arial Narrow" )"
                                          R"(w:cs="Arial Narrow"/><w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr>)"
                                          R"(<w:t xml:space="preserve">%1</w:t></w:r>)");
    for (const auto& s : input(25).students) EXPECT_TRUE(xml.contains(number.arg(s.record).toUtf8())) << s.record.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral(R"(<w:rFonts w:ascii="Al Murn Cool" w:hAnsi="Al Murn Cool" )"
                                            R"(w:cs="Al Murn Cool"/><w:sz w:val="24"/><w:szCs w:val="24"/><w:rtl/></w:rPr>)"
                                            R"(<w:t xml:space="preserve">الاسم</w:t>)")
                                 .toUtf8()));
    EXPECT_TRUE(writer.fontTableXml().contains(R"(<w:font w:name="Arial Narrow"><w:altName w:val="Arial"/><w:charset w:val="00"/>)"));

    struct Case {
        int students;
        bool landscape;
    };
    QList<Case> cases;
    for (int n : {1, 25, 27, 28, 45})
        for (bool landscape : {false, true}) cases.append({n, landscape});
    QTemporaryDir dir;
    QStringList docs;
    for (const Case& c : cases) {
        docs << dir.filePath(QStringLiteral("list-%1-%2.docx").arg(c.students).arg(c.landscape ? "landscape" : "portrait"));
        nameListDocument(input(c.students), c.landscape).save(docs.last());
    }
    QString error;
    const QStringList pdfs = test::convertWithLibreOffice(docs, "pdf", dir.path(), &error);
    static const QRegularExpression record(QStringLiteral("\\b1187\\d{6}\\b"));
    for (int i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(QFileInfo(docs[i]).fileName().toStdString());
        ASSERT_FALSE(pdfs.value(i).isEmpty()) << error.toStdString();
        QProcess p;
        p.start("pdftotext", {pdfs[i], "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        QStringList pages = velmora::withoutDirectionMarks(QString::fromUtf8(p.readAll())).split(QLatin1Char('\f'));
        if (pages.last().trimmed().isEmpty()) pages.removeLast(); // after the last page's form feed
        if (c.students <= 25) {
            EXPECT_EQ(pages.size(), 1);
        }
        QMap<QString, int> seen;
        for (int k = 0; k < pages.size(); ++k) {
            // Headings without a lam-alef, which poppler gives back as two
            // letters in the other order.
            const QString& page = pages[k];
            EXPECT_TRUE(page.contains(QStringLiteral("السجل")) && page.contains(QStringLiteral("ملحوظات")))
                << "page " << k + 1 << " has no heading row\n" << page.toStdString();
            // A record number cut over two lines is not found.
            int students = 0;
            for (auto m = record.globalMatch(page); m.hasNext(); ++students) ++seen[m.next().captured()];
            EXPECT_GE(students, 1) << "page " << k + 1 << " holds no student\n" << page.toStdString();
        }
        EXPECT_EQ(seen.size(), c.students);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        if (c.students == 25) {
            p.start("pdffonts", {pdfs[i]});
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_TRUE(p.readAll().contains("LiberationSansNarrow")) << "the narrow face stands in for Arial Narrow";
        }
        if (!velmora::test::picturesFolder().isEmpty())
            QFile::copy(pdfs[i], QDir(velmora::test::picturesFolder()).filePath(QFileInfo(pdfs[i]).fileName()));
    }
}

// A school name of 100 letters, an administration of 60 and a course of 75
// in the Word list's header, read back through LibreOffice: every text of
// the header on the page whole, the school's name on balanced lines, and
// the header's last line clear of the names table's top rule, in either
// orientation. The first page of each is kept as a picture.
TEST(NameListHeader, LongTextsStandOnBalancedLinesClearOfTheTable) {
    NameListInput in;
    in.section = QStringLiteral("الشعبة 1/1 الأول الثانوي");
    in.subject = QStringLiteral("مهارات البحث ومصادر المعلومات والتفكير الناقد وحل المشكلات في العلوم العامة");
    in.semester = Semester;
    in.year = Year;
    in.admin = QStringLiteral("الإدارة العامة للتعليم بمنطقة الرياض - مكتب التعليم بشمال الرياض - البنين");
    in.school = QStringLiteral("مدرسة الأمير سلطان ابن عبدالعزيز الثانوية للبنين بنظام المقررات في محافظة الخرج لتحفيظ القرآن الكريم");
    in.teacher = QStringLiteral("أ. عبدالرحمن بن صالح الحربي");
    ASSERT_EQ(in.school.size(), 100);
    ASSERT_EQ(in.subject.size(), 75);
    for (int i = 1; i <= 25; ++i)
        in.students.append({QString::number(i), QString::number(1187654300LL + i), QStringLiteral("عبدالرحمن عبدالله الحربي")});
    QTemporaryDir dir;
    QStringList docs;
    for (const bool landscape : {false, true}) {
        docs << dir.filePath(landscape ? "landscape.docx" : "portrait.docx");
        nameListDocument(in, landscape).save(docs.last());
    }
    QString error;
    const QStringList pdfs = test::convertWithLibreOffice(docs, "pdf", dir.path(), &error);
    for (int d = 0; d < docs.size(); ++d) {
        SCOPED_TRACE(QFileInfo(docs[d]).fileName().toStdString());
        ASSERT_FALSE(pdfs.value(d).isEmpty()) << error.toStdString();
        QProcess text;
        text.start("pdftotext", {"-l", "1", pdfs[d], "-"});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString page = velmora::withoutDirectionMarks(QString::fromUtf8(text.readAll()));
        // Each word (but those with a lam-alef, which poppler gives back
        // as two letters in the other order).
        static const QRegularExpression lamAlef(QStringLiteral("ل[اأإآ]"));
        for (const QString& words : {in.school, in.admin, in.subject})
            for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!word.contains(lamAlef)) { EXPECT_TRUE(page.contains(word)) << word.toStdString(); }
        EXPECT_TRUE(page.contains(QStringLiteral("عبدالرحمن عبدالله الحربي"))) << "the first page holds no student";

        const QString prefix = dir.filePath(QStringLiteral("page%1").arg(d));
        QProcess raster;
        raster.start("pdftoppm", {"-r", "100", "-png", "-f", "1", "-l", "1", "-singlefile", pdfs[d], prefix});
        ASSERT_TRUE(raster.waitForFinished(30000));
        const QImage shot(prefix + ".png");
        ASSERT_FALSE(shot.isNull());
        test::checkPicture(shot, QStringLiteral("word-long-header-%1").arg(d ? "landscape" : "portrait"));
        if (const QString keep = test::picturesFolder(); !keep.isEmpty())
            QFile::copy(pdfs[d], QDir(keep).filePath(QFileInfo(docs[d]).baseName() + QStringLiteral("-long-header.pdf")));
        const auto dark = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 140; };
        // The table's top rule: the first row dark across most of the page.
        int rule = -1;
        for (int y = 0; y < shot.height() && rule < 0; ++y) {
            int n = 0;
            for (int x = 0; x < shot.width(); ++x) n += dark(x, y);
            if (n > shot.width() * 0.6) rule = y;
        }
        ASSERT_GT(rule, 0) << "no table rule found";
        // The header's last line of letters, above the rule.
        int last = -1;
        for (int y = 0; y < rule; ++y)
            for (int x = 0; x < shot.width() && last != y; ++x)
                if (dark(x, y)) last = y;
        ASSERT_GE(last, 0);
        EXPECT_GE(rule - last, 4) << "the header's last line sits on the table's top rule";

        // The school's lines as poppler finds them (their words in the
        // order they stand, each letter from the left): about as wide as
        // one another.
        QSet<QString> schoolWords;
        for (const QString& word : in.school.split(QLatin1Char(' '))) {
            QString mirrored;
            for (const QChar c : word) mirrored.prepend(c);
            schoolWords << mirrored;
        }
        QProcess layout;
        layout.start("pdftotext", {"-bbox-layout", "-l", "1", pdfs[d], "-"});
        ASSERT_TRUE(layout.waitForFinished(30000));
        QXmlStreamReader xml(layout.readAll());
        QList<double> widths;
        double lineLeft = 0, lineRight = 0;
        int words = 0, ofSchool = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
                lineLeft = xml.attributes().value("xMin").toDouble();
                lineRight = xml.attributes().value("xMax").toDouble();
                words = ofSchool = 0;
            } else if (xml.isStartElement() && xml.name() == QLatin1String("word")) {
                ++words;
                ofSchool += schoolWords.contains(xml.readElementText());
            } else if (xml.isEndElement() && xml.name() == QLatin1String("line") && ofSchool >= 2 &&
                       2 * ofSchool >= words) {
                widths << lineRight - lineLeft;
            }
        }
        ASSERT_GE(widths.size(), 2) << "the school's name on one line";
        const auto [narrowest, widest] = std::minmax_element(widths.begin(), widths.end());
        EXPECT_GE(*narrowest / *widest, 0.6) << "lines of " << *narrowest << " and " << *widest << " points";
    }
}
