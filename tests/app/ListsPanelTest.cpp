// The lists panel's commands through the main window: what each item loads,
// prepares and shows, the export requests, the relabelled sheets, a class
// that cannot be loaded, and the marks-sheet prints over the selectors.
#include "MainFormSupport.h"

#include "data/LabelsWindow.h"
#include "data/RegisterWindow.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/ReportError.h"
#include "platform/ui/SelectorCombo.h"
#include "printing/ClassRoster.h"
#include "printing/ListsPanel.h"
#include "printing/MarksBatch.h"
#include "printing/ReportHeader.h"

#include <QCheckBox>

using namespace velmora;
using velmora::test::MainFormTest;

namespace {

const QString S1 = QStringLiteral("الشعبة 1/1 الأول المتوسط");
const QString K1 = QStringLiteral("الأول الثانوي - 1");
const QString Lughati = QStringLiteral("لغتي");
const QString Uloom = QStringLiteral("علوم");

struct Shown {
    QString name;
    int orientation;
    double width;
    int rows;
    QString title; // what its files are named after
};

struct FakeLabels : data::LabelsWindow {
    int shown = 0;
    void Show() override { ++shown; }
};
struct FakeRegister : data::RegisterWindow {
    int opened = 0;
    void openForMonthlyForm() override { ++opened; }
};

class ListsPanelTest : public MainFormTest {
protected:
    MainForm* start() {
        report::resetLayouts();
        completeSchoolData();
        addCourseRow(S1, Lughati);
        addCourseRow(S1, Lughati);
        addCourseRow(S1, Uloom);
        addTrackRow(K1);
        f = MainForm::instance();
        f->Sho3bah_1->setListIndex(0);
        f->Sho3bah_2->setListIndex(f->Sho3bah_2->findText(Lughati));
        f->listsPanel().setShowSink([this](report::ReportLayout& l) {
            shown.append({l.name(), l.Orientation(), l.Width(),
                           l.DataSource() ? l.DataSource()->recordCount() : -1, l.documentTitle()});
        });
        printing::MarksBatch& b = f->marksBatch();
        b.ask = [this](const QString& text, int) {
            questions << text;
            return goOn;
        };
        b.print = [this](report::ReportLayout& l) {
            printedPairs << l.control("Section4", "class").Caption() + "|" + l.control("Section4", "subject").Caption();
            if (duringPrint) duringPrint();
        };
        b.progress = [](const printing::SheetPair&, int, int) {};
        printing::setExportRunner([this](printing::ExportKind k) { exports << int(k); });
        data::setLabelsWindow(&labels);
        data::setRegisterWindow(&registerWindow);
        messages.clear();
        return f;
    }
    // Clicks item i from a known state: roster empty, slots marked, the
    // batch answer given.
    void click(int i) {
        printing::classRoster().clear();
        printing::ClassEntryParts() = {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
        data::BatchPrintConfirmed = true;
        data::PrintMenuChoice = 99;
        shown.clear();
        exports.clear();
        f->PrNames_Click(i);
    }
    double storedWidth(const QString& name) { return report::LayoutLoader::loadStored(name)->Width(); }

    MainForm* f = nullptr;
    QList<Shown> shown;
    QList<int> exports;
    QStringList questions, printedPairs;
    bool goOn = false;
    std::function<void()> duringPrint;
    FakeLabels labels;
    FakeRegister registerWindow;
};

} // namespace

// One row per item: the roster loaded, the list layouts prepared, the sheet
// shown (name, orientation, preview width, rows), the export run, the request
// variables and the batch confirmation after the click.
TEST_F(ListsPanelTest, EveryItemLoadsPreparesAndProducesItsSheet) {
    start();
    const double Wide = report::LandscapeWindowWidth, Stored = -1;
    struct Row {
        int item;
        bool roster;          // roster loaded and lists prepared
        QString layout;       // shown; empty: none
        int orientation;
        double width;         // Stored: the layout's stored width
        int exportKind;       // -1 none, 0 Excel, 1 Word
        bool confirmedAfter;  // BatchPrintConfirmed
    };
    const int P = report::PortraitCode, L = report::LandscapeCode;
    const Row rows[] = {
        {0, true, "aa_custum_report", P, Stored, -1, true},
        {1, true, "Quran", L, Wide, -1, false},
        {2, true, "StudentsNames", P, Stored, -1, false},
        {3, true, "Weeks4", L, Wide, -1, false},
        {4, true, "Weeks", L, Wide, -1, false},
        {5, true, "Land30", L, Wide, -1, false},
        {6, true, "", 0, 0, -1, true},  // answered Cancel: nothing printed
        {7, true, "", 0, 0, -1, true},
        {8, true, "Weeks4", L, Wide, -1, false},
        {9, true, "Quran1", P, Stored, -1, false},
        {10, true, "AbcentWeek", L, Wide, -1, false},
        {11, true, "FollowUp", L, Stored, -1, false},
        {12, true, "MyLangUnit", L, Wide, -1, false},
        {13, true, "Books", P, Stored, -1, false},
        {14, true, "General", P, Stored, -1, false},
        {15, false, "", 0, 0, -1, true},
        {16, true, "", 0, 0, 0, false},
        {17, true, "", 0, 0, 1, false},
        {18, true, "", 0, 0, 1, false},
        {19, true, "", 0, 0, -1, true},
        {20, true, "", 0, 0, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        click(r.item);
        EXPECT_EQ(printing::classRoster().rows().recordCount(), r.roster ? 2 : 0);
        EXPECT_EQ(printing::ClassEntryParts()[1], r.roster ? S1 : QStringLiteral("x"));
        EXPECT_EQ(data::PrintMenuChoice, r.item == 15 ? 99 : r.item);
        EXPECT_FALSE(data::ExportToExcel); // taken by the roster load
        EXPECT_FALSE(data::ExportToWord);
        EXPECT_EQ(exports, r.exportKind < 0 ? QList<int>() : QList<int>({r.exportKind}));
        EXPECT_EQ(data::BatchPrintConfirmed, r.confirmedAfter);
        if (r.layout.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].name, r.layout);
            EXPECT_EQ(shown[0].orientation, r.orientation);
            EXPECT_EQ(shown[0].width, r.width == Stored ? storedWidth(r.layout) : r.width);
            EXPECT_EQ(shown[0].rows, 2);
            // Named for people: the item's sheet, the section and the subject.
            if (r.item == 14) { EXPECT_EQ(shown[0].title, "كشف عام - " + S1 + " - " + Lughati); }
            if (r.item == 9) { EXPECT_EQ(shown[0].title, "دليل الهاتف - " + S1 + " - " + Lughati); }
            if (r.item == 0) { EXPECT_EQ(shown[0].title, printing::MarksSheetTitle + " - " + S1 + " - " + Lughati); }
        }
    }
    EXPECT_EQ(questions.size(), 3); // items 6, 7 and 19 asked and were cancelled
    EXPECT_TRUE(printedPairs.isEmpty());
    EXPECT_EQ(labels.shown, 1);
    EXPECT_EQ(registerWindow.opened, 1);
    EXPECT_TRUE(messages.isEmpty());

    // Item 0 takes landscape from "طباعة عرضية".
    f->h_print->setChecked(true);
    click(0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].orientation, L);
    EXPECT_EQ(shown[0].width, Wide);
}

// The participation sheet and the phone directory relabel their layouts;
// the next list preparation puts the stored headings back.
TEST_F(ListsPanelTest, RelabelledSheetsAndTheStoredCaptionsAfter) {
    start();
    const auto weeks4 = report::LayoutLoader::loadStored("Weeks4");
    const auto quran1 = report::LayoutLoader::loadStored("Quran1");
    report::ReportLayout& live4 = report::layout("Weeks4");
    report::ReportLayout& liveQ = report::layout("Quran1");

    click(8);
    for (int i = 1; i <= 4; ++i) {
        const report::Element& e = live4.control("Section2", QStringLiteral("L%1").arg(i));
        EXPECT_EQ(e.Caption(), printing::ParticipationHeadings[i - 1]);
        EXPECT_EQ(e.Alignment(), report::AlignCenterCode);
    }
    click(3);
    ASSERT_EQ(shown.size(), 1);
    for (int i = 1; i <= 4; ++i) {
        const QString n = QStringLiteral("L%1").arg(i);
        EXPECT_EQ(live4.control("Section2", n).Caption(), weeks4->control("Section2", n).Caption());
        EXPECT_EQ(live4.control("Section2", n).Alignment(), weeks4->control("Section2", n).Alignment());
    }

    click(9);
    EXPECT_EQ(liveQ.control("Section4", "Label18").Caption(), printing::PhoneDirectoryTitle);
    for (int i = 6; i <= 17; ++i) EXPECT_TRUE(liveQ.control("Section2", QStringLiteral("Label%1").arg(i)).Caption().isEmpty());
    // The D2 column stays hidden: a course roster's D2 is the student flag.
    EXPECT_FALSE(liveQ.control("Section1", "Text2").Visible());
    click(14);
    EXPECT_EQ(shown[0].name, QStringLiteral("General"));
    EXPECT_EQ(liveQ.control("Section4", "Label18").Caption(), quran1->control("Section4", "Label18").Caption());
    EXPECT_EQ(liveQ.control("Section2", "Label6").Caption(), quran1->control("Section2", "Label6").Caption());
}

// A class that cannot be loaded gives one message and no sheet, never the
// previous class's rows under this caption.
TEST_F(ListsPanelTest, FailedRosterLoadShowsOneMessageAndNoSheet) {
    start();
    click(2);
    ASSERT_EQ(shown.size(), 1);

    f->Sho3bah_1->setListIndex(-1); // nothing chosen
    click(2);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].title, QStringLiteral("تنبيه"));
    EXPECT_TRUE(messages[0].text.startsWith(printing::ListsPanel::failureText(QString())));
    EXPECT_EQ(data::BatchPrintConfirmed, true);

    // A damaged database: the roster statement fails.
    f->Sho3bah_1->setListIndex(0);
    {
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute("DROP TABLE T1");
    }
    messages.clear();
    for (int item : {0, 14}) {
        click(item);
        EXPECT_TRUE(shown.isEmpty());
    }
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(printing::classRoster().rows().recordCount(), 0);
}

// The whole-school print through the main window: the pairs taken when it
// starts, the main window disabled while it prints, selectors changed while
// a sheet prints leave the batch alone, and end on the last pair printed.
TEST_F(ListsPanelTest, SchoolPrintWorksOnItsSnapshotWithTheWindowDisabled) {
    start();
    goOn = true;
    QList<bool> enabledWhilePrinting;
    duringPrint = [&] {
        enabledWhilePrinting << f->isEnabled();
        if (enabledWhilePrinting.size() == 1) f->Sho3bah_1->setListIndex(f->Sho3bah_1->findText(K1));
    };
    click(19);
    EXPECT_EQ(questions, QStringList({printing::schoolSheetsQuestion()}));
    // Both subjects of the course section (a scheme exists for each), none for the track class.
    EXPECT_EQ(printedPairs, QStringList({S1 + "|" + Uloom, S1 + "|" + Lughati}));
    EXPECT_EQ(enabledWhilePrinting, QList<bool>({false, false}));
    EXPECT_TRUE(f->isEnabled());
    // One closing message: the track class left out, and why.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(K1)) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("صفوف المسارات")));
    // The selectors show the last pair printed.
    EXPECT_EQ(f->Sho3bah_1->listText(), S1);
    EXPECT_EQ(f->Sho3bah_2->listText(), Lughati);
}

// The panel alone: the marks-sheet caption, and a list layout that cannot be
// prepared at all gives one message and no sheet.
TEST(ListsPanelAlone, MarksCaptionAndMissingLayout) {
    QList<ui::ShownMessage> messages;
    ui::setMessageAnswerer([&](const ui::ShownMessage& m) {
        messages << m;
        return ui::Answer::Ok;
    });
    QString caption;
    int orientation = 0, shownCount = 0;
    bool landscape = false, missing = false;
    printing::ListsPanel::Hooks h;
    h.landscapeTicked = [&] { return landscape; };
    h.pressHeader = [] {};
    h.pressReports = [&] {
        if (missing) throw report::ReportError(report::ReportErrorKind::BadLayout, QStringLiteral("لا يوجد تقرير Books"));
        printing::ClassEntryParts() = {QStringLiteral(" "), QStringLiteral("الشعبة 2"), QStringLiteral("")};
    };
    h.layOutMarksSheet = [&](int, const QString& c, int o) -> report::ReportLayout* {
        caption = c;
        orientation = o;
        return nullptr; // no scheme: the sheet said so, nothing shown
    };
    printing::ListsPanel panel(h);
    panel.setShowSink([&](report::ReportLayout&) { ++shownCount; });
    panel.click(0);
    // A track class or no subject: nothing between the brackets but spaces.
    EXPECT_EQ(caption, QStringLiteral("الشعبة 2 [   ] "));
    EXPECT_EQ(orientation, report::PortraitCode);
    landscape = true;
    panel.click(0);
    EXPECT_EQ(orientation, report::LandscapeCode);
    EXPECT_EQ(shownCount, 0);

    missing = true;
    panel.click(13);
    EXPECT_EQ(shownCount, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("لا يوجد تقرير Books")));
}
