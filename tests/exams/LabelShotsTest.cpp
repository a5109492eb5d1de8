// Pictures of the labels window and of both prints for an imported course
// section and track class, written when LABEL_SHOTS is set (for looking at
// them): into the folder it names, or as /tmp/labels-*.png when it names none.
#include "LabelsFixture.h"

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

QString shotPath(const QString& name) {
    const QString dir = qEnvironmentVariable("LABEL_SHOTS");
    if (QDir(dir).exists()) return QDir(dir).filePath(name + QStringLiteral(".png"));
    return QStringLiteral("/tmp/labels-%1.png").arg(name);
}

class LabelShots : public test::LabelsFixture {};

} // namespace

TEST_F(LabelShots, WindowAndPrintsOfImportedClasses) {
    if (qEnvironmentVariableIsEmpty("LABEL_SHOTS")) GTEST_SKIP() << "LABEL_SHOTS not set";
    ASSERT_TRUE(students::CoursesImport::run(test::fixture("courses_ok.xlsx"), conn()).imported());
    ASSERT_TRUE(students::TracksImport::run(test::fixture("tracks_ok.xlsx"), conn()).imported());
    fillMainSelector();
    QString prefix;
    const CusLabel::Output record = [&](report::ReportLayout& l) {
        const report::ReportDocument doc = l.snapshot();
        for (int p = 0; p < doc.pageCount() && p < 2; ++p)
            EXPECT_TRUE(report::renderPageImage(doc, p, 96).save(shotPath(prefix + l.name() + QString::number(p + 1))));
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
        EXPECT_TRUE(w->grab().save(shotPath(prefix + QStringLiteral("window"))));
        w->Image3->click();
        w->Image4->click();
        // The preview a person sees.
        CusLabel::resetOutput();
        w->Image3->click();
        if (QWidget* preview = report::layout(QStringLiteral("LabelPCus")).preview()) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(preview->grab().save(shotPath(prefix + QStringLiteral("preview"))));
            preview->close();
        }
        CusLabel::setOutput(record);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CusLabel::resetOutput();
}
