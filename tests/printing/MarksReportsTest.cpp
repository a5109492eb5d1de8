// The marks preparation of the ten marks layouts and the class caption of
// the marks-sheet buttons.
#include "RosterFixture.h"
#include "support/Pictures.h"

#include "printing/ClassRoster.h"
#include "printing/MarksReports.h"
#include "printing/ReportHeader.h"
#include "printing/SheetCommands.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/ReportError.h"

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

struct MarksRow {
    const char* layout;
    int item;
    const char* bracket;
    int orientation; // 0: as stored
    double width;    // 0: as stored
};
} // namespace

TEST(MarksReports, TenLayoutsPreparedForTheClass) {
    test::RosterDatabase db;
    data::schoolData().setField("kl1", "الفصل الأول");
    data::schoolData().setField("kl2", "1446 - 1447");
    data::schoolData().setField("kl4", "مدرسة الاختبار");
    report::resetLayouts();
    auto logo = std::make_shared<const QImage>(QSize(4, 4), QImage::Format_RGB32);
    setMinLogo(logo);
    using namespace report;
    const MarksRow rows[] = {
        {"Marks", 0, " [ ", PortraitCode, 0},       {"HandExam", 1, " [ ", PortraitCode, 0},
        {"CPU", 2, "   [  ", LandscapeCode, report::LandscapeWindowWidth}, {"Lang4", 3, " [ ", LandscapeCode, report::LandscapeWindowWidth},
        {"Art", 8, " [ ", PortraitCode, 0},         {"Sport", 7, " [ ", PortraitCode, 0},
        {"Final", 9, " [ ", PortraitCode, 0},       {"MarksPeriod", 10, " [ ", PortraitCode, 0},
        {"YearCPU", 11, " [ ", 0, 0},               {"YearSport", 12, " [ ", 0, 0},
    };
    ASSERT_EQ(marksLayoutPlans().size(), std::size(rows));
    // A Quran item relabelled YearCPU's headings before.
    prepareQuranSheet(8, "عنوان");
    // YearCPU and YearSport keep the orientation another preparer set.
    layout("YearCPU").setOrientation(LandscapeCode);
    layout("YearSport").setOrientation(LandscapeCode);
    std::map<QString, double> storedWidth;
    for (const MarksRow& r : rows) storedWidth[r.layout] = layout(r.layout).Width();

    Header_Click(db.conn, test::Section1, test::Maths);
    ClassEntryParts()[0] = " ";
    ReportsMarks(test::Section1, test::Maths);
    EXPECT_EQ(ClassEntryParts()[0], "");
    EXPECT_EQ(ClassEntryParts()[1], test::Section1);
    EXPECT_EQ(ClassEntryParts()[2], test::Maths);
    for (const MarksRow& r : rows) {
        SCOPED_TRACE(r.layout);
        ReportLayout& l = layout(r.layout);
        EXPECT_EQ(marksMenuLayout(r.item), r.layout);
        EXPECT_EQ(l.control("Section4", "Class").Caption(), test::Section1 + r.bracket + test::Maths + "  ]");
        EXPECT_EQ(l.control("Section4", "Label1").Caption(), test::Teacher11);
        EXPECT_EQ(l.control("Section4", "kl5").Caption(), "1446 - 1447");
        EXPECT_EQ(l.control("Section4", "kl4").Caption(), "مدرسة الاختبار");
        EXPECT_TRUE(l.control("Section4", "image1").Picture() == logo);
        EXPECT_EQ(l.DataSource(), &classRoster().rows());
        EXPECT_EQ(l.Orientation(), r.orientation ? r.orientation : int(LandscapeCode));
        EXPECT_EQ(l.Width(), r.width > 0 ? r.width : storedWidth[r.layout]);
    }
    for (int item : {4, 5, 6}) EXPECT_EQ(marksMenuLayout(item), "");
    // The oral-test headings are back to the stored ones.
    const auto stored = LayoutLoader::loadStored("YearCPU");
    for (const char* n : {"Label17", "Label18", "Label20"})
        EXPECT_EQ(layout("YearCPU").control("Section2", n).Caption(), stored->control("Section2", n).Caption());
    EXPECT_EQ(classRoster().rows().recordCount(), 3);
    keepForALook(layout("CPU"), "marks-cpu");
    keepForALook(layout("YearCPU"), "marks-yearcpu");

    // A track class: nothing between the brackets.
    ReportsMarks(test::Track1, "");
    EXPECT_EQ(layout("Marks").control("Section4", "Class").Caption(), test::Track1 + " [   ]");
}

// The marks-sheet buttons' caption for each form of class entry, with and
// without the track in front.
TEST(MarksReports, ButtonCaptionByEntryForm) {
    test::RosterDatabase db;
    report::resetLayouts();
    struct Row {
        const char* entry;
        const char* plain;   // caption without Check1, or nullptr: refused
        const char* ticked;  // with Check1
    };
    const Row rows[] = {
        {"A-B-C", "B   [  C  ]", "A-B   [  C  ]"},
        {"-B-C", "B   [  C  ]", "-B   [  C  ]"},
        {"A-B-C-D", "B   [  C  ]", "A-B   [  C  ]"},
        {"A-B", nullptr, nullptr},
        {"A", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const MarksButtonPlan& plan : marksButtonPlans()) {
        for (const Row& r : rows) {
            for (bool ticked : {false, true}) {
                SCOPED_TRACE(plan.button.toStdString() + " " + r.entry + (ticked ? " ticked" : ""));
                const char* want = ticked ? r.ticked : r.plain;
                if (!want) {
                    EXPECT_FALSE(marksButtonSlots(r.entry, ticked).has_value());
                    EXPECT_THROW(prepareMarksButton(plan, r.entry, ticked), RosterError);
                    continue;
                }
                report::ReportLayout& l = prepareMarksButton(plan, r.entry, ticked);
                if (ticked && QString(r.entry) == "A-B-C") keepForALook(l, "marks-button-" + plan.button);
                EXPECT_EQ(l.name(), plan.layout);
                EXPECT_EQ(l.control("Section4", "Class").Caption(), QString::fromUtf8(want));
                EXPECT_EQ(ClassEntryParts()[0], QString(r.entry).split('-')[0]);
                if (plan.landscape) {
                    EXPECT_EQ(l.Orientation(), report::LandscapeCode);
                    EXPECT_EQ(l.Width(), report::LandscapeWindowWidth);
                }
            }
        }
    }
}
