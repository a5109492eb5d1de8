// The sticker and name-list layouts: what code and the row sets rely on
// (widths, sections, the names bound), and how a half-empty row and an empty
// set print.
#include "exams/LabelRows.h"

#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace velmora;
using namespace velmora::report;

// Widths, sections and the names code touches are in the layout contract
// table; here, what each detail element binds and the fixed texts.
TEST(LabelLayouts, BoundFieldsAndFixedTexts) {
    struct Case {
        const char* name;
        QMap<QString, QString> fields; // detail element -> data field
    };
    const Case cases[] = {
        {"LabelPCus",
         {{"Text6", "d0"}, {"Text3", "d1"}, {"Text1", "d2"}, {"Text7", "D3"},
          {"Text8", "d4"}, {"Text5", "d5"}, {"Text4", "d6"}, {"Text2", "D7"}}},
        {"LabelNames",
         {{"Text4", "d0"}, {"co1", "d1"}, {"Text7", "D2"}, {"Text3", "d5"}, {"Text2", "d3"}, {"Text1", "D4"}}},
        {"LabelP",
         {{"co1", "d3"}, {"Text3", "d6"}, {"Text1", "d4"}, {"Text7", "D1"},
          {"co2", "d5"}, {"Text5", "d6"}, {"Text4", "d4"}, {"Text2", "D2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ReportLayout> l = LayoutLoader::loadStored(QString::fromLatin1(c.name));
        EXPECT_EQ(l->margins(), QMarginsF(200, 200, 200, 200));
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
            const Element& e = l->control("Section1", it.key());
            EXPECT_EQ(e.kind(), ElementKind::Field) << it.key().toStdString();
            EXPECT_EQ(e.DataField(), it.value()) << it.key().toStdString();
            // Every bound field is one of LabelRows' (without regard to case).
            EXPECT_TRUE(exams::LabelRows().hasField(e.DataField())) << it.key().toStdString();
        }
        // No school header: nothing for the header step to fill.
        EXPECT_EQ(l->findElement("kl1"), nullptr);
    }
    const std::unique_ptr<ReportLayout> p = LayoutLoader::loadStored("LabelP");
    EXPECT_EQ(p->control("Section1", "Label2").Caption(), "الرقم");
    EXPECT_EQ(p->control("Section1", "Label4").Caption(), "الرقم");
    EXPECT_EQ(p->control("Section1", "co1").font().points, 44.25);
    const std::unique_ptr<ReportLayout> n = LayoutLoader::loadStored("LabelNames");
    EXPECT_EQ(n->control("Section4", "Class").Alignment(), AlignRightCode);
    EXPECT_EQ(n->control("Section4", "Class").Caption(), "الصف:");
}

namespace {

// Texts and boxes drawn by one detail band, by element name.
QMap<QString, DrawOp> detailOps(const ReportDocument& doc, int band, double bandTop, double bandHeight) {
    QMap<QString, DrawOp> out;
    const double top = bandTop + band * bandHeight;
    for (const DrawOp& op : doc.pages.value(0).ops)
        if (op.section == QLatin1String("Section1") && op.rect.top() >= top - 1 && op.rect.top() < top + bandHeight - 1)
            out.insert(op.element, op);
    return out;
}

} // namespace

TEST(LabelLayouts, HalfEmptyRowsAndEmptySets) {
    exams::LabelRows rows;
    QVector<exams::LabelStudent> three;
    for (int i = 1; i <= 3; ++i)
        three << exams::LabelStudent{QString::number(i), QStringLiteral("طالب %1").arg(i), QStringLiteral("11000%1").arg(i),
                                     QStringLiteral("الشعبة 1")};

    // Stickers: the first student of a row on the right, the second on the
    // left; the odd last row still prints the left sticker's frame and box.
    ReportLayout& stickers = layout("LabelPCus");
    rows.fillStickers(three, exams::LabelMode::Track, QStringLiteral("لجنة 1"));
    stickers.setDataSource(&rows);
    const ReportDocument s = stickers.snapshot();
    ASSERT_EQ(s.pageCount(), 1);
    const double detailTop = 200 + 120; // margin, page header
    const QMap<QString, DrawOp> first = detailOps(s, 0, detailTop, 2730);
    EXPECT_EQ(first.value("Text7").text, "طالب 1");
    EXPECT_GT(first.value("Text7").rect.left(), 200 + 5616);
    EXPECT_EQ(first.value("Text2").text, "طالب 2");
    EXPECT_LT(first.value("Text2").rect.right(), 200 + 5256);
    const QMap<QString, DrawOp> last = detailOps(s, 1, detailTop, 2730);
    EXPECT_EQ(last.value("Text7").text, "طالب 3");
    EXPECT_TRUE(last.contains("Shape1"));
    EXPECT_TRUE(last.contains("Shape3"));
    EXPECT_TRUE(last.value("Text2").text.isEmpty());

    // Name list: every row has its line under it, the odd last one too; an
    // empty set prints the heading and the page line alone.
    ReportLayout& names = layout("LabelNames");
    names.control("Section4", "Class").setCaption(QStringLiteral("لجنة 1"));
    rows.fillNameList(three);
    names.setDataSource(&rows);
    const ReportDocument n = names.snapshot();
    int lines = 0;
    for (const DrawOp& op : n.pages.value(0).ops) lines += op.element == QLatin1String("Line11");
    EXPECT_EQ(lines, 2);
    rows.fillNameList({});
    QStringList drawn;
    for (const DrawOp& op : names.snapshot().pages.value(0).ops) drawn << op.element;
    EXPECT_EQ(drawn, QStringList({"Shape4", "class", "Line2"}));
}
