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

const LayoutContract contracts[] = {
    // name, reportWidth, orientation, {Section1..Section5 heights}, names code touches
    {"StudentsNames", 11280, PortraitCode, {345, 345, 6, 1470, 0},
     header + listFields + QStringList{"Section4.Label1", "Section4.Label2"}},
    {"Quran1", 11280, PortraitCode, {250, 680, 6, 1995, 39},
     header + listFields + QStringList{"Section4.Label1", "Section4.Label2", "Section4.Label18", "Section1.Text2"}},
    {"Books", 11280, PortraitCode, {320, 345, 0, 1470, 615},
     header + listFields + QStringList{"Section4.Label1", "Section1.RecordField"}},
    {"General", 11280, PortraitCode, {320, 361, 0, 1470, 615},
     header + listFields + QStringList{"Section4.Label1", "Section1.RecordField"}},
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
