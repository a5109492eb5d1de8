// The label editor: the class pick list, browsing with its start and end
// rules, adding, saving, printing two labels to a row, and the keyboard.
#include "students/UpkeepFixture.h"
#include "support/Pictures.h"

#include "exams/DataBaseSave.h"

#include "data/DataRoot.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/report/Layout.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace velmora;
using namespace velmora::exams;

namespace {

class LabelEditor : public test::UpkeepFixture {
protected:
    db::Connection labels;
    report::ReportLayout* printed = nullptr;

    void SetUp() override {
        UpkeepFixture::SetUp();
        labels.Open(data::connectionText("Labels.mdb"));
        DataBaseSave::setOutput([this](report::ReportLayout& l) { printed = &l; });
    }
    void store(int n) {
        for (int i = 1; i <= n; ++i)
            labels.Execute("INSERT INTO T1 (D0, D1, D2, D3) VALUES (?, ?, ?, ?)",
                           {QString("صف %1").arg(i), QString("اسم %1").arg(i), QString::number(i), QString("لجنة %1").arg(i)});
    }
    static QStringList boxes(DataBaseSave* w) {
        QStringList t;
        for (int k = 0; k < 4; ++k) t << w->Dat[k]->text();
        return t;
    }
    static QStringList record(int i) {
        return {QString("صف %1").arg(i), QString("اسم %1").arg(i), QString::number(i), QString("لجنة %1").arg(i)};
    }
    QStringList stored() { return test::rowTexts(labels.query("SELECT D0, D1, D2, D3 FROM T1 ORDER BY id")); }
};

} // namespace

TEST(LabelEditorText, SectionEntriesRearranged) {
    const std::pair<QString, QString> cases[] = {
        {"1-2-3", "2 1 3"}, {"a-b-c-d", "b a c"}, {"أ -ب- ج", "ب أ   ج"}, {"a-b", "b a"}, {"واحد", "واحد"}, {"", ""},
    };
    for (const auto& [entry, shown] : cases) EXPECT_EQ(rearrangeSectionEntry(entry), shown) << entry.toStdString();
}

TEST_F(LabelEditor, LoadFillsThePickListAndHoldsTheMainWindow) {
    shell->sections->addEntry("الأول-1-ث");
    shell->sections->addEntry("الثاني-2-ث");
    store(2);
    DataBaseSave* w = DataBaseSave::Show();
    EXPECT_FALSE(shell->window.isEnabled());
    ASSERT_EQ(w->Combo4->count(), 2);
    EXPECT_EQ(w->Combo4->itemText(1), "2 الثاني ث");
    EXPECT_EQ(shell->sections->listIndex(), 1); // stepped through, left on the last entry
    EXPECT_EQ(boxes(w), record(1));             // the first record shown
    w->Combo4->setCurrentIndex(1);
    w->Combo4_Click();
    EXPECT_EQ(w->Dat[0]->text(), "2 الثاني ث");
    w->Image1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell->window.isEnabled());
    EXPECT_EQ(DataBaseSave::existing(), nullptr);
}

// Back, forward, first and last over 0, 1 and 3 records.
TEST_F(LabelEditor, BrowsingStopsAtBothEnds) {
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        labels.Execute("DELETE FROM T1");
        store(n);
        shown.clear();
        DataBaseSave* w = DataBaseSave::Show();
        if (n == 0) {
            EXPECT_EQ(texts(), QStringList({"لا يوجد بيانات"}));
            EXPECT_FALSE(w->SaveChanges->isHidden());
            for (int area : {0, 1, 5, 6}) w->DataRun_Click(area);
            EXPECT_EQ(boxes(w), QStringList({"", "", "", ""}));
        } else {
            EXPECT_TRUE(texts().isEmpty());
            w->DataRun_Click(0); // back on the first: stays
            EXPECT_EQ(boxes(w), record(1));
            w->DataRun_Click(6); // last
            EXPECT_EQ(boxes(w), record(n));
            w->DataRun_Click(1); // forward on the last: stays
            EXPECT_EQ(boxes(w), record(n));
            EXPECT_EQ(DataBaseSave::LabelRecords().position(), n - 1);
            if (n == 3) {
                w->DataRun_Click(0);
                EXPECT_EQ(boxes(w), record(2));
                w->DataRun_Click(5);
                EXPECT_EQ(boxes(w), record(1));
                w->DataRun_Click(1);
                EXPECT_EQ(boxes(w), record(2));
            }
        }
        w->Image1_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LabelEditor, AddConfirmCancelAndSave) {
    store(2);
    DataBaseSave* w = DataBaseSave::Show();
    // Add with an empty box: refused, the panel stays.
    w->DataRun_Click(2);
    EXPECT_FALSE(w->SaveChanges->isHidden());
    w->Dat[0]->setText("صف جديد");
    w->SaveChanges_Click();
    EXPECT_EQ(texts().last(), "يوجد سجل أساسي  ناقص");
    EXPECT_FALSE(w->SaveChanges->isHidden());
    // Blanks count as filled; the new record is current.
    w->Dat[1]->setText(" ");
    w->Dat[2]->setText("7");
    w->Dat[3]->setText("لجنة 'أ'");
    w->SaveChanges_Click();
    EXPECT_EQ(texts().last(), "تم الإضافة");
    EXPECT_TRUE(w->SaveChanges->isHidden());
    EXPECT_EQ(stored().last(), "صف جديد| |7|لجنة 'أ'");
    EXPECT_EQ(DataBaseSave::LabelRecords().position(), 2);

    // Cancel an addition: the record before the current one is shown.
    w->DataRun_Click(2);
    w->Image5_Click();
    EXPECT_TRUE(w->SaveChanges->isHidden());
    EXPECT_EQ(boxes(w), record(2));

    // Save with Cancel writes nothing; with OK it corrects the shown record only.
    w->Dat[1]->setText("اسم مصحح");
    answer = ui::Answer::Cancel;
    w->DataRun_Click(4);
    EXPECT_EQ(shown.last().text, "هل تريد حفظ التغييرات");
    EXPECT_EQ(shown.last().title, "-");
    EXPECT_EQ(shown.last().focus, ui::Focus::Safe); // it overwrites the shown label
    EXPECT_EQ(stored()[1], "صف 2|اسم 2|2|لجنة 2");
    answer = ui::Answer::Ok;
    w->DataRun_Click(4);
    EXPECT_EQ(texts().last(), "تم الحفظ");
    EXPECT_EQ(stored(), QStringList({"صف 1|اسم 1|1|لجنة 1", "صف 2|اسم مصحح|2|لجنة 2", "صف جديد| |7|لجنة 'أ'"}));
    // Remove does nothing.
    w->DataRun_Click(3);
    EXPECT_EQ(stored().size(), 3);
}

// The editor as a person sees it: the boxes of the record shown under their
// captions, and the bar whose drawn faces carry their words clear of the
// hover marker, wherever it stands; with an addition begun, the confirm
// panel over the bar (reaching a pixel above it).
TEST_F(LabelEditor, PicturesOfTheEditorAndItsConfirmPanel) {
    store(2);
    DataBaseSave* w = DataBaseSave::Show();
    for (const int face : {5, 2, 4, 3}) {
        w->DataRun_MouseMove(face);
        test::checkWindow(w, QStringLiteral("label-editor-%1").arg(face),
                          {{"Picture1", "Dat0", "Dat1", "Dat2", "Dat3", "Image3", "Shape1"},
                           {{"Dat0", "صف 1"},
                            {"Dat1", "اسم 1"},
                            {"Dat2", "1"},
                            {"Dat3", "لجنة 1"},
                            {"Item2", "السنة"},
                            {"Item4", "الاسم"},
                            {"Item0", "الرقم"},
                            {"Item1", "اللجنة"}},
                           {},
                           {},
                           {},
                           {{"Picture1", "إضافة"}, {"Picture1", "حفظ"}, {"Picture1", "حذف"}, {"Image3", "طباعة"}}});
    }
    w->DataRun_Click(2);
    test::checkWindow(w, QStringLiteral("label-editor-add"),
                      {{"SaveChanges"}, {}, {}, {}, {}, {{"SaveChanges", "تأكيد الإضافة"}}, {{"SaveChanges", "Picture1"}}});
    w->Image5_Click();
    w->Image1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A record whose field is null shows an empty box, not the text of the
// record shown before it (which a save would otherwise write into it).
TEST_F(LabelEditor, NullFieldShowsEmpty) {
    store(1);
    labels.Execute("INSERT INTO T1 (D0, D1, D2, D3) VALUES ('صف 2', NULL, '2', 'لجنة 2')");
    DataBaseSave* w = DataBaseSave::Show();
    w->DataRun_Click(1);
    EXPECT_EQ(boxes(w), QStringList({"صف 2", "", "2", "لجنة 2"}));
    w->DataRun_Click(4); // a save now refuses the empty name instead of copying another's
    EXPECT_EQ(texts().last(), "يوجد سجل أساسي  ناقص");
}

// Two labels to a row; an odd last record leaves the second half empty.
TEST_F(LabelEditor, PrintPairsTheRecords) {
    for (int n : {0, 3, 4}) {
        SCOPED_TRACE(n);
        labels.Execute("DELETE FROM T1");
        store(n);
        printed = nullptr;
        DataBaseSave* w = DataBaseSave::Show();
        w->Image3_Click();
        ASSERT_NE(printed, nullptr);
        EXPECT_EQ(printed->name(), "LabelPCus");
        EXPECT_EQ(printed->documentTitle(), "ملصقات"); // no class of the labels window carried over
        const CustomLabelRowSet& rows = DataBaseSave::CustomLabelRows();
        EXPECT_EQ(printed->DataSource(), &rows);
        EXPECT_EQ(rows.fieldNames(), QStringList({"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"}));
        ASSERT_EQ(rows.recordCount(), (n + 1) / 2);
        if (n) {
            EXPECT_EQ(rows.valueAt(0, "d1").toString(), "اسم 1");
            EXPECT_EQ(rows.valueAt(0, "d7").toString(), "لجنة 2");
            EXPECT_EQ(rows.valueAt(1, "d0").toString(), "صف 3");
            EXPECT_EQ(rows.valueAt(1, "d4").toString(), n == 3 ? "" : "صف 4");
        }
        w->Image1_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LabelEditor, ArabicKeyboardOnFocus) {
    int asked = 0;
    desktop::KeyboardLayout::setArabicSwitcher([&] { ++asked; return true; });
    store(1);
    DataBaseSave* w = DataBaseSave::Show();
    for (int k = 0; k < 4; ++k) {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(w->Dat[k], &in);
    }
    EXPECT_EQ(asked, 4);
    const QStringList layouts = {"us", "ara", ""};
    EXPECT_EQ(desktop::KeyboardLayout::arabicGroupIndex(layouts, {}), 1);
    EXPECT_EQ(desktop::KeyboardLayout::arabicGroupIndex({"us", "fr"}, {}), -1);
    EXPECT_EQ(desktop::KeyboardLayout::arabicGroupIndex({"us", ""}, {"English (US)", "Arabic"}), 1);
}
