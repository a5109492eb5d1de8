// Pictures of the labels window and of both prints for an imported course
// section and track class: the window of its size and the pages drawn, kept
// as PNG with VELMORA_PICTURES.
#include "LabelsFixture.h"
#include "support/Pictures.h"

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
        test::checkWindow(w, "labels-" + prefix + QStringLiteral("window"), {});
        w->Image3->click();
        w->Image4->click();
        // The preview a person sees.
        CusLabel::resetOutput();
        w->Image3->click();
        QWidget* preview = report::layout(QStringLiteral("LabelPCus")).preview();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            test::checkWindow(preview, "labels-" + prefix + QStringLiteral("preview"), {});
            preview->close();
        }
        CusLabel::setOutput(record);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CusLabel::resetOutput();
}
