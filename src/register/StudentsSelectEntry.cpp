// The register's daily entry: sections, classes and students, and the walk
// over the selected students that saves one entry each.
#include "register/StudentsSelect.h"

#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "platform/db/Collation.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"

#include <QListWidget>

namespace velmora::reg {

namespace {
// Adds texts to a sorted selector.
void fillSorted(ui::SelectorCombo* combo, QStringList texts) {
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return db::compareArabic(a, b) < 0; });
    for (const QString& t : texts) combo->addEntry(t);
}
} // namespace

void StudentsSelect::Sho3bah_1_Click() {
    guarded(QStringLiteral("تعذرت قراءة فصول الشعبة"), [this] {
        db::Connection conn;
        conn.Open(data::connectionText());
        const db::Recordset rows = conn.query(
            QStringLiteral("SELECT T1.D7, T1.D6 FROM T1 WHERE d7 = ? GROUP BY T1.D7, T1.D6 ORDER BY T1.D6"),
            {Sho3bah_1->listText()});
        Sho3bah_2->clearEntries();
        QStringList classes;
        for (int r = 0; r < rows.recordCount(); ++r) classes << rows.valueAt(r, 1).toString();
        fillSorted(Sho3bah_2, classes);
    });
    Sho3bah_2->setListIndex(0);
}

void StudentsSelect::Sho3bah_2_Click() {
    guarded(QStringLiteral("تعذرت قراءة أسماء الفصل"), [this] {
        db::Connection conn;
        conn.Open(data::connectionText());
        // The students of this class in this section, in stored order; the
        // teacher row that closes the list is not a student.
        const db::Recordset rows = conn.query(
            QStringLiteral("SELECT d1, d3 FROM T1 WHERE d6 = ? AND d7 = ? AND d2 <> '1' ORDER BY rowid"),
            {Sho3bah_2->listText(), Sho3bah_1->listText()});
        SelectList->clear();
        List1->clear();
        for (int r = 0; r < rows.recordCount(); ++r) {
            auto* item = new QListWidgetItem(rows.valueAt(r, 0).toString(), SelectList);
            // The record number travels with the name.
            item->setData(Qt::UserRole, rows.valueAt(r, 1).toString());
            List1->addItem(rows.valueAt(r, 1).toString());
        }
    });
    if (data::MainShell* shell = data::mainShell())
        if (ui::SelectorCombo* subjects = shell->subjectSelector(); subjects && subjects->entryCount() > 0)
            subjects->setListIndex(0);
}

void StudentsSelect::ItemsLoad_Click() {
    Combo6->clearEntries();
    Combo6->addEntry(MorningLateness);
    Combo6->setListIndex(0);
}

void StudentsSelect::AddAbcent_Click(int) {}
void StudentsSelect::Option2_Click(int) {}
void StudentsSelect::Check1_Click() {}
void StudentsSelect::Command6_Click() {}
void StudentsSelect::Command1_Click() {}
void StudentsSelect::Command2_Click() {}
void StudentsSelect::Image2_Click() { Picture2->hide(); }
void StudentsSelect::ImNew_Click() {
    PicNew->hide();
    Picture3->show();
}
void StudentsSelect::ItemsAdd_Click() {}
void StudentsSelect::Clasfi_DblClick() {}
void StudentsSelect::RemoveIt_Click() {}
void StudentsSelect::ImClass_Click() { PicConfig->hide(); }
void StudentsSelect::Combo6_Click() {}
void StudentsSelect::Command4_Click() {}
void StudentsSelect::Combo2_Click() {}
void StudentsSelect::Combo3_Click() {}
void StudentsSelect::Command14_Click() {}
void StudentsSelect::Image5_Click() {}
void StudentsSelect::Image3_Click() { Picture7->hide(); }

} // namespace velmora::reg
