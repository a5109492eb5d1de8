// The labels window: its lists, its two prints through a recording output,
// the mode fixed at load, failures, and its close.
#include "LabelsFixture.h"

#include "data/LabelsWindow.h"
#include "exams/CusLabel.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"
#include "platform/ui/HoverLabel.h"

#include <QLineEdit>
#include <QPushButton>

using namespace velmora;
using namespace velmora::exams;

namespace {

// What a print handed to the output.
struct Printed {
    QString layout;
    QStringList rows;
    QString classCaption;
    QString documentTitle; // what a file of this print is named after
    QStringList texts; // every text drawn on the pages, in drawing order
};

} // namespace

class CusLabelWindow : public test::LabelsFixture {
protected:
    QList<Printed> printed;

    void SetUp() override {
        LabelsFixture::SetUp();
        seed();
        fillMainSelector();
        CusLabel::setOutput([this](report::ReportLayout& l) {
            Printed p;
            p.layout = l.name();
            p.rows = test::rowTexts(*l.DataSource());
            p.documentTitle = l.documentTitle();
            if (l.name() == QLatin1String("LabelNames"))
                p.classCaption = l.Sections("Section4").Controls("Class").Caption();
            const report::ReportDocument doc = l.snapshot();
            for (const report::Page& page : doc.pages)
                for (const report::DrawOp& op : page.ops)
                    if (op.kind == report::OpKind::Text && !op.text.isEmpty()) p.texts << op.text;
            printed << p;
        });
    }

    // The main window's section selector on `entry`, then the window loaded.
    CusLabel* open(const QString& entry) {
        shell->sections->setListIndex(shell->sections->findText(entry));
        EXPECT_EQ(shell->sections->listText(), entry);
        return CusLabel::Show();
    }
    static void choose(ui::SelectorCombo* s, const QString& text) {
        const int i = s->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        s->setListIndex(i);
    }
};

TEST_F(CusLabelWindow, CourseSectionPrintsStickersAndNameList) {
    CusLabel* w = open(test::S1);
    ASSERT_EQ(w->mode(), LabelMode::Course);
    EXPECT_EQ(w->windowTitle(), "ملصقات مخصصة");
    EXPECT_TRUE(w->Sho3bah_2->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(shell->window.isEnabled()); // the main window stays usable
    // Its own list: every section of T1, "-" included; the first chosen.
    EXPECT_EQ(w->Sho3bah_1->entries(), readLabelSections(conn(), LabelMode::Course));
    EXPECT_TRUE(w->Sho3bah_1->entries().contains("-"));
    EXPECT_EQ(w->Sho3bah_1->listIndex(), 0);
    EXPECT_EQ(w->Text1->text(), "اكتب اسم اللجنة");

    choose(w->Sho3bah_1, test::Quoted);
    EXPECT_EQ(w->Sho3bah_2->entries(), QStringList({test::Maths, test::Physics}));
    EXPECT_EQ(w->Sho3bah_2->listText(), test::Maths);

    const QString committee = QStringLiteral("لجنة 'النور' 5%");
    w->Text1->setText(committee);
    w->TF[1]->clicked(); // stickers
    w->TF[0]->clicked(); // name list
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(test::messageTexts(shown).isEmpty());

    const QString line = test::Quoted + "-" + committee;
    const QString n = test::Namesake;
    EXPECT_EQ(printed[0].layout, "LabelPCus");
    EXPECT_EQ(printed[0].rows,
              QStringList({"2|" + line + "|1100000010|خالد سعد|3|" + line + "|1100000020|" + n,
                           "1|" + line + "|1100000030|" + n + "|4|" + line + "|1100000040|فهد ناصر"}));
    EXPECT_EQ(printed[0].texts.count(line), 4);

    EXPECT_EQ(printed[1].layout, "LabelNames");
    EXPECT_EQ(printed[1].classCaption, committee);
    EXPECT_EQ(printed[1].rows, QStringList({"2|1100000010|خالد سعد|1100000020|" + n + "|3||",
                                            "1|1100000030|" + n + "|1100000040|فهد ناصر|4||"}));
    ASSERT_FALSE(printed[1].texts.isEmpty());
    EXPECT_EQ(printed[1].texts.first(), committee); // the heading, above the rows
    EXPECT_EQ(printed[1].texts.count(n), 2);
    // Their files are named after what they hold and for whom.
    const QString forWhom = committee + " - " + test::Quoted + " - " + test::Maths;
    EXPECT_EQ(printed[0].documentTitle, "ملصقات الطلاب - " + forWhom);
    EXPECT_EQ(printed[1].documentTitle, "قائمة بأسماء الطلاب - " + forWhom);

    // Printed as the user typed, and the shared set stays bound to the
    // layout shown last.
    EXPECT_EQ(&labelRows(), report::layout("LabelNames").DataSource());
}

TEST_F(CusLabelWindow, TheModeIsFixedWhenTheWindowLoads) {
    CusLabel* w = open(test::Track);
    ASSERT_EQ(w->mode(), LabelMode::Track);
    EXPECT_FALSE(w->Sho3bah_2->isVisible());
    QStringList classes = {test::K1, test::Track};
    data::sortSectionTexts(classes);
    EXPECT_EQ(w->Sho3bah_1->entries(), classes);
    choose(w->Sho3bah_1, test::Track);
    w->Text1->setText(QStringLiteral("لجنة 2"));

    // The user turns the main window to a course section: this window still
    // prints its track class.
    shell->sections->setListIndex(shell->sections->findText(test::Quoted));
    w->Image3->click();
    w->Image4->click();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].rows, QStringList({"01|لجنة 2|1200000001|طالب مسار أ|02|لجنة 2|1200000002|طالب مسار ب",
                                            "03|لجنة 2|1200000003|" + test::Namesake + "||||"}));
    EXPECT_EQ(printed[1].rows, QStringList({"01|1200000001|طالب مسار أ|1200000002|طالب مسار ب|02||",
                                            "03|1200000003|" + test::Namesake + "|||||"}));
    EXPECT_EQ(printed[1].classCaption, "لجنة 2");
}

TEST_F(CusLabelWindow, AnEmptyCourseGivesAnEmptyPreviewWithTheHeading) {
    CusLabel* w = open(test::S1);
    choose(w->Sho3bah_1, test::S1);
    choose(w->Sho3bah_2, test::Physics); // only the teacher's row
    w->Image4->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].rows.isEmpty());
    EXPECT_EQ(printed[0].texts, QStringList({"اكتب اسم اللجنة"}));
}

TEST_F(CusLabelWindow, AFailureShowsAMessageAndNoPreview) {
    CusLabel* w = open(test::Track);
    choose(w->Sho3bah_1, test::Track);
    w->Image3->click();
    ASSERT_EQ(printed.size(), 1);
    conn().Execute("DROP TABLE masarat");
    w->Image3->click();
    w->Image4->click();
    EXPECT_EQ(printed.size(), 1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith("تعذر تجهيز الطباعة"));
    EXPECT_EQ(shown[0].style, 1);
    EXPECT_EQ(labelRows().recordCount(), 0);
    EXPECT_EQ(labelRows().fieldCount(), 8);

    // A load that cannot read its list says so and leaves the window usable.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shown.clear();
    CusLabel* again = CusLabel::Show();
    EXPECT_EQ(again->Sho3bah_1->entryCount(), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith("تعذر قراءة قائمة الفصول"));
}

TEST_F(CusLabelWindow, OpenedByTheListsPanelAndClosedByItsPicture) {
    LabelsWindowOpener opener;
    data::setLabelsWindow(&opener);
    ASSERT_NE(data::labelsWindow(), nullptr);
    data::labelsWindow()->Show();
    CusLabel* w = CusLabel::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    data::labelsWindow()->Show(); // a single instance
    EXPECT_EQ(CusLabel::existing(), w);

    shell->window.hide();
    shell->window.setEnabled(false);
    w->Image1->clicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CusLabel::existing(), nullptr);
    EXPECT_TRUE(shell->window.isVisible());
    EXPECT_TRUE(shell->window.isEnabled());

    // While another window holds the main window disabled, closing this one
    // does not enable it under that window.
    CusLabel::Show();
    {
        ui::BusyToken token;
        token.acquire();
        CusLabel::existing()->close();
        EXPECT_FALSE(shell->window.isEnabled());
    }
    EXPECT_TRUE(shell->window.isEnabled());

    // Reopened after new data, it lists them.
    track("01", QStringLiteral("طالب جديد"), "1200000077", QStringLiteral("الثاني الثانوي مسار 3"));
    shell->sections->setListIndex(shell->sections->findText(test::Track));
    EXPECT_TRUE(CusLabel::Show()->Sho3bah_1->entries().contains("الثاني الثانوي مسار 3"));
}
