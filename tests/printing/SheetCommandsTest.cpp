// The sheet buttons' and Quran items' preparations: layout, caption, teacher,
// page set-up, the two relabellings and what puts them back.
#include "RosterFixture.h"
#include "support/Pictures.h"

#include "printing/ClassRoster.h"
#include "printing/ListReports.h"
#include "printing/SheetCommands.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/report/LayoutLoader.h"

#include "platform/report/Document.h"
#include "platform/report/Output.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::printing;

namespace {
// Keeps the first page of a prepared sheet for a look when VELMORA_PICTURES
// is set.
void keepForALook(const report::ReportLayout& l, const QString& name) {
    const QString dir = velmora::test::picturesFolder();
    if (dir.isEmpty()) return;
    report::renderPageImage(l.snapshot(), 0, 110).save(QDir(dir).filePath(name + ".png"));
}
} // namespace

namespace {
struct ButtonRow {
    const char* button;
    const char* layout;
    int orientation;
    double width;
    const char* teacherLabel;
    bool logo;
    bool wide;
};
} // namespace

TEST(SheetCommands, ElevenButtonsPrepareTheirLayout) {
    test::RosterDatabase db;
    data::schoolData().setField("kl2", "1446 - 1447");
    report::resetLayouts();
    auto logo = std::make_shared<const QImage>(QSize(4, 4), QImage::Format_RGB32);
    setMinLogo(logo);
    using namespace report;
    const ButtonRow rows[] = {
        {"cmdAw", "AbcentWeek", LandscapeCode, report::LandscapeWindowWidth, "Label2", true, false},
        {"Command3", "FollowUp", LandscapeCode, 0, "Label2", true, false},
        {"Command10", "SNamesLand", LandscapeCode, report::LandscapeWindowWidth, "Label1", true, false},
        {"Command13", "StudentsNames", 0, 0, "Label1", true, true},
        {"Command14", "Quran", LandscapeCode, report::LandscapeWindowWidth, "Label1", true, false},
        {"Command15", "Land30", LandscapeCode, report::LandscapeWindowWidth, "Label1", false, false},
        {"Command16", "Weeks", LandscapeCode, report::LandscapeWindowWidth, "Label1", false, false},
        {"Command17", "Weeks4", LandscapeCode, report::LandscapeWindowWidth, "Label1", false, false},
        {"Command17_2", "Weeks4", LandscapeCode, report::LandscapeWindowWidth, "Label1", false, false},
        {"Command18", "MyLangUnit", LandscapeCode, report::LandscapeWindowWidth, "Label1", false, false},
        {"PrintPhones", "Quran1", 0, 0, "Label1", false, false},
    };
    ASSERT_EQ(sheetButtonPlans().size(), std::size(rows));
    for (const ButtonRow& r : rows) {
        SCOPED_TRACE(r.button);
        const SheetButtonPlan* plan = sheetButtonPlan(r.button);
        ASSERT_NE(plan, nullptr);
        ReportLayout& l = layout(r.layout);
        const int storedOrientation = l.Orientation();
        const double storedWidth = l.Width();
        // Two classes in turn: each keeps its own teacher.
        for (const auto& [subject, teacher] :
             {std::pair{test::Maths, test::Teacher11}, std::pair{test::Chemistry, TeacherPlaceholder}}) {
            Header_Click(db.conn, test::Section1, subject);
            ReportLayout& prepared = prepareSheetButton(*plan, test::Section1, subject);
            EXPECT_EQ(&prepared, &l);
            EXPECT_EQ(l.control("Section4", "Class").Caption(),
                      test::Section1 + (r.wide ? "   [  " : " [ ") + subject + "  ]");
            EXPECT_EQ(l.control("Section4", r.teacherLabel).Caption(), teacher);
            EXPECT_EQ(l.control("Section4", "kl5").Caption(), "1446 - 1447");
            EXPECT_EQ(l.control("Section4", "image1").Picture() == logo, r.logo);
            EXPECT_EQ(l.DataSource(), &classRoster().rows());
            EXPECT_EQ(l.Orientation(), r.orientation ? r.orientation : storedOrientation);
            EXPECT_EQ(l.Width(), r.width > 0 ? r.width : storedWidth);
        }
    }
    EXPECT_EQ(ClassEntryParts()[1], test::Section1);
    EXPECT_EQ(ClassEntryParts()[2], test::Chemistry);
}

// The four criteria and the phone directory, and the stored headings back for
// the plain buttons and the list preparation.
TEST(SheetCommands, RelabellingsAndTheirRestoration) {
    test::RosterDatabase db;
    report::resetLayouts();
    Header_Click(db.conn, test::Section1, test::Maths);
    const auto weeks4Stored = report::LayoutLoader::loadStored("Weeks4");
    const auto quran1Stored = report::LayoutLoader::loadStored("Quran1");
    report::ReportLayout& weeks4 = report::layout("Weeks4");
    report::ReportLayout& quran1 = report::layout("Quran1");

    prepareSheetButton(*sheetButtonPlan("Command17_2"), test::Section1, test::Maths);
    const QStringList criteria = {"المشاركة", "الواجب", "إحضار الكتاب والسجل", "أخرى"};
    for (int i = 0; i < 4; ++i) {
        const report::Element& e = weeks4.control("Section2", QString("L%1").arg(i + 1));
        EXPECT_EQ(e.Caption(), criteria[i]);
        EXPECT_EQ(e.Alignment(), report::AlignCenterCode);
    }
    keepForALook(weeks4, "sheet-four-criteria");
    prepareSheetButton(*sheetButtonPlan("PrintPhones"), test::Section1, test::Maths);
    EXPECT_EQ(quran1.control("Section4", "Label18").Caption(), "دليل الهاتف");
    for (int i = 6; i <= 17; ++i) EXPECT_EQ(quran1.control("Section2", QString("Label%1").arg(i)).Caption(), "");
    EXPECT_EQ(quran1.control("Section2", "HeadSerial").Caption(), "م");
    EXPECT_EQ(quran1.control("Section2", "HeadName").Caption(), "الاسم");
    EXPECT_FALSE(quran1.control("Section1", "Text2").Visible());
    keepForALook(quran1, "sheet-phone-directory");
    // The four criteria were put back when the phone directory was prepared.
    EXPECT_EQ(weeks4.control("Section2", "L1").Caption(), weeks4Stored->control("Section2", "L1").Caption());

    // The plain Weeks4 button shows the week headings again.
    prepareSheetButton(*sheetButtonPlan("Command17_2"), test::Section1, test::Maths);
    prepareSheetButton(*sheetButtonPlan("Command17"), test::Section1, test::Maths);
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString("L%1").arg(i);
        EXPECT_EQ(weeks4.control("Section2", n).Caption(), weeks4Stored->control("Section2", n).Caption());
        EXPECT_EQ(weeks4.control("Section2", n).Alignment(), weeks4Stored->control("Section2", n).Alignment());
    }
    // And the list preparation puts the phone directory's headings back.
    prepareSheetButton(*sheetButtonPlan("PrintPhones"), test::Section1, test::Maths);
    Reports(test::Section1, test::Maths);
    EXPECT_EQ(quran1.control("Section4", "Label18").Caption(), quran1Stored->control("Section4", "Label18").Caption());
    EXPECT_EQ(quran1.control("Section2", "Label6").Caption(), quran1Stored->control("Section2", "Label6").Caption());
}

TEST(SheetCommands, QuranItems) {
    test::RosterDatabase db;
    data::schoolData().setField("kl2", "1446 - 1447");
    report::resetLayouts();
    auto logo = std::make_shared<const QImage>(QSize(4, 4), QImage::Format_RGB32);
    setMinLogo(logo);

    EXPECT_EQ(quranSheetTitle("س", "ص", "التقويم اليومي للحفظ"), "س [ ص  ] التقويم اليومي للحفظ");
    EXPECT_EQ(quranSheetTitle("س", "ص", "خلاصة الحفظ ثانوي"), "س [ ص  ] خلاصة الحفظ ");
    EXPECT_EQ(quranSheetTitle("س", "", "خلاصة الحفظ متوسط"), "س [   ] خلاصة الحفظ ");

    struct Row {
        int item;
        const char* layout;
        int orientation;
    };
    Header_Click(db.conn, test::Section1, test::Maths);
    for (const Row& r : {Row{6, "TahMemDayly", report::LandscapeCode}, Row{7, "TahEva", report::LandscapeCode},
                         Row{8, "YearCPU", report::PortraitCode}}) {
        SCOPED_TRACE(r.layout);
        const QString title = quranSheetTitle(test::Section1, test::Maths, "عنوان");
        report::ReportLayout& l = prepareQuranSheet(r.item, title);
        EXPECT_EQ(l.name(), r.layout);
        EXPECT_EQ(l.control("Section4", "Class").Caption(), title);
        EXPECT_EQ(l.control("Section4", "kl1").Caption(), KingdomLine);
        EXPECT_EQ(l.control("Section4", "kl5").Caption(), "1446 - 1447");
        EXPECT_EQ(l.control("Section4", "image1").Picture(), logo);
        EXPECT_EQ(l.DataSource(), &classRoster().rows());
        EXPECT_EQ(l.Orientation(), r.orientation);
        if (r.item != 8) { EXPECT_EQ(l.Width(), report::LandscapeWindowWidth); }
        keepForALook(l, QString("sheet-quran-item-%1").arg(r.item));
    }
    report::ReportLayout& year = report::layout("YearCPU");
    EXPECT_EQ(year.control("Section4", "Label1").Caption(), test::Teacher11);
    EXPECT_EQ(year.control("Section2", "Label17").Caption(), "شفهي");
    EXPECT_EQ(year.control("Section2", "Label18").Caption(), "10");
    EXPECT_EQ(year.control("Section2", "Label20").Caption(), "10");
    // The items 6 and 7 leave their teacher line as stored.
    EXPECT_EQ(report::layout("TahMemDayly").control("Section4", "Label1").Caption(), "المعلم");
    EXPECT_THROW(prepareQuranSheet(5, "x"), report::ReportError);

    restoreOralTestHeadings();
    EXPECT_EQ(year.control("Section2", "Label17").Caption(), "عملي");
    EXPECT_EQ(year.control("Section2", "Label18").Caption(), "15");
    EXPECT_EQ(year.control("Section2", "Label20").Caption(), "5");
}
