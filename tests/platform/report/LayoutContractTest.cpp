// The contract of every stored layout with the code that prepares it: its
// report width, orientation and section heights, and every element name code
// reaches in it. Each stored layout has exactly one row here; a new layout
// adds its row (copy one below), and a layout edit that moves a section or
// drops a name code uses fails here instead of at print time.
#include "platform/report/Document.h"
#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>

using namespace velmora::report;

namespace {

struct LayoutContract {
    const char* name;
    double reportWidth;
    int orientation; // PortraitCode or LandscapeCode, as stored
    // Heights of Section1 (detail), Section2 (page header), Section3 (page
    // footer), Section4 (report header), Section5 (report footer).
    double heights[5];
    // "Section.Element" for every name code touches (found without regard to case).
    QStringList touched;
};

// What the header step (FillReportHeader) writes in every list sheet.
const QStringList header = {"Section4.kl1", "Section4.kl2", "Section4.kl3", "Section4.kl4",
                            "Section4.kl5", "Section4.Class", "Section4.Image1"};

const QStringList listFields = {"Section1.SerialField", "Section1.NameField"};

// The header block of the two configurable marks layouts: the teacher in
// `teacher`, the course in `subject`, the logo in `logo`.
const QStringList configurableHeader = {"Section4.kl1",   "Section4.kl2",     "Section4.kl3",
                                        "Section4.kl4",   "Section4.kl5",     "Section4.Class",
                                        "Section4.logo",  "Section4.teacher", "Section4.subject"};

// Section2 column groups 1 to count: upper cell and title, lower cell and
// its caption.
QStringList columnGroups(int count) {
    QStringList out;
    for (int k = 1; k <= count; ++k)
        for (const char* prefix : {"sh_up_", "La_up_", "sh_dwn_", "La_dwn_"})
            out << QStringLiteral("Section2.%1%2").arg(QLatin1String(prefix)).arg(k);
    return out;
}

QStringList numbered(const QString& prefix, int count) {
    QStringList out;
    for (int k = 1; k <= count; ++k) out << prefix + QString::number(k);
    return out;
}

// What the register's summaries write in every one of their sheets.
const QStringList registerHeader = {"Section4.kl1",    "Section4.kl2",   "Section4.kl3",
                                    "Section4.kl4",    "Section4.kl5",   "Section4.Class",
                                    "Section4.Image1", "Section5.Label9", "Section5.Headmaster"};

QStringList repeated(const char* pattern, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QString::fromLatin1(pattern).arg(i);
    return out;
}

const LayoutContract contracts[] = {
    // name, reportWidth, orientation, {Section1..Section5 heights}, names code touches
    {"StudentsNames", 11280, PortraitCode, {345, 345, 6, 1470, 0},
     header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Quran1", 11280, PortraitCode, {250, 680, 6, 1995, 39},
     header + listFields + QStringList{"Section4.Label1", "Section4.Label2", "Section4.Label18", "Section1.Text2", "Section2.Label6", "Section2.Label11", "Section2.Label12", "Section2.Label17"}},
    {"Books", 11280, PortraitCode, {320, 345, 0, 1470, 615},
     header + listFields + QStringList{"Section4.Label1", "Section1.RecordField"}},
    {"General", 11280, PortraitCode, {320, 361, 0, 1470, 615},
     header + listFields + QStringList{"Section4.Label1", "Section1.RecordField"}},
    // The configurable marks sheet: thirteen column groups (grade, total and
    // up to eleven components) and a detail cell under each.
    {"aa_custum_report", 11280, PortraitCode, {256, 885, 0, 1455, 345},
     configurableHeader + columnGroups(13) + numbered("Section1.s1_sh_", 13) +
         QStringList{"Section4.Shape2", "Section2.sh_name", "Section2.La_name", "Section2.sh_num", "Section2.La_num",
                     "Section1.Shape16", "Section1.Text7", "Section1.Shape23", "Section1.Text1", "Section5.percent"}},
    // The marks-distribution table: twenty heading groups, eleven mark fields.
    {"aa_custum_report_h", 15660, LandscapeCode, {352, 713, 0, 1455, 0},
     configurableHeader + columnGroups(20) + numbered("Section1.Text", 11) + QStringList{"Section1.d_subject"}},
    // The landscape list sheets the list preparation fills (Label1/Label2: the teacher).
    {"AbcentWeek", 15645, LandscapeCode, {255, 705, 0, 1420, 555},
     header + listFields + QStringList{"Section4.Label2", "Section5.SignLabel"}},
    {"Weeks", 15600, LandscapeCode, {342, 723, 0, 1410, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Weeks4", 15600, LandscapeCode, {255, 735, 0, 1635, 0},
     header + listFields + QStringList{"Section4.Label1", "Section4.Label2", "Section2.L1", "Section2.L2", "Section2.L3", "Section2.L4"}},
    {"Land30", 15660, LandscapeCode, {250, 336, 0, 1440, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"FollowUp", 15660, LandscapeCode, {255, 1020, 5, 1440, 40}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Quran", 15555, LandscapeCode, {258, 690, 0, 1420, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"SNamesLand", 15576, LandscapeCode, {336, 1017, 0, 1455, 2}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"MyLangUnit", 15576, LandscapeCode, {252, 1008, 0, 1405, 2}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    // The Quran-memorisation, term-marks and three-period marks sheets: the
    // header step writes the teacher into Label1; YearCPU's Label17, Label18
    // and Label20 are relabelled for the readings sheet.
    {"TahMemDayly", 15645, LandscapeCode, {285, 1560, 0, 1425, 0},
     header + listFields + QStringList{"Section4.Label1", "Section4.Label2", "Section2.Image11"}},
    {"TahEva", 15600, LandscapeCode, {336, 990, 0, 1455, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Marks", 11280, PortraitCode, {345, 375, 0, 1470, 996}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"HandExam", 11280, PortraitCode, {345, 1365, 6, 1470, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"MarksPeriod", 11280, PortraitCode, {255, 960, 6, 1470, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Final", 11250, PortraitCode, {255, 345, 6, 1470, 954}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Sport", 11280, PortraitCode, {271, 680, 6, 1500, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Art", 11280, PortraitCode, {340, 680, 0, 1455, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"CPU", 15600, LandscapeCode, {260, 765, 0, 1414, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Lang4", 15615, LandscapeCode, {255, 795, 0, 1414, 0}, header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"YearCPU", 11280, PortraitCode, {320, 750, 0, 1470, 615},
     header + listFields + QStringList{"Section4.Label1", "Section2.Label17", "Section2.Label18", "Section2.Label19", "Section2.Label20"}},
    {"YearSport", 11280, PortraitCode, {341, 724, 0, 1470, 615}, header + listFields + QStringList{"Section4.Label1"}},
    // The register's summaries: the list and the notice share Abcentees
    // (the list shows its List* heads and fields in place of the notice's);
    // the monthly grid sets the captions and colours of its 22 day columns.
    {"Abcentees", 11325, PortraitCode, {383, 375, 0, 2370, 3693},
     registerHeader + QStringList{"Section4.Label1", "Section4.Label2", "Section4.Label4", "Section4.StudentName",
                                  "Section2.Label5", "Section2.Label7", "Section1.DateBox", "Section1.NoteBox",
                                  "Section1.Text2", "Section1.Label6", "Section1.Text3", "Section1.Label12",
                                  "Section1.Text4", "Section1.Label13", "Section1.Text5", "Section1.ListNameBox",
                                  "Section1.ListNoteBox", "Section1.ListName", "Section1.ListDate", "Section1.ListDay",
                                  "Section1.ListTime", "Section1.ListMark", "Section1.ListNote"} +
         repeated("Section2.ListHead%1", 6)},
    {"AbcenteesAll", 11221, PortraitCode, {345, 375, 0, 1470, 1260}, registerHeader},
    {"AbcentLand", 15645, LandscapeCode, {260, 735, 45, 1350, 1350},
     registerHeader + QStringList{"Section4.Label2", "Section5.Label1"} + repeated("Section2.D%1", 22) +
         repeated("Section2.T%1", 22) + repeated("Section2.Shape%1", 22) + repeated("Section1.C%1", 22)},
    // Two people to a detail row, bound to LabelRows (d0..d7); no school header.
    {"LabelPCus", 11091, PortraitCode, {2730, 120, 0, 0, 0},
     {"Section1.Text6", "Section1.Text3", "Section1.Text1", "Section1.Text7", "Section1.Text8", "Section1.Text5",
      "Section1.Text4", "Section1.Text2"}},
    {"LabelNames", 11328, PortraitCode, {540, 120, 0, 885, 0},
     {"Section4.Class", "Section1.Text4", "Section1.co1", "Section1.Text7", "Section1.Text3", "Section1.Text2",
      "Section1.Text1"}},
    {"LabelP", 11328, PortraitCode, {2730, 120, 0, 0, 0},
     {"Section1.co1", "Section1.Text3", "Section1.Text1", "Section1.Text7", "Section1.co2", "Section1.Text5",
      "Section1.Text4", "Section1.Text2"}},
    // The answer-sheet receipts: the committee name in kl5, the teacher in
    // Label1, the eight subject heads of the page header; bound to the roster.
    {"ExSign", 11280, PortraitCode, {300, 300, 0, 2211, 1657},
     header + QStringList{"Section4.Label1", "Section4.Label2", "Section2.Label5", "Section2.Label6", "Section2.Label7",
                          "Section2.Label8", "Section2.Label9", "Section2.Label10", "Section2.Label11",
                          "Section2.Label12", "Section1.Text1", "Section1.Text7"}},
};

} // namespace

TEST(LayoutContract, EveryStoredLayoutHasItsRow) {
    QStringList rows;
    for (const LayoutContract& c : contracts) rows << QString::fromLatin1(c.name);
    QStringList stored = storedLayoutNames();
    rows.sort(Qt::CaseInsensitive);
    stored.sort(Qt::CaseInsensitive);
    EXPECT_EQ(rows.join(", ").toStdString(), stored.join(", ").toStdString())
        << "every stored layout needs exactly one row in this table";
}

TEST(LayoutContract, EachLayoutKeepsItsContract) {
    for (const LayoutContract& c : contracts) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ReportLayout> l;
        try {
            l = LayoutLoader::loadStored(QString::fromLatin1(c.name));
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(l->reportWidth(), c.reportWidth);
        EXPECT_EQ(l->Orientation(), c.orientation);
        for (int i = 0; i < 5; ++i) {
            const QString section = QStringLiteral("Section%1").arg(i + 1);
            EXPECT_EQ(l->Sections(section).Height(), c.heights[i]) << section.toStdString();
        }
        for (const QString& name : c.touched) {
            const QStringList parts = name.split(QLatin1Char('.'));
            ASSERT_EQ(parts.size(), 2) << name.toStdString();
            EXPECT_NE(l->Sections(parts[0]).find(parts[1]), nullptr) << "no " << name.toStdString();
        }

        // It fits its paper: the printed width between the side margins, and
        // the first page holds the headers, one detail row and the page footer.
        const QSizeF paper = a4Twips(c.orientation);
        EXPECT_LE(l->margins().left() + l->reportWidth() + l->margins().right(), paper.width());
        EXPECT_LE(l->margins().top() + l->reportHeader().Height() + l->pageHeader().Height() + l->detail().Height() +
                      l->pageFooter().Height() + l->margins().bottom(),
                  paper.height());
    }
}
