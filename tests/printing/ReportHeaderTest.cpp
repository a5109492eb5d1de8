// Preparing a layout for a class: the header step, captions, output.
#include "RosterFixture.h"
#include "support/FakePrintSystem.h"
#include "support/Pictures.h"
#include "support/PreviewShows.h"

#include "printing/ClassRoster.h"
#include "printing/ListReports.h"
#include "printing/ReportHeader.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/BidiText.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Output.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QPrinterInfo>
#include <QAction>
#include <QPrinter>
#include <QScreen>

using namespace velmora;
using namespace velmora::printing;
using report::ReportError;
using report::ReportErrorKind;

namespace {

void setSchool() {
    data::SchoolData& s = data::schoolData();
    s.setField("kl1", "الفصل الدراسي الأول");
    s.setField("kl2", "1446 - 1447");
    s.setField("kl3", "الإدارة العامة للتعليم بمنطقة الرياض");
    s.setField("kl4", "ثانوية الملك عبدالعزيز");
}

} // namespace

TEST(ReportHeader, FillsTheHeaderBlock) {
    setSchool();
    auto layout = report::LayoutLoader::loadStored("StudentsNames");
    FillReportHeader(*layout, yearLine(), "الشعبة 1  رياضيات 1-1  ", "Label1", "أ. محمد علي", "image1");
    const report::Section& h = layout->Sections("Section4");
    EXPECT_EQ(h.Controls("kl1").Caption(), "المملكة العربية السعودية");
    EXPECT_EQ(h.Controls("kl2").Caption(), "وزارة التعليم");
    EXPECT_EQ(h.Controls("kl3").Caption(), "الإدارة العامة للتعليم بمنطقة الرياض");
    EXPECT_EQ(h.Controls("kl4").Caption(), "ثانوية الملك عبدالعزيز");
    EXPECT_EQ(h.Controls("kl5").Caption(), "1446 - 1447");
    EXPECT_EQ(h.Controls("class").Caption(), "الشعبة 1  رياضيات 1-1  ");
    EXPECT_EQ(h.Controls("Label1").Caption(), "أ. محمد علي");
    // The logo by reference: a new picture handed in later shows everywhere.
    EXPECT_EQ(h.Controls("Image1").Picture(), minLogo());
    EXPECT_EQ(minLogo()->size(), QSize(100, 64));

    // And that is what prints.
    report::RecordingPainter rec;
    report::paintDocument(layout->snapshot(), rec);
    for (const char* e : {"kl2", "kl3", "kl4", "kl5", "class", "Label1"})
        ASSERT_NE(rec.textOf(e), nullptr) << e;
    EXPECT_EQ(rec.textOf("kl2")->text, "وزارة التعليم");
    EXPECT_EQ(rec.textOf("Label1")->text, "أ. محمد علي");
    EXPECT_EQ(rec.textOf("Label2"), nullptr); // hidden
    int logos = 0;
    for (const report::RecordedCall& c : rec.pages[0]) logos += c.kind == report::OpKind::Image ? 1 : 0;
    EXPECT_EQ(logos, 1);

    // Empty school fields give empty lines; no teacher label and no logo when
    // none is named.
    data::schoolData().setField("kl4", "");
    auto books = report::LayoutLoader::loadStored("Books");
    FillReportHeader(*books, yearLine(), "x", QString(), QString(), QString());
    EXPECT_EQ(books->control("Section4", "kl4").Caption(), "");
    EXPECT_EQ(books->control("Section4", "Label1").Caption(), "المعلم:");

    // School-information fields still at their design texts print as such.
    data::schoolData().resetToDefaults();
    FillReportHeader(*books, yearLine(), "x", "Label1", "");
    EXPECT_EQ(books->control("Section4", "kl3").Caption(), "الإدارة غير محددة");
    EXPECT_EQ(books->control("Section4", "kl4").Caption(), "القسم غير محدد");
    EXPECT_EQ(books->control("Section4", "kl5").Caption(), "العام الدراسي هنا");
    EXPECT_EQ(books->control("Section4", "Label1").Caption(), "");
}

// A sheet's files are named after the class its header names, worked out
// when the header is filled; the title a command gave stays.
TEST(ReportHeader, FilesNamedAfterTheHeadersClass) {
    struct Case {
        const char* caption;
        const char* title; // given before the header step; null: none
        const char* named;
    } cases[] = {
        {"الشعبة 2 [ الأحياء 2-1  ]", "استلام الكتب", "استلام الكتب - الشعبة 2 - الأحياء 2-1"},
        {"الشعبة 3  الفيزياء  ", "متابعة موزع", "متابعة موزع - الشعبة 3 الفيزياء"},
        {" [ الأول الثانوي مسار 1-أ  ] ", "كشف عام", "كشف عام - الأول الثانوي مسار 1-أ"},
        // A heading left waiting for its value names no class.
        {"الصف:", "إشعار", "إشعار"},
        // No title given: a "كشف".
        {"الشعبة 5 [ رياضيات 1-1  ]", nullptr, "كشف - الشعبة 5 - رياضيات 1-1"},
    };
    for (const Case& c : cases) {
        auto layout = report::LayoutLoader::loadStored("Books");
        if (c.title) layout->setDocumentTitle(QString::fromUtf8(c.title), "a class of an earlier command");
        FillReportHeader(*layout, yearLine(), QString::fromUtf8(c.caption), "Label1", "");
        EXPECT_EQ(layout->documentTitle(), QString::fromUtf8(c.named)) << c.caption;
        EXPECT_EQ(layout->snapshot().title, QString::fromUtf8(c.named)) << c.caption;
    }
}

TEST(ReportHeader, MissingNamesGiveTheTypedError) {
    auto books = report::LayoutLoader::loadStored("Books");
    try {
        FillReportHeader(*books, "", "", "Label2", "أ. محمد علي");
        ADD_FAILURE() << "Books has no Label2";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportErrorKind::MissingElement);
    }
    EXPECT_THROW(FillReportHeader(*books, "", "", "Label1", "", "logo"), ReportError);
}

TEST(ReportHeader, YearLinesCaptionsAndClassEntries) {
    setSchool();
    EXPECT_EQ(yearLine(YearLine::SchoolYear), "1446 - 1447");
    EXPECT_EQ(yearLine(YearLine::YearSpaceSemester), "1446 - 1447 الفصل الدراسي الأول");
    EXPECT_EQ(yearLine(YearLine::YearDashSemester), "1446 - 1447 - الفصل الدراسي الأول");

    ClassEntryParts() = {"ص0", "ص1", "ص2"};
    const std::pair<CaptionFormat, QString> captions[] = {
        {CaptionFormat::List, "ص1  ص2 ص0"},         {CaptionFormat::FollowUp, "ص1 ص2"},
        {CaptionFormat::Bracket, "ص1 [ ص2  ]"},     {CaptionFormat::WideBracket, "ص1   [  ص2  ]"},
        {CaptionFormat::YearCpu, "ص0 ص1 [ ص2  ]"}, {CaptionFormat::SheetTitle, "ص1 [ ص2  ] "},
    };
    for (const auto& [format, text] : captions) EXPECT_EQ(classCaption(format), text);

    const std::pair<QString, QStringList> entries[] = {
        {"أ-ب-ج", {"أ", "ب", "ج"}},
        {"أ--ب", {"أ", "", "ب"}},
        {"بدون", {"بدون"}},
        {"-أ- ", {"", "أ", " "}},
    };
    for (const auto& [text, pieces] : entries) EXPECT_EQ(splitClassEntry(text), pieces) << text.toStdString();

    EXPECT_EQ(outputFromChoice("show"), Output::Preview);
    EXPECT_EQ(outputFromChoice("Show"), Output::Print);
    EXPECT_EQ(outputFromChoice("print"), Output::Print);
}

// Pressing Header and previewing StudentsNames: the class list under the
// school header, in a preview window of the layout's width.
TEST(ReportHeader, StudentsNamesOfTheChosenClass) {
    test::RosterDatabase db;
    setSchool();
    report::resetLayouts();
    Header_Click(db.conn, test::Section1, test::Maths);
    report::ReportLayout& layout = prepareStudentsNames(test::Section1, test::Maths);
    EXPECT_EQ(layout.DataSource(), &classRoster().rows());
    EXPECT_EQ(layout.control("Section4", "Class").Caption(), test::Section1 + "  " + test::Maths + "  ");
    produce(layout, Output::Preview);
    ASSERT_NE(layout.preview(), nullptr);
    EXPECT_TRUE(layout.preview()->isVisible());
    // Captioned with the sheet's name (the window system adds the program's).
    EXPECT_EQ(layout.preview()->windowTitle(), layout.preview()->document().title);
    EXPECT_TRUE(layout.preview()->windowTitle().startsWith(QStringLiteral("كشف")));
    // The layout's width as far as the screen allows, inside its available area.
    const QRect area = layout.preview()->screen()->availableGeometry();
    EXPECT_EQ(layout.preview()->width(), std::min(12315 / 15, area.width() - 16));
    EXPECT_TRUE(area.contains(layout.preview()->geometry()));

    report::RecordingPainter rec;
    report::paintDocument(layout.preview()->document(), rec);
    QStringList names;
    for (const report::TextRun& t : rec.texts())
        if (t.element == "NameField") names << t.text;
    EXPECT_EQ(names, QStringList({"طالب أ", "طالب ب", "طالب ج"}));
    EXPECT_EQ(rec.textOf("Label1")->text, test::Teacher11);

    // The preview keeps its snapshot while the roster changes.
    Header_Click(db.conn, test::Track1, QString());
    rec = {};
    report::paintDocument(layout.preview()->document(), rec);
    EXPECT_EQ(rec.textOf("Label1")->text, test::Teacher11);
    test::checkWindow(layout.preview(), "StudentsNames-preview", test::previewShows(layout.preview()));
}

// With no printer installed, printing writes a PDF into Documents and says so.
TEST(ReportHeader, PrintWithoutPrinterWritesPdf) {
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    test::ScopedHome home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
    QList<ui::ShownMessage> shown;
    ui::setMessageAnswerer([&](const ui::ShownMessage& m) {
        shown << m;
        return ui::Answer::Ok;
    });
    auto layout = report::LayoutLoader::loadStored("StudentsNames");
    const report::PrintOutcome out = layout->PrintReport();

    EXPECT_FALSE(out.printed);
    EXPECT_TRUE(out.pdfPath.startsWith(home.file("Documents/")));
    EXPECT_TRUE(test::readFile(out.pdfPath).startsWith("%PDF"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "تنبيه");
    EXPECT_TRUE(shown[0].text.contains(velmora::isolatedPath(QDir::toNativeSeparators(out.pdfPath))));
}

// When the fallback PDF cannot be written either, PrintReport gives the typed
// error to its caller, and the preview's print button tells the user instead
// of failing silently; the preview stays open.
TEST(ReportHeader, PrintThatCannotBeWrittenIsReported) {
    report::setPrintSystem(std::make_shared<test::FakePrintSystem>());
    test::ScopedHome home;
    test::writeFile(home.file("plain-file"), "x"); // a Documents folder below a file cannot exist
    qputenv("HOME", home.file("plain-file/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
    QList<ui::ShownMessage> shown;
    ui::setMessageAnswerer([&](const ui::ShownMessage& m) {
        shown << m;
        return ui::Answer::Ok;
    });

    report::resetLayouts();
    report::ReportLayout& layout = report::layout("StudentsNames");
    try {
        layout.PrintReport();
        ADD_FAILURE() << "a PDF was written below a file";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.kind(), ReportErrorKind::Output);
    }
    EXPECT_TRUE(shown.isEmpty());
    layout.Show();
    // In the print dialog the user chooses a PDF file that cannot be written.
    report::PreviewWindow::setPrintDialogRunner([&](report::PrintChoice& choice, int, const QString&, QWidget*) {
        choice.file = home.file("plain-file/out.pdf");
        return true;
    });
    auto* button = layout.preview()->findChild<QAction*>("PrintAction");
    ASSERT_NE(button, nullptr);
    button->trigger();

    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "تنبيه");
    EXPECT_TRUE(shown[0].text.startsWith("تعذرت طباعة التقرير:"));
    EXPECT_TRUE(layout.preview()->isVisible());
}
