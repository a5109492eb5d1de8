// The header step with its named arguments, and the optional elements that
// only some layouts hold.
#include "RosterFixture.h"

#include "printing/ClassRoster.h"
#include "printing/ListReports.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/Painter.h"
#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::printing;

TEST(ListReports, HeaderStepByNamedArgumentsAndOptionalElements) {
    data::schoolData().setField("kl4", "ثانوية الملك عبدالعزيز");
    auto names = report::LayoutLoader::loadStored("StudentsNames");
    auto books = report::LayoutLoader::loadStored("Books");
    setMinLogo(std::make_shared<const QImage>(QSize(4, 4), QImage::Format_RGB32));

    ReportHeaderArgs header;
    header.yearLine = "1446 - 1447";
    header.classCaption = "الشعبة 1";
    header.teacherLabel = "label1";
    header.teacherText = "أ. محمد علي";
    FillReportHeader(*books, header);
    EXPECT_EQ(books->control("Section4", "kl4").Caption(), "ثانوية الملك عبدالعزيز");
    EXPECT_EQ(books->control("Section4", "kl5").Caption(), "1446 - 1447");
    EXPECT_EQ(books->control("Section4", "Class").Caption(), "الشعبة 1");
    EXPECT_EQ(books->control("Section4", "Label1").Caption(), "أ. محمد علي");
    EXPECT_EQ(books->control("Section4", "Image1").Picture(), minLogo()); // "image1" unless told otherwise

    // The subject line: StudentsNames has Label2 and shows it; Books has
    // none and is left as it is, without an error.
    const auto showSubject = [](report::Element& e) {
        e.setCaption("المادة: رياضيات");
        e.setVisible(true);
    };
    EXPECT_TRUE(report::applyIfPresent(*names, "Section4", "label2", showSubject));
    EXPECT_TRUE(names->control("Section4", "Label2").Visible());
    EXPECT_EQ(names->control("Section4", "Label2").Caption(), "المادة: رياضيات");
    EXPECT_FALSE(report::applyIfPresent(*books, "Section4", "Label2", showSubject));
    EXPECT_EQ(books->findElement("Label2"), nullptr);
    // Only the named section is searched.
    EXPECT_FALSE(report::applyIfPresent(names->pageHeader(), "Label2", showSubject));
    // A property the element does not have is still refused.
    EXPECT_THROW(report::applyIfPresent(*names, "Section1", "NameField", showSubject), report::ReportError);
}

namespace {

struct PreparedRow {
    QString layout;
    QString teacherLabel;
    QString teacherText; // empty: the teacher of the class
    bool followUp;
    int orientation;     // 0: left as it was
    double width;        // 0: left as it was
};

// What one press of Reports leaves in each list layout.
void expectPrepared(const QString& section, const QString& subject, const QString& teacher) {
    const QString caption = section + "  " + subject + "  ";
    const QString followUpCaption = section + " " + subject;
    const PreparedRow rows[] = {
        {"Quran", "Label1", "", false, report::LandscapeCode, report::LandscapeWindowWidth},
        {"Quran1", "Label1", "", false, report::PortraitCode, 0},
        {"StudentsNames", "Label1", "", false, report::PortraitCode, 0},
        {"Weeks4", "Label1", "", false, report::LandscapeCode, report::LandscapeWindowWidth},
        {"Weeks", "Label1", "", false, report::LandscapeCode, report::LandscapeWindowWidth},
        {"Land30", "Label1", "", false, report::LandscapeCode, report::LandscapeWindowWidth},
        {"SNamesLand", "Label1", "", false, report::LandscapeCode, report::LandscapeWindowWidth},
        {"MyLangUnit", "Label1", "", false, report::LandscapeCode, report::LandscapeWindowWidth},
        {"AbcentWeek", "Label2", "", false, 0, 16700},
        {"FollowUp", "Label2", "", true, report::LandscapeCode, 0},
        {"Books", "Label1", "كشف باستلام الكتب", false, report::PortraitCode, 0},
        {"General", "Label1", "", false, report::PortraitCode, 0},
    };
    ASSERT_EQ(listLayoutPlans().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const PreparedRow& r = rows[i];
        SCOPED_TRACE(r.layout.toStdString());
        EXPECT_EQ(listLayoutPlans()[i].name, r.layout);
        report::ReportLayout& l = report::layout(r.layout);
        EXPECT_EQ(l.control("Section4", r.teacherLabel).Caption(), r.teacherText.isEmpty() ? teacher : r.teacherText);
        EXPECT_EQ(l.control("Section4", "Class").Caption(), r.followUp ? followUpCaption : caption);
        EXPECT_EQ(l.control("Section4", "kl5").Caption(),
                  r.followUp ? QString("1446 - 1447 الفصل الدراسي الأول") : QString("1446 - 1447"));
        EXPECT_EQ(l.control("Section4", "kl4").Caption(), "ثانوية الملك عبدالعزيز");
        EXPECT_EQ(l.control("Section4", "image1").Picture(), minLogo());
        EXPECT_EQ(l.DataSource(), &classRoster().rows());
        if (r.orientation) { EXPECT_EQ(l.Orientation(), r.orientation); }
        if (r.width > 0) { EXPECT_EQ(l.Width(), r.width); }
    }
    EXPECT_FALSE(report::layout("Quran").control("Section4", "Label2").Visible());
    EXPECT_FALSE(report::layout("Quran1").control("Section1", "Text2").Visible());
    EXPECT_EQ(report::layout("FollowUp").control("Section4", "Label1").Caption(), "المادة/"); // stored, untouched
}

} // namespace

// The list preparation over the twelve layouts, for a course section and a
// track class; properties it does not set stay as a command left them.
TEST(ListReports, ReportsPreparesEveryListLayout) {
    test::RosterDatabase db;
    data::SchoolData& s = data::schoolData();
    s.setField("kl1", "الفصل الدراسي الأول");
    s.setField("kl2", "1446 - 1447");
    s.setField("kl4", "ثانوية الملك عبدالعزيز");
    report::resetLayouts();
    setMinLogo(std::make_shared<const QImage>(QSize(4, 4), QImage::Format_RGB32));

    // Left alone by the preparation: AbcentWeek's orientation, FollowUp's width.
    report::layout("AbcentWeek").setOrientation(report::PortraitCode);
    report::layout("FollowUp").setWidth(9000);

    Header_Click(db.conn, test::Section1, test::Maths);
    Reports(test::Section1, test::Maths);
    expectPrepared(test::Section1, test::Maths, test::Teacher11);
    EXPECT_EQ(report::layout("AbcentWeek").Orientation(), report::PortraitCode);
    EXPECT_EQ(report::layout("FollowUp").Width(), 9000);
    EXPECT_EQ(ClassEntryParts()[0], " ");

    // A track class: no subject, so the caption ends in four spaces; the
    // teacher is the placeholder the track choice left.
    data::CurrentTeacherName = TeacherPlaceholder;
    Header_Click(db.conn, test::Track1, QString());
    Reports(test::Track1, QString());
    expectPrepared(test::Track1, QString(), TeacherPlaceholder);
    EXPECT_EQ(report::layout("Quran").control("Section4", "Class").Caption(), test::Track1 + "    ");
    // Pressing twice leaves the same.
    Reports(test::Track1, QString());
    expectPrepared(test::Track1, QString(), TeacherPlaceholder);

    // The prepared sheets paginate with the class's rows.
    report::RecordingPainter rec;
    report::paintDocument(report::layout("Weeks4").snapshot(), rec);
    QStringList names;
    for (const report::TextRun& t : rec.texts())
        if (t.element == "NameField") names << t.text;
    EXPECT_EQ(names.size(), 3);
}

// Headings that the four-criteria sheet and the phone directory rewrite are
// back to their stored text after the next preparation.
TEST(ListReports, RelabelledHeadingsDoNotLeak) {
    test::RosterDatabase db;
    report::resetLayouts();
    report::ReportLayout& weeks4 = report::layout("Weeks4");
    report::ReportLayout& quran1 = report::layout("Quran1");
    for (const char* n : {"L1", "L2", "L3", "L4"}) {
        weeks4.control("Section2", n).setCaption("معيار");
        weeks4.control("Section2", n).setAlignment(report::AlignCenterCode);
    }
    quran1.control("Section4", "Label18").setCaption("دليل الهاتف");
    for (int i = 6; i <= 17; ++i) quran1.control("Section2", QString("Label%1").arg(i)).setCaption("");
    quran1.control("Section1", "Text2").setVisible(true);

    Header_Click(db.conn, test::Section1, test::Maths);
    Reports(test::Section1, test::Maths);
    for (const char* n : {"L1", "L2", "L3", "L4"}) {
        EXPECT_EQ(weeks4.control("Section2", n).Caption(), "الأسبوع") << n;
        EXPECT_EQ(weeks4.control("Section2", n).Alignment(), report::AlignRightCode) << n;
    }
    EXPECT_EQ(quran1.control("Section4", "Label18").Caption(), "كشف متابعة التقويم لمادة القرآن الكريم");
    const char* stored[] = {"20", "5", "5", "5", "15", "50", "صحة القراءة", "الترتيل", "تطبيق التجويد",
                            "الانطلاقة", "الحفظ", "المجموع"};
    for (int i = 6; i <= 17; ++i)
        EXPECT_EQ(quran1.control("Section2", QString("Label%1").arg(i)).Caption(), QString::fromUtf8(stored[i - 6])) << i;
    EXPECT_FALSE(quran1.control("Section1", "Text2").Visible());
}
