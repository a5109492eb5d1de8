// The header step with its named arguments, and the optional elements that
// only some layouts hold.
#include "printing/ListReports.h"

#include "data/SchoolData.h"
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
    setMinLogo({});
}
