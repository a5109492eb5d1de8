// How the stored sheets fall on pages: a report footer (a signature block)
// prints once, after the last student, on a page of its own when it does not
// fit under the last row; a turned heading is drawn turned.
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::report;

namespace {

std::shared_ptr<db::RowSet> madeUpClass(int n) {
    auto rows = std::make_shared<db::RowSet>();
    rows->appendField("D0");
    rows->appendField("D1");
    rows->open();
    for (int i = 1; i <= n; ++i) rows->appendRow({QString::number(i), QStringLiteral("طالب %1").arg(i)});
    return rows;
}

} // namespace

TEST(SheetPagination, ReportFooterOnceAfterTheLastRow) {
    const struct { const char* layout; const char* footer; } sheets[] = {
        {"AbcentWeek", "SignLabel"}, {"Marks", "FooterLabel1"}, {"Final", "FooterLabel4"}, {"YearCPU", "FooterSignature"}, {"YearSport", "FooterName"},
    };
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.layout);
        auto layout = LayoutLoader::loadStored(QString::fromLatin1(s.layout));
        bool moved = false;
        for (int n = 1; n <= 90; ++n) {
            layout->setDataSource(madeUpClass(n));
            const ReportDocument doc = layout->snapshot();
            int footers = 0, footerPage = -1, lastRowPage = -1, rowsSeen = 0;
            for (int p = 0; p < doc.pageCount(); ++p)
                for (const DrawOp& op : doc.pages[p].ops) {
                    if (op.element == QLatin1String(s.footer)) { ++footers; footerPage = p; }
                    if (op.element == QLatin1String("NameField")) { lastRowPage = p; ++rowsSeen; }
                }
            ASSERT_EQ(rowsSeen, n);
            ASSERT_EQ(footers, 1) << n << " rows";
            ASSERT_EQ(footerPage, doc.pageCount() - 1) << n << " rows";
            if (footerPage > lastRowPage) moved = true;
        }
        EXPECT_TRUE(moved) << "no row count pushed the footer onto a page of its own";
    }
}

TEST(SheetPagination, GrandTotalHeadingIsDrawnTurned) {
    auto layout = LayoutLoader::loadStored(QStringLiteral("TahMemDayly"));
    layout->setDataSource(madeUpClass(60));
    const ReportDocument doc = layout->snapshot();
    ASSERT_EQ(doc.orientation, LandscapeCode);
    ASSERT_GE(doc.pageCount(), 2);
    for (int p = 0; p < doc.pageCount(); ++p) {
        int turned = 0;
        for (const DrawOp& op : doc.pages[p].ops)
            if (op.element == QLatin1String("Image11")) {
                EXPECT_EQ(op.kind, OpKind::Text);
                EXPECT_EQ(op.rotation, 90);
                EXPECT_EQ(op.text, QStringLiteral("المجموع الكلي"));
                EXPECT_GT(op.rect.height(), op.rect.width()); // a tall, narrow heading
                ++turned;
            }
        EXPECT_EQ(turned, 1) << "page " << p + 1; // the page header repeats on every page
    }
}
