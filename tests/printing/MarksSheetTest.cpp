// The configurable marks sheet and the marks-distribution table laid out on
// their stored layouts, and what their pages show.
#include "RosterFixture.h"
#include "support/FakePrintSystem.h"
#include "support/Pictures.h"

#include "data/MainShell.h"
#include "data/MarksData.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/BidiText.h"
#include "platform/report/Document.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/MessageBox.h"
#include "printing/ClassRoster.h"
#include "printing/DistributionTable.h"
#include "printing/MarksSheet.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace velmora;
using namespace velmora::printing;

namespace {

class MarksSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::SchoolData& s = data::schoolData();
        s.setField("kl1", "الفصل الدراسي الأول");
        s.setField("kl2", "1446 - 1447");
        s.setField("kl4", "ثانوية الملك عبدالعزيز");
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            shown << m;
            return ui::Answer::Ok;
        });
        Header_Click(db.conn, test::Section1, test::Maths);
    }

    MarksSheetOutcome sheet(const QString& course, bool semesterEnd, int orientation,
                            const QString& toPrint = QString()) {
        MarksSheetRequest r;
        r.section = test::Section1;
        r.course = course;
        r.semesterEnd = semesterEnd;
        r.orientation = orientation;
        r.subjectToPrint = toPrint;
        return layOutMarksSheet(r);
    }
    report::ReportLayout& marks() { return report::layout(MarksSheetLayout); }
    report::Element& el(const char* section, const QString& name) { return marks().control(section, name); }

    // Writes into the program's copy of the schemes (the readers never do).
    void addScheme(const QString& kind, const QStringList& titles, const QString& course, const QStringList& maxima) {
        db::Connection w;
        w.Open(data::connectionText(data::MarksDataFile));
        QVariantList head{kind}, row{course, kind};
        for (int i = 0; i < 11; ++i) head << titles.value(i, "-");
        for (int i = 0; i < 11; ++i) row << maxima.value(i, "-");
        w.Execute("INSERT INTO marks_head VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", head);
        if (!course.isEmpty()) w.Execute("INSERT INTO sujects_info VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row);
    }

    // Prints the maths sheet of section 1 (no printer here: a PDF in the
    // Documents folder of the test's home) and gives the new PDF's path;
    // empty when the sheet did not print into one new PDF.
    QString printedPdf(int orientation) {
        const QDir documents(db.home.file("Documents"));
        const QStringList before = documents.entryList({"*.pdf"});
        qputenv("HOME", db.home.path().toUtf8()); // the one reset puts it back
        MarksSheetRequest r;
        r.section = test::Section1;
        r.course = test::Maths;
        r.orientation = orientation;
        r.showOrPrint = "print";
        // No printer here, whatever this machine has.
        report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
        const MarksSheetOutcome out = prepareMarksSheet(r);
        QStringList pdfs = documents.entryList({"*.pdf"});
        for (const QString& b : before) pdfs.removeAll(b);
        if (out.result != MarksSheetResult::Ready || pdfs.size() != 1) return {};
        return documents.filePath(pdfs[0]);
    }

    test::RosterDatabase db;
    QList<ui::ShownMessage> shown;
};

// The text of a PDF as poppler reads it.
QString pdfText(const QString& pdf, const QStringList& options = {}) {
    QProcess p;
    p.start("pdftotext", options + QStringList{pdf, "-"});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Texts and boxes of the first page, by element.
QHash<QString, report::DrawOp> opsOf(const report::ReportDocument& doc, int page = 0) {
    QHash<QString, report::DrawOp> out;
    for (const report::DrawOp& op : doc.pages[page].ops)
        if (!out.contains(op.element)) out.insert(op.element, op);
    return out;
}

} // namespace

// The period sheet of maths (a final component and a missing one in its
// scheme), as it prints.
TEST_F(MarksSheetTest, PeriodSheetOfACourse) {
    const MarksSheetOutcome out = sheet(test::Maths, false, 1);
    ASSERT_EQ(out.result, MarksSheetResult::Ready);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(out.subjectKey, "رياضيات -");
    EXPECT_EQ(data::CurrentTeacherName, test::Teacher11);

    const report::ReportDocument doc = marks().snapshot();
    ASSERT_EQ(doc.orientation, report::PortraitCode);
    const auto ops = opsOf(doc);
    EXPECT_EQ(ops["kl2"].text, "وزارة التعليم");
    EXPECT_EQ(ops["kl5"].text, "1446 - 1447 - الفصل الدراسي الأول");
    EXPECT_EQ(ops["class"].text, test::Section1);
    EXPECT_EQ(ops["subject"].text, test::Maths);
    EXPECT_EQ(ops["teacher"].text, test::Teacher11);
    ASSERT_TRUE(ops.contains("logo"));
    EXPECT_EQ(ops["Label1"].text, "الفترة   (       )");

    const QStringList titles = {"التقدير", "المجموع", "المشاركة", "الواجبات", "المهام الأدائية",
                                "اختبارات قصيرة", "اختبار الفترة الأولى", "اختبار الفترة الثانية"};
    const QStringList lower = {"-", "50", "5", "5", "10", "10", "10", "10"};
    const double w = 7830.0 / 9;
    const double margin = 200;
    for (int k = 1; k <= MarksColumnGroups; ++k) {
        const QString n = QString::number(k);
        if (k > titles.size()) {
            for (const QString& e : {"sh_up_" + n, "La_up_" + n, "La_dwn_" + n, "s1_sh_" + n})
                EXPECT_FALSE(ops.contains(e)) << e.toStdString();
            continue;
        }
        EXPECT_EQ(ops["La_up_" + n].text, titles[k - 1]) << k;
        EXPECT_EQ(ops["La_dwn_" + n].text, lower[k - 1]) << k;
        EXPECT_NEAR(ops["sh_dwn_" + n].rect.left(), margin + (k - 1) * w, 1e-6) << k;
        EXPECT_NEAR(ops["s1_sh_" + n].rect.width(), w, 1e-6) << k;
    }
    EXPECT_EQ(ops["percent"].text, gradeLegend(50));
    EXPECT_EQ(ops["Text7"].text, "طالب أ"); // the roster, in record order
    EXPECT_EQ(marks().pageHeader().Height(), 700);
}

// A portrait sheet after a landscape one is laid out on the portrait page
// again, and a semester-end sheet after a period sheet has no legend.
TEST_F(MarksSheetTest, LandscapeThenPortraitAndPeriodThenSemesterEnd) {
    ASSERT_EQ(sheet(test::Maths, false, 2).result, MarksSheetResult::Ready);
    EXPECT_EQ(marks().Orientation(), report::LandscapeCode);
    EXPECT_EQ(marks().Width(), report::LandscapeWindowWidth);
    EXPECT_EQ(el("Section2", "sh_num").Left(), 15550);
    EXPECT_EQ(el("Section1", "Text7").Width(), 4300);
    EXPECT_EQ(el("Section4", "Shape2").Width(), 15850);
    EXPECT_DOUBLE_EQ(el("Section2", "La_up_3").Width(), 12830.0 / 9);
    const report::ReportDocument wide = marks().snapshot();
    EXPECT_EQ(opsOf(wide)["Shape23"].rect.right(), 200 + 15550 + 525.0);

    ASSERT_EQ(sheet(test::Maths, true, 1).result, MarksSheetResult::Ready);
    EXPECT_EQ(marks().Orientation(), report::PortraitCode);
    EXPECT_EQ(marks().Width(), 12315);
    const std::unique_ptr<report::ReportLayout> stored = report::LayoutLoader::loadStored(MarksSheetLayout);
    for (const auto& [section, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Section2", "sh_name"}, {"Section2", "La_name"}, {"Section2", "sh_num"}, {"Section2", "La_num"},
             {"Section1", "Shape16"}, {"Section1", "Text7"}, {"Section1", "Shape23"}, {"Section1", "Text1"},
             {"Section4", "Shape2"}, {"Section4", "kl1"}, {"Section4", "kl2"}, {"Section4", "kl3"},
             {"Section4", "kl4"}}) {
        EXPECT_EQ(el(section, name).rect(), stored->control(section, name).rect()) << name;
    }
    const report::ReportDocument doc = marks().snapshot();
    for (const report::DrawOp& op : doc.pages[0].ops)
        EXPECT_LE(op.rect.right(), doc.paperSize.width() - 200 + 0.5) << op.element.toStdString();
    const auto ops = opsOf(doc);
    EXPECT_FALSE(ops.contains("percent"));
    EXPECT_FALSE(el("Section5", "percent").Visible());
    // The semester-end sheet: every component, the final one included.
    EXPECT_EQ(ops["La_up_1"].text, "المشاركة");
    EXPECT_EQ(ops["La_up_7"].text, "الاختبار النهائي");
    EXPECT_EQ(ops["La_dwn_7"].text, "50");
    EXPECT_FALSE(ops.contains("La_up_8"));
}

// Every component has its column: eleven components that are not final
// ones fill all thirteen groups, and the total is what the columns show.
TEST_F(MarksSheetTest, ElevenComponentsUseThirteenColumns) {
    QStringList titles, maxima;
    for (int i = 1; i <= 11; ++i) {
        titles << QStringLiteral("مكون %1").arg(i);
        maxima << QString::number(i);
    }
    addScheme("9", titles, "مادة كاملة", maxima);
    ASSERT_EQ(sheet("مادة كاملة 1", false, 1).result, MarksSheetResult::Ready);
    const auto ops = opsOf(marks().snapshot());
    EXPECT_EQ(ops["La_dwn_2"].text, "66");
    EXPECT_EQ(ops["La_up_13"].text, "مكون 11");
    EXPECT_EQ(ops["La_dwn_13"].text, "11");
    EXPECT_NEAR(ops["s1_sh_13"].rect.right(), 200 + 13 * 7830.0 / 14, 1e-6);
    EXPECT_EQ(ops["percent"].text, gradeLegend(66));
}

// A course without a scheme: the message with the key, nothing laid out.
// A section without a teacher row still prints, with the placeholder.
TEST_F(MarksSheetTest, MissingSchemeAndMissingTeacher) {
    data::CurrentTeacherName = "أ. سابق";
    const QString before = el("Section4", "class").Caption();
    MarksSheetRequest r;
    r.section = test::Section1;
    r.course = "مادة غير موجودة 3";
    test::LogCapture log;
    EXPECT_EQ(prepareMarksSheet(r).result, MarksSheetResult::NoScheme);
    // Logged as a batch logs it.
    EXPECT_EQ(log.lines(), QStringList{"velmora.printing: marks sheet of " + test::Section1 +
                                       " [ مادة غير موجودة 3 ] failed: لا توجد بيانات للمادة مادة غير موجودة"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "تنبيه");
    // The sheet's own text and key, then where a school adds its course.
    EXPECT_EQ(shown[0].text, " عفوًا حصل خطأ في الوصول إلى بيانات المادة\r\nمادة غير موجودة\r\n" + schemesKeptLine());
    EXPECT_TRUE(schemesKeptLine().contains(isolatedPath(QDir::toNativeSeparators(data::DataRoot::databaseFile("marks_data.mdb")))));
    EXPECT_EQ(shown[0].buttons, 1);
    EXPECT_EQ(shown[0].style, 0);
    EXPECT_EQ(marks().preview(), nullptr);
    EXPECT_EQ(el("Section4", "class").Caption(), before);
    EXPECT_EQ(data::CurrentTeacherName, "أ. سابق");

    shown.clear();
    Header_Click(db.conn, test::Section1, test::Chemistry);
    r.course = test::Chemistry;
    ASSERT_EQ(prepareMarksSheet(r).result, MarksSheetResult::Ready);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(data::CurrentTeacherName, "اسم المعلم/");
    EXPECT_EQ(el("Section4", "teacher").Caption(), "اسم المعلم/");
    ASSERT_NE(marks().preview(), nullptr);
    EXPECT_EQ(marks().DataSource()->recordCount(), 2);

    // The Quran scheme whatever the course; a quote in the section is bound.
    Header_Click(db.conn, test::Quoted, test::Maths);
    r.section = test::Quoted;
    r.course = test::Maths;
    r.subjectToPrint = "quran";
    const MarksSheetOutcome quran = layOutMarksSheet(r);
    ASSERT_EQ(quran.result, MarksSheetResult::Ready);
    EXPECT_EQ(quran.subjectKey, "القرآن الكريم ت");
    EXPECT_EQ(quran.plan.columns.size(), 11);
    EXPECT_EQ(data::CurrentTeacherName, "أ. عبدالله الزهراني");
}

// The schemes are kept from sheet to sheet, but a school editing
// marks_data.mdb, or copying another file over it, between two sheets
// is seen at the next one.
TEST_F(MarksSheetTest, SchemesEditedOrReplacedBetweenSheetsAreReadAgain) {
    const MarksSheetOutcome first = sheet(test::Maths, false, 1);
    ASSERT_EQ(first.result, MarksSheetResult::Ready);
    ASSERT_FALSE(first.scheme.components.isEmpty());
    const MarksComponent c = first.scheme.components[0];
    const QString file = db.home.file("Database/marks_data.mdb");
    const auto setMaximum = [&](const QString& path, int value) {
        db::Connection w;
        w.openFile(path);
        w.Execute(QStringLiteral("UPDATE sujects_info SET %1 = ? WHERE subject = ?").arg(c.column),
                  {QString::number(value), first.subjectKey});
    };
    EXPECT_EQ(sheet(test::Maths, false, 1).scheme.components[0].maximum, c.maximum);
    setMaximum(file, c.maximum.toInt() + 1);
    const MarksSheetOutcome edited = sheet(test::Maths, false, 1);
    EXPECT_EQ(edited.scheme.components[0].maximum, QString::number(c.maximum.toInt() + 1));
    EXPECT_EQ(edited.plan.total, first.plan.total + 1);

    const QString copy = db.home.file("Database/other.mdb");
    ASSERT_TRUE(QFile::copy(file, copy));
    setMaximum(copy, c.maximum.toInt() + 2);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(copy, file));
    EXPECT_EQ(sheet(test::Maths, false, 1).scheme.components[0].maximum, QString::number(c.maximum.toInt() + 2));
    EXPECT_TRUE(shown.isEmpty());
}

// The sheet's teacher through the main window's connection (its section's
// teacher rows kept from sheet to sheet) is the one a connection of its own
// finds, and a change to T1 between two sheets is seen.
TEST_F(MarksSheetTest, TeacherThroughTheMainConnectionAndAfterAChange) {
    struct Shell : data::MainShell {
        db::Connection* c = nullptr;
        QWidget* mainWidget() override { return nullptr; }
        ui::SelectorCombo* sectionSelector() override { return nullptr; }
        ui::SelectorCombo* subjectSelector() override { return nullptr; }
        QString todayText() const override { return {}; }
        int dayNumber() const override { return 0; }
        db::Connection* mainConnection() override { return c; }
    } shell;
    shell.c = &db.conn;
    db.conn.Execute("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('0', ?, '1', '0', '0', '', ?, ?)",
                    {"Mr. Smith", "English B 1", test::Section1});
    const QList<QPair<QString, QString>> cases = {
        {test::Maths, test::Section1},      {test::MathsLonger, test::Section1}, {"رياضيات", test::Section1},
        {test::Chemistry, test::Section1},  {test::Maths, test::Quoted},         {test::Maths, test::Section12},
        {"english b", test::Section1},      {"1-1%", test::Section1},            {"", test::Section12},
    };
    const auto both = [&](const QString& course, const QString& section) {
        data::setMainShell(nullptr);
        const QString own = marksSheetTeacher(course, section);
        data::setMainShell(&shell);
        const QString kept = marksSheetTeacher(course, section);
        data::setMainShell(nullptr);
        EXPECT_EQ(kept, own) << course.toStdString() << " / " << section.toStdString();
        return kept;
    };
    for (const auto& [course, section] : cases) both(course, section);
    EXPECT_EQ(both(test::Maths, test::Section1), test::Teacher11);
    EXPECT_EQ(both("english b", test::Section1), "Mr. Smith");

    // Written on the main connection, then by another program.
    data::setMainShell(&shell);
    EXPECT_EQ(marksSheetTeacher(test::Maths, test::Section1), test::Teacher11);
    db.conn.Execute("UPDATE T1 SET d1 = ? WHERE d1 = ?", {"أ. معلم جديد", test::Teacher11});
    EXPECT_EQ(marksSheetTeacher(test::Maths, test::Section1), "أ. معلم جديد");
    db::Connection other;
    other.openFile(db.conn.path());
    other.Execute("UPDATE T1 SET d1 = ? WHERE d1 = ?", {"أ. معلم آخر", "أ. معلم جديد"});
    EXPECT_EQ(marksSheetTeacher(test::Maths, test::Section1), "أ. معلم آخر");
}

// Damaged schemes: one clear message, the layout left alone, the file too.
TEST_F(MarksSheetTest, DamagedSchemesAreReportedAndKept) {
    const QString file = db.home.file("Database/marks_data.mdb");
    QFile::remove(file);
    test::writeFile(file, "not the schemes");
    EXPECT_EQ(sheet(test::Maths, false, 1).result, MarksSheetResult::Failed);
    EXPECT_FALSE(layOutDistributionTable("1"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith("تعذر إعداد كشف الدرجات")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.startsWith("تعذرت قراءة ملف توزيع الدرجات " + isolated("marks_data.mdb")));
    EXPECT_EQ(test::readFile(file), "not the schemes");

    // No file that can be made or read (a folder stands in its place): the
    // same single message.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    shown.clear();
    EXPECT_FALSE(prepareDistributionTable("1", "show"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith("تعذرت قراءة ملف توزيع الدرجات " + isolated("marks_data.mdb")));
    EXPECT_EQ(report::layout(DistributionLayout).preview(), nullptr);
}

// Printing writes every page (no printer here: one PDF), read back.
TEST_F(MarksSheetTest, PrintedSheetReadsBack) {
    const QString pdf = printedPdf(1);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(shown.size(), 1); // where the PDF went
    // The PDF holds shaped glyphs: back to plain letters, direction marks off.
    QString text = pdfText(pdf, {"-layout"}).normalized(QString::NormalizationForm_KC);
    text.remove(QChar(0x202B)).remove(QChar(0x202C));
    for (const char* s : {"المجموع", "المشاركة", "اختبارات قصيرة", "50", "طالب ب", "ثانوية الملك عبدالعزيز"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

// The landscape sheet prints every serial and name: drawn after the cells
// that hold them, never cut by the portrait report width, and in ink on the
// printed page (read back with poppler).
TEST_F(MarksSheetTest, LandscapeSheetShowsSerialsAndNames) {
    ASSERT_EQ(sheet(test::Maths, false, 2).result, MarksSheetResult::Ready);
    const report::ReportDocument doc = marks().snapshot();
    report::RecordingPainter rec;
    report::paintDocument(doc, rec);
    const QVector<report::RecordedCall>& calls = rec.pages[0];
    QList<QRectF> cells; // serial and name cells of the rows, in twips
    for (int i = 0; i < calls.size(); ++i) {
        const report::RecordedCall& c = calls[i];
        if (c.kind != report::OpKind::Text || (c.text.element != "Text7" && c.text.element != "Text1")) continue;
        ASSERT_FALSE(c.text.text.isEmpty());
        cells << c.rect;
        for (int j = i + 1; j < calls.size(); ++j) {
            if (calls[j].kind == report::OpKind::Box) {
                EXPECT_FALSE(calls[j].rect.intersects(c.rect)) << c.text.text.toStdString() << " under a box";
            }
        }
        const report::TextFit fit = report::fitText(c.text);
        if (fit.clip.isValid()) {
            EXPECT_TRUE(fit.clip.left() <= c.rect.left() && fit.clip.right() >= c.rect.right())
                << c.text.text.toStdString() << " cut by " << fit.clip.left() << ".." << fit.clip.right();
        }
    }
    ASSERT_EQ(cells.size(), 6);

    const QString pdf = printedPdf(2);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = pdfText(pdf).normalized(QString::NormalizationForm_KC);
    for (const char* s : {"طالب أ", "طالب ب", "طالب ج"}) EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    const double dpi = 150;
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf,
                         db.home.file("page")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QImage page(db.home.file("page.png"));
    ASSERT_GT(page.width(), page.height()); // landscape
    const double k = dpi / 1440.0;
    for (const QRectF& cell : cells) {
        // Inside the cell, clear of its lines; of a name cell the right
        // half, where the name stands and no mark column reaches.
        QRectF inside = cell.adjusted(45, 45, -45, 0);
        if (inside.width() > 2000) inside.setLeft(inside.center().x());
        const QRect r = QRectF(inside.topLeft() * k, inside.size() * k).toAlignedRect();
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(page.pixel(x, y)) < 128) ++dark;
        EXPECT_GT(dark, 10) << dark << " dark pixels in the cell at " << cell.left() << "," << cell.top();
    }
}

// The grade legend prints its numbers with a decimal point whatever the
// locale: Arabic (Arabic-Indic digits and separator), Algerian Arabic and
// German (decimal comma) for Qt, a decimal comma for the C library; on the
// page and in the printed PDF.
TEST_F(MarksSheetTest, LegendKeepsItsDecimalPointUnderAnyLocale) {
    const QString expected = QStringLiteral("ممتاز: 45 - 50     |      جيد جدًا: 40 - 44.9     |      جيد : 32.5 - 39.9"
                                            "     |      مقبول: 25 - 32.4");
    for (const char* name : {"ar_SA", "ar_DZ", "de_DE"}) {
        SCOPED_TRACE(name);
        const test::ScopedNumberLocale locale(QString::fromLatin1(name));
        ASSERT_EQ(sheet(test::Maths, false, 2).result, MarksSheetResult::Ready);
        EXPECT_EQ(opsOf(marks().snapshot())["percent"].text, expected);
        if (QByteArray(name) != "ar_SA") continue;
        // Printed under the Arabic locale (no printer here: a PDF).
        const QString pdf = printedPdf(1);
        ASSERT_FALSE(pdf.isEmpty());
        const QString text = pdfText(pdf);
        for (const char* n : {"44.9", "32.5", "39.9", "32.4"}) EXPECT_TRUE(text.contains(QLatin1String(n))) << n;
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d,\\d|[\\x{0660}-\\x{0669}\\x{066B}]"))));
    }
}

// The distribution table of a kind: fixed header texts, the kind's titles
// under a blank upper row, eleven columns bound to D1..D11, the kind's
// courses in their stored order; a second kind replaces the first.
TEST_F(MarksSheetTest, DistributionTableOfAKind) {
    data::CurrentTeacherName = "أ. محمد علي";
    ASSERT_TRUE(prepareDistributionTable("3", "show"));
    report::ReportLayout& t = report::layout(DistributionLayout);
    ASSERT_NE(t.preview(), nullptr);
    EXPECT_EQ(t.Orientation(), report::LandscapeCode);
    EXPECT_EQ(t.Width(), report::LandscapeWindowWidth);
    const double w = 11414.0 / 11;
    for (int k = 1; k <= 20; ++k) {
        const QString n = QString::number(k);
        for (const QString& e : {"sh_up_" + n, "La_up_" + n, "sh_dwn_" + n, "La_dwn_" + n})
            EXPECT_EQ(t.control("Section2", e).Visible(), k <= 11) << e.toStdString();
        if (k > 11) continue;
        EXPECT_DOUBLE_EQ(t.control("Section2", "La_dwn_" + n).Left(), (k - 1) * w);
        EXPECT_DOUBLE_EQ(t.control("Section2", "sh_up_" + n).Width(), w);
        EXPECT_EQ(t.control("Section2", "La_up_" + n).Caption(), "");
        EXPECT_EQ(t.control("Section1", "Text" + n).DataField(), "D" + n);
        EXPECT_DOUBLE_EQ(t.control("Section1", "Text" + n).Left(), (k - 1) * w);
    }
    const report::ReportDocument doc = t.snapshot();
    const auto ops = opsOf(doc);
    EXPECT_EQ(ops["kl2"].text, "وزارة التعليم");
    EXPECT_EQ(ops["kl5"].text, "يعتمد البرامج على توزيع الدرجات");
    EXPECT_EQ(ops["class"].text, "حسب دليل التعليم الثانوي");
    EXPECT_EQ(ops["teacher"].text, "نظام المقررات الإصدار الأول");
    EXPECT_EQ(ops["subject"].text, "الصفحات 31-32");
    EXPECT_EQ(ops["La_dwn_1"].text, "المشاركة");
    EXPECT_EQ(ops["La_dwn_8"].text, "الاختبار النهائي");
    EXPECT_EQ(ops["La_dwn_11"].text, "-");
    EXPECT_EQ(ops["d_subject"].text, "الرياضيات");
    EXPECT_EQ(ops["Text5"].text, "-"); // maths has no oral test: stored "-"
    EXPECT_EQ(ops["Text8"].text, "50");
    EXPECT_FALSE(ops.contains("Label1"));
    const int kind3 = t.DataSource()->recordCount();
    EXPECT_EQ(kind3, 12); // maths, statistics and English, each in four forms
    EXPECT_EQ(data::CurrentTeacherName, "أ. محمد علي");

    ASSERT_TRUE(layOutDistributionTable("7"));
    EXPECT_EQ(t.DataSource()->valueAt(0, "subject").toString(), "القرآن الكريم ت");
    EXPECT_EQ(t.DataSource()->recordCount(), 17);
    EXPECT_EQ(opsOf(t.snapshot())["La_dwn_11"].text, "التلاوة النهائية");
    EXPECT_TRUE(shown.isEmpty());
}

// A kind without titles or without courses: one message, nothing changed.
TEST_F(MarksSheetTest, DistributionTableFailures) {
    ASSERT_TRUE(layOutDistributionTable("2"));
    report::ReportLayout& t = report::layout(DistributionLayout);
    const db::RowData* before = t.DataSource();
    addScheme("9", {"أ", "ب"}, QString(), {});
    struct Case {
        const char* kind;
        const char* message;
    } cases[] = {
        {"8", "لا توجد في ملف توزيع الدرجات عناوين للتصنيف رقم 8"},
        {"9", "لا توجد في ملف توزيع الدرجات مواد من التصنيف رقم 9"},
    };
    for (const Case& c : cases) {
        shown.clear();
        EXPECT_FALSE(prepareDistributionTable(c.kind, "show"));
        ASSERT_EQ(shown.size(), 1) << c.kind;
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(t.DataSource(), before);
        EXPECT_EQ(t.preview(), nullptr);
        EXPECT_EQ(t.control("Section2", "La_dwn_1").Caption(), "المشاركة");
    }
}

// Stored values of the two configurable layouts that the sheets rely on
// (the names code touches are in the layout contract test).
TEST(MarksLayouts, StoredValues) {
    auto sheet = report::LayoutLoader::loadStored(MarksSheetLayout);
    EXPECT_EQ(sheet->Width(), 12315);
    EXPECT_EQ(sheet->findElement("sh_up_14"), nullptr);
    EXPECT_EQ(sheet->control("Section1", "Text7").DataField(), "D1");
    EXPECT_EQ(sheet->control("Section1", "Text1").DataField(), "D0");
    EXPECT_EQ(sheet->control("Section1", "s1_sh_13").kind(), report::ElementKind::Box);
    EXPECT_FALSE(sheet->control("Section5", "percent").Visible());
    EXPECT_EQ(sheet->control("Section2", "La_up_11").Height(), 330);
    EXPECT_EQ(sheet->control("Section2", "sh_num").BackColor(), report::shadedColor());
    EXPECT_EQ(sheet->control("Section4", "Label1").Caption(), "الفترة   (       )");

    auto table = report::LayoutLoader::loadStored(DistributionLayout);
    EXPECT_FALSE(table->control("Section4", "Label1").Visible());
    EXPECT_EQ(table->control("Section2", "La_up_12").Caption(), "2");
    EXPECT_EQ(table->control("Section2", "sh_up_11").Top(), 115);
    EXPECT_EQ(table->control("Section1", "d_subject").DataField(), "subject");
    for (int i = 1; i <= DistributionColumns; ++i)
        EXPECT_EQ(table->control("Section1", QStringLiteral("Text%1").arg(i)).DataField(), i % 2 ? "D1" : "D2");
}

// Portrait and landscape period sheets, a semester-end sheet and a
// distribution table: pages of their orientation with the header (top tenth)
// and the table under it drawn; the class has three students, so the rest
// of the page stays empty (kept as pictures, the landscape one as a PDF too,
// with VELMORA_PICTURES).
TEST_F(MarksSheetTest, SheetsKeptForALook) {
    auto save = [&](report::ReportLayout& l, const QString& name) {
        const QImage page = report::renderPageImage(l.snapshot(), 0, 110);
        const bool landscape = l.Orientation() == report::LandscapeCode;
        EXPECT_EQ(page.width() > page.height(), landscape) << name.toStdString();
        test::checkPicture(page, name, {QRectF(0, 0, 1, 0.1), QRectF(0, 0.1, 1, 0.08)});
    };
    ASSERT_EQ(sheet(test::Maths, false, 2).result, MarksSheetResult::Ready);
    save(marks(), "marks-period-landscape");
    if (!velmora::test::picturesFolder().isEmpty())
        report::writePdf(marks().snapshot(), QDir(velmora::test::picturesFolder()).filePath("marks-period-landscape.pdf"));
    ASSERT_EQ(sheet(test::Maths, false, 1, "quran").result, MarksSheetResult::Ready);
    save(marks(), "marks-period-portrait-quran");
    ASSERT_EQ(sheet(test::Physics, true, 1).result, MarksSheetResult::Ready);
    save(marks(), "marks-semester-end");
    ASSERT_TRUE(layOutDistributionTable("2"));
    save(report::layout(DistributionLayout), "distribution-2");
}
