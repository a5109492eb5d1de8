// Pictures of the labels window, its preview and both prints for an imported
// course section and track class: the windows checked for what they show,
// the pages drawn, kept as PNG with VELMORA_PICTURES.
#include "LabelsFixture.h"
#include "support/Pictures.h"
#include "support/PreviewShows.h"

#include "exams/CusLabel.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/PreviewWindow.h"
#include "students/CoursesImport.h"
#include "students/TracksImport.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace velmora;
using namespace velmora::exams;

namespace {

class LabelShots : public test::LabelsFixture {};

} // namespace

TEST_F(LabelShots, WindowAndPrintsOfImportedClasses) {
    ASSERT_TRUE(students::CoursesImport::run(test::fixture("courses_ok.xlsx"), conn()).imported());
    ASSERT_TRUE(students::TracksImport::run(test::fixture("tracks_ok.xlsx"), conn()).imported());
    fillMainSelector();
    QString prefix;
    const CusLabel::Output record = [&](report::ReportLayout& l) {
        const report::ReportDocument doc = l.snapshot();
        for (int p = 0; p < doc.pageCount() && p < 2; ++p)
            test::checkPicture(report::renderPageImage(doc, p, 96), "labels-" + prefix + l.name() + QString::number(p + 1));
    };
    CusLabel::setOutput(record);
    for (const bool course : {true, false}) {
        prefix = course ? QStringLiteral("course-") : QStringLiteral("track-");
        for (int i = 0; i < shell->sections->entryCount(); ++i)
            if (data::isCourseSection(shell->sections->entry(i)) == course) {
                shell->sections->setListIndex(i);
                break;
            }
        CusLabel* w = CusLabel::Show();
        // The fixture's first section holds a teacher row alone.
        // Its chemistry course has three students, one without a record number.
        if (course) {
            w->Sho3bah_1->setListIndex(w->Sho3bah_1->findText(QStringLiteral("الشعبة 1")));
            w->Sho3bah_2->setListIndex(w->Sho3bah_2->findText(QStringLiteral("الكيمياء 1")));
        }
        w->Text1->setText(QStringLiteral("لجنة الاختبار رقم 3"));
        QCoreApplication::processEvents();
        // The chosen class, its subject for a course section (no subject
        // box for a track class), the committee and both commands.
        test::Shows shows = {{"Frame1", "Image1", "Sho3bah_1", "Text1", "TF(0)", "TF(1)"},
                             {{"Item(2)", QStringLiteral("السنة")},
                              {"Sho3bah_1", w->Sho3bah_1->listText()},
                              {"Text1", QStringLiteral("لجنة الاختبار رقم 3")},
                              {"TF(0)", QStringLiteral("طباعة قائمة بأسماء الطلاب")},
                              {"TF(1)", QStringLiteral("طباعة الملصقات")}}};
        if (course)
            shows.texts << test::Text{"Sho3bah_1", QStringLiteral("الشعبة 1")} << test::Text{"Sho3bah_2", QStringLiteral("الكيمياء 1")};
        else shows.blank << QStringLiteral("Sho3bah_2");
        EXPECT_FALSE(w->Sho3bah_1->listText().isEmpty());
        test::checkWindow(w, "labels-" + prefix + QStringLiteral("window"), shows);
        w->Image3->click();
        w->Image4->click();
        // The preview a person sees.
        CusLabel::resetOutput();
        w->Image3->click();
        report::PreviewWindow* preview = report::layout(QStringLiteral("LabelPCus")).preview();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            test::checkWindow(preview, "labels-" + prefix + QStringLiteral("preview"), test::previewShows(preview));
            preview->close();
        }
        CusLabel::setOutput(record);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
