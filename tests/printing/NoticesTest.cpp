// The notices' preparation: the school data in their headers and footers, the
// student's places blanked, YearCPU's header with the track slot emptied, and
// the preparer's line growing with a long name.
#include "RosterFixture.h"

#include "printing/ClassRoster.h"
#include "printing/Notices.h"
#include "printing/ReportHeader.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/report/Document.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/Painter.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::printing;

namespace {

const QString Semester = QStringLiteral("الفصل الدراسي الأول");
const QString Year = QStringLiteral("1446 - 1447");
const QString Admin = QStringLiteral("إدارة تعليم المنطقة");
const QString School = QStringLiteral("المدرسة المتوسطة الأولى");
const QString Head = QStringLiteral("أ. عبدالرحمن الحربي");

// Resets before writing, because the school data is one shared object and values set by an earlier
// test would otherwise remain. kl8 and kl9 are not set here, so the tests see their defaults
// unless they write them afterwards.
void fillSchool() {
    data::SchoolData& s = data::schoolData();
    s.resetToDefaults();
    s.setField("kl1", Semester);
    s.setField("kl2", Year);
    s.setField("kl3", Admin);
    s.setField("kl4", School);
    s.setField("kl7", Head);
}

// Takes the first match in page order, then drawing order, ignoring case; nullptr when nothing
// matches. The pointer refers into doc, so keep the document in a named variable for as long as
// the result is used.
const report::DrawOp* opOf(const report::ReportDocument& doc, const QString& element) {
    for (const report::Page& p : doc.pages)
        for (const report::DrawOp& op : p.ops)
            if (op.element.compare(element, Qt::CaseInsensitive) == 0) return &op;
    return nullptr;
}

} // namespace

TEST(Notices, SchoolDataWrittenStudentPlacesBlanked) {
    test::ScopedHome home;
    fillSchool();
    // Layouts are fetched by name and keep their changes, so they are reset before preparing;
    // otherwise captions from another test could satisfy the checks below.
    report::resetLayouts();
    prepareNotices();
    // The order matters as well as the names: the loop pairs index i with titles[i] and treats
    // index 0 as langNotice. ASSERT stops the test before a shorter list could be indexed out of
    // range.
    ASSERT_EQ(noticeLayouts(), QStringList({"langNotice", "LangExamDate", "LangAbcence"}));
    const QString titles[] = {QStringLiteral("إشعار متابعة طالب/ـه في مادة لغتي"),
                              QStringLiteral("إشعار بتحديد يوم الاختبار"), QStringLiteral("إشعار بغياب طالب")};
    for (int i = 0; i < 3; ++i) {
        const QString name = noticeLayouts()[i];
        SCOPED_TRACE(name.toStdString());
        const report::ReportLayout& l = report::layout(name);
        // Control names and school keys do not match one to one: "class" shows the semester stored
        // under kl1, while kl5 shows the year stored under kl2. kl3 and kl4 do keep their own
        // keys.
        EXPECT_EQ(l.control("Section4", "class").Caption(), Semester);
        EXPECT_EQ(l.control("Section4", "kl1").Caption(), KingdomLine);
        EXPECT_EQ(l.control("Section4", "kl2").Caption(), QStringLiteral("وزارة التعليم"));
        EXPECT_EQ(l.control("Section4", "kl3").Caption(), Admin);
        EXPECT_EQ(l.control("Section4", "kl4").Caption(), School);
        EXPECT_EQ(l.control("Section4", "kl5").Caption(), Year);
        // What stays as stored.
        EXPECT_EQ(l.control("Section4", "Label18").Caption(), titles[i]);
        EXPECT_EQ(l.control("Section4", "Label3").Caption(), QStringLiteral("الكنترول"));
        EXPECT_NE(l.control("Section4", "Image1").Picture(), nullptr);
        EXPECT_EQ(l.control("Section5", "kl6").Caption(), QStringLiteral("رئيس لجنة الاختبارات"));
        EXPECT_EQ(l.DataSource(), nullptr);

        EXPECT_EQ(l.control("Section2", "Name").Caption(), QString());
        if (i == 0) {
            EXPECT_EQ(l.control("Section2", "Class1").Caption(), QString());
            EXPECT_EQ(l.control("Section2", "Class2").Caption(), QString());
        }

        // On the page: nothing of the stored student places, the head's name
        // under the committee box on the left, "7:00" above the first
        // preparer's stored name on the right.
        const report::ReportDocument doc = l.snapshot();
        // Must hold before pages[0] is read.
        ASSERT_EQ(doc.pageCount(), 1);
        // Looks at every drawn text, so a placeholder left in a control not named above is caught
        // too.
        for (const report::DrawOp& op : doc.pages[0].ops) {
            EXPECT_NE(op.text, QStringLiteral("اسم الطالب"));
            EXPECT_NE(op.text, QStringLiteral("الصف"));
        }
        const report::DrawOp* kl6 = opOf(doc, "kl6");
        const report::DrawOp* kl7 = opOf(doc, "kl7");
        const report::DrawOp* kl8 = opOf(doc, "kl8");
        const report::DrawOp* kl9 = opOf(doc, "kl9");
        // opOf may return nullptr, and the lines below dereference all four.
        ASSERT_TRUE(kl6 && kl7 && kl8 && kl9);
        EXPECT_EQ(kl7->text, Head);
        EXPECT_EQ(kl8->text, QStringLiteral("7:00"));
        EXPECT_EQ(kl9->text, QStringLiteral("اسم المعد الأول"));
        // y grows downwards, so a smaller top means higher on the page.
        EXPECT_LT(kl6->rect.top(), kl7->rect.top());
        EXPECT_LT(kl8->rect.top(), kl9->rect.top());
        EXPECT_LT(kl7->rect.right(), kl9->rect.left()); // left and right blocks
        EXPECT_TRUE(kl6->outline && kl6->fill.isValid());
    }
}

TEST(Notices, YearCpuHeaderWithTheTrackSlotEmptied) {
    test::RosterDatabase db;
    fillSchool();
    report::resetLayouts();
    // Kept in a variable because the later check compares pointers, not pixels: the header must
    // hold this very image.
    auto logo = std::make_shared<const QImage>(QSize(4, 4), QImage::Format_RGB32);
    setMinLogo(logo);
    report::ReportLayout& yearCpu = report::layout("YearCPU");
    // Taken before any preparation, to show at the end that filling the header leaves the page
    // setup alone.
    const int orientation = yearCpu.Orientation();
    const double width = yearCpu.Width();

    Header_Click(db.conn, test::Section1, test::Maths);
    // Set after Header_Click so that the slot is certainly occupied when the preparation runs; an
    // empty slot beforehand would prove nothing.
    ClassEntryParts()[0] = test::Track1; // left by an earlier track command
    prepareNoticesAndYearCpu(test::Section1, test::Maths);

    EXPECT_EQ(ClassEntryParts()[0], QString());
    EXPECT_EQ(ClassEntryParts()[1], test::Section1);
    EXPECT_EQ(ClassEntryParts()[2], test::Maths);
    // The spacing is part of the expected text: one space in front, and two before the closing
    // bracket.
    EXPECT_EQ(yearCpu.control("Section4", "class").Caption(), " " + test::Section1 + " [ " + test::Maths + "  ]");
    EXPECT_EQ(yearCpu.control("Section4", "Label1").Caption(), test::Teacher11);
    EXPECT_EQ(yearCpu.control("Section4", "kl2").Caption(), QStringLiteral("وزارة التعليم"));
    EXPECT_EQ(yearCpu.control("Section4", "kl5").Caption(), Year);
    EXPECT_EQ(yearCpu.control("Section4", "Image1").Picture(), logo);
    // Compares addresses: the layout must be bound to the shared roster's own rows, not to a copy.
    EXPECT_EQ(yearCpu.DataSource(), &classRoster().rows());
    EXPECT_EQ(yearCpu.Orientation(), orientation);
    EXPECT_EQ(yearCpu.Width(), width);
    for (const QString& n : noticeLayouts()) EXPECT_EQ(report::layout(n).DataSource(), nullptr);
}

// kl9 of the exam-day and absence notices grows downwards with a long name,
// never past its section; langNotice's keeps its height.
TEST(Notices, PreparersLineGrowsWithItsText) {
    test::ScopedHome home;
    fillSchool();
    // Has to follow fillSchool, whose reset would discard it, and precede prepareNotices.
    data::schoolData().setField("kl9", QStringLiteral("أ. عبدالرحمن بن عبدالعزيز بن محمد بن إبراهيم آل الشيخ المعد الأول للاختبارات"));
    report::resetLayouts();
    prepareNotices();
    for (const char* name : {"langNotice", "LangExamDate", "LangAbcence"}) {
        SCOPED_TRACE(name);
        const report::ReportDocument doc = report::layout(name).snapshot();
        const report::DrawOp* kl9 = opOf(doc, "kl9");
        ASSERT_NE(kl9, nullptr);
        // Wrapped so that the characters are compared; == on two const char* would compare
        // addresses.
        if (QLatin1String(name) == QLatin1String("langNotice")) {
            EXPECT_EQ(kl9->rect.height(), 405);
        } else {
            // Two lines at least.
            EXPECT_GT(kl9->rect.height(), 2 * QFontMetricsF(report::twipsFont(kl9->font)).lineSpacing());
            EXPECT_LE(kl9->rect.bottom(), kl9->band.bottom());
        }
    }
}
