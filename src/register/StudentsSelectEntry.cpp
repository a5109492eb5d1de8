// The register's daily entry: sections, classes and students, the walk over
// the selected students that saves one entry each, the behaviour codes and
// the named dates.
#include "register/StudentsSelect.h"

#include "register/LineListFile.h"

#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "platform/db/Collation.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace velmora::reg {

namespace {

// Fills the section, class and student lists, then walks over the selected students and saves one
// entry for each; it also keeps the behaviour codes and named dates, both stored as line files.
// AddAbcent_Click starts a walk and fixes its date and kind. Command6_Click or Command1_Click
// saves the student shown, and Command2_Click moves to the next selected row until EntryLastIndex
// is reached and endWalk closes the panel. The labels and text fields are the working state:
// saveEntry reads the entry straight from them, so they must be reset between students. Code and
// date edits stay in their lists until ImClass_Click or Image3_Click writes the file.
const QString Title = QStringLiteral("تنبيه");
const QString ProgramTitle = QStringLiteral("غياب وتأخر الطلاب");
const QString AddDate = QStringLiteral("أضف تاريخ");
const QString DatePrompt = QStringLiteral("اضغط لتحديد التاريخ");
const QString CrLf = QStringLiteral("\r\n");

// Adds texts to a sorted selector.
void fillSorted(ui::SelectorCombo* combo, QStringList texts) {
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return db::compareArabic(a, b) < 0; });
    for (const QString& t : texts) combo->addEntry(t);
}

bool allDigits(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- lists

void StudentsSelect::Sho3bah_1_Click() {
    // The old classes are cleared after the query has run, so a query that throws leaves them in
    // place.
    guarded("reading the classes of the section", QStringLiteral("تعذرت قراءة فصول الشعبة"), [this] {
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

// Loads the students of the chosen class. SelectList and List1 are filled in step, so row n of one
// is the same student as row n of the other.
void StudentsSelect::Sho3bah_2_Click() {
    guarded("reading the names of the class", QStringLiteral("تعذرت قراءة أسماء الفصل"), [this] {
        db::Connection conn;
        conn.Open(data::connectionText());
        // The students of this class in this section, in stored order; the
        // teacher row that closes the list is not a student.
        const db::Recordset rows = conn.query(
            QStringLiteral("SELECT d1, d3 FROM T1 WHERE d6 = ? AND d7 = ? AND d2 <> '1' ORDER BY rowid"),
            {Sho3bah_2->listText(), Sho3bah_1->listText()});
        SelectList->clear();
        List1->clear();
        // Class "3" in section "A" gives "3 - A"; with no class chosen the text is empty.
        listedClass_ = Sho3bah_2->listIndex() < 0 ? QString()
                                                  : Sho3bah_2->listText() + QStringLiteral(" - ") + Sho3bah_1->listText();
        for (int r = 0; r < rows.recordCount(); ++r) {
            // Constructing the item with the list as parent adds it at the end and makes the list
            // its owner.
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

// ---------------------------------------------------------------- the walk

void StudentsSelect::setWalkSelectorsEnabled(bool enabled) {
    SelectList->setEnabled(enabled);
    // Another section or class mid-walk would replace the list under it.
    Sho3bah_1->setEnabled(enabled);
    Sho3bah_2->setEnabled(enabled);
}

// Makes a row the current student. Label2 and Label3 are more than display, since saveEntry takes
// the record number and name from them. An index outside the list yields no item and blanks both.
void StudentsSelect::showStudentAt(int index) {
    EntryIndex = index;
    QListWidgetItem* item = SelectList->item(index);
    Label2->setText(item ? item->data(Qt::UserRole).toString() : QString());
    ui::setWholeText(Label3, item ? item->text() : QString());
}

// Starts a walk: index 0 records absence, 1 lateness or behaviour. The date, the selection and the
// record numbers are checked before the panel opens, so a refused start saves nothing.
void StudentsSelect::AddAbcent_Click(int index) {
    Command11->hide();
    if (Today->text() == QStringLiteral("-")) {
        ShowMessage(QStringLiteral("التاريخ"), QStringLiteral("  فضلا حدد التاريخ  "), 1, 0);
        Command9_Click();
        return;
    }
    Option2[0]->setChecked(true);
    Check1->setChecked(false);
    Stu_Abcet_del->hide();
    Label4[1]->setVisible(index == 1);

    // Collected by row number, so the indexes rise and the first and last are the two ends of the
    // walk. Qt does not promise such an order for selectedItems().
    QList<int> selected;
    for (int i = 0; i < SelectList->count(); ++i)
        if (SelectList->item(i)->isSelected()) selected << i;
    if (selected.isEmpty()) {
        ShowMessage(ProgramTitle, QStringLiteral("اختر طالب أو أكثر"), 1, 0);
        return;
    }
    // An entry without a record number could not be told from any other
    // such entry in the notices, totals and grids.
    QStringList numberless;
    // One student without a number refuses the whole selection, and the message names all such
    // students at once.
    for (int i : selected)
        if (SelectList->item(i)->data(Qt::UserRole).toString().trimmed().isEmpty())
            numberless << SelectList->item(i)->text();
    if (!numberless.isEmpty()) {
        ShowMessage(Title,
                    QStringLiteral("لا يوجد رقم سجل للطالب:") + CrLf + numberless.join(CrLf) + CrLf +
                        QStringLiteral("أكمل الأرقام بأمر «إعادة ضبط الأرقام» في القائمة الرئيسية ثم أعد الاختيار"),
                    1, 1);
        return;
    }
    // With rows 2, 5 and 7 selected, the walk starts at 2 and is complete once 7 has been saved.
    EntryLastIndex = selected.last();
    showStudentAt(selected.first());

    Picture2->show();
    Picture2->raise();
    Command6->hide();
    Command1->hide();
    setWalkSelectorsEnabled(false);
    Text3->clear();
    // Nothing of an entry shown for correction carries over into new rows.
    Text6->setText(QStringLiteral("0"));
    if (Combo6->listIndex() <= 0) Text5->clear();
    if (index == 0) {
        Combo6->hide();
        Label4[0]->hide();
        Command6->show();
        PicTime->hide();
        Text1->hide();
        Text2->hide();
    } else {
        Combo6->show();
        Label4[0]->show();
        Command1->show();
        Text1->show();
        Text2->show();
        Text1->setText(QStringLiteral("0"));
        Text2->setText(QStringLiteral("0"));
        // Called directly because the selector's index may not have changed since the last walk.
        // With a code still chosen, this also refills Text3, which was cleared above.
        Combo6_Click();   // the time panel follows the code shown
    }
    Label10->setText(Today->text());
    // The date and day are copied at the start, so each entry of the walk carries the same ones
    // even if the Today label changes meanwhile.
    walkDate_ = Today->text();
    walkDay_ = DayName->text();
    walkKind_ = index;
}

// Keeps the option pair and Check1 in step, together with Check1_Click. Setting a button to the
// state it already has emits no toggled signal, so the two do not chase each other. Choosing
// "excused" also picks the first real code, when there is one beyond the fixed entry 0.
void StudentsSelect::Option2_Click(int index) {
    if (index == 0) {
        Check1->setChecked(false);
        return;
    }
    Check1->setChecked(true);
    if (Combo6->entryCount() > 1) Combo6->setListIndex(1);
}

void StudentsSelect::Check1_Click() {
    Option2[Check1->isChecked() ? 1 : 0]->setChecked(true);
}

// Builds the entry from the panel's fields and the date fixed at the start of the walk. An absence
// gets its excuse text and code only when excused; a behaviour entry gets the number of its code
// in either case, plus the full list line in d13. False means nothing was stored, and callers must
// then not advance.
bool StudentsSelect::saveEntry(RegisterTable table) {
    RegisterEntry e = RegisterEntry::forDate(walkDate_, walkDay_);
    e.d0 = Label2->text();
    e.d1 = Label3->text();
    const bool excused = Check1->isChecked();
    e.d10 = excused ? QStringLiteral("1") : QStringLiteral("0");
    e.d12 = leadingNumber(Text6->text());
    if (table == RegisterTable::Absence) {
        e.d8 = Text2->text();
        if (excused) {
            e.d9 = Text3->text();
            e.d11 = Text5->text();
        }
    } else {
        e.d7 = Text1->text();
        e.d8 = Text2->text();
        if (excused) e.d9 = Text3->text();
        e.d11 = leadingNumber(Text5->text());
        e.d13 = Combo6->listText();
    }
    return guarded("saving an entry", QStringLiteral("لم يحفظ السجل للطالب ") + e.d1 + QStringLiteral("، ولم يتغير شيء"),
                   [&] { store_->insert(table, e); });
}

void StudentsSelect::Command6_Click() {
    if (Check1->isChecked() && Text3->text().isEmpty()) {
        ShowMessage(Title, QStringLiteral("لم تحدد نوع العذر"), 1, 0);
        return;
    }
    if (!saveEntry(RegisterTable::Absence)) return;   // the walk stays on this student
    // EntryIndex still names the student just saved. The excuse is cleared before moving on, or
    // the next student would inherit it.
    if (EntryIndex != EntryLastIndex) {
        Check1->setChecked(false);
        Text3->clear();
        Command2->click();
    } else {
        endWalk();
    }
}

// Saves a lateness or behaviour entry. At index 0 of the code list a time is required, and an
// excuse text too if excused; with a code chosen, the time may be left empty and becomes "0".
void StudentsSelect::Command1_Click() {
    if (Combo6->listIndex() <= 0) {
        const QString minutes = Text1->text().trimmed(), hours = Text2->text().trimmed();
        // Joining the digits tests both fields at once: "0" and "1" give "01", which is above 0,
        // and "00" is refused.
        if (!allDigits(minutes) || !allDigits(hours) || (minutes + hours).toLongLong() <= 0) {
            ShowMessage(Title, QStringLiteral("فضلا حدد الساعة والدقيقة"), 1, 0);
            return;
        }
        if (Check1->isChecked() && Text3->text().isEmpty()) {
            ShowMessage(Title, QStringLiteral("لم تحدد نوع العذر"), 1, 0);
            return;
        }
    }
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("0"));
    if (Text2->text().isEmpty()) Text2->setText(QStringLiteral("0"));
    if (!saveEntry(RegisterTable::Behaviour)) return;
    // These resets must follow saveEntry, which reads the same fields.
    Check1->setChecked(false);
    Text3->clear();
    Text1->setText(QStringLiteral("0"));
    Text2->setText(QStringLiteral("0"));
    if (EntryIndex != EntryLastIndex) {
        Combo6->setListIndex(0);
        // Combo6_Click leaves Text5 alone at index 0, so without this line the previous student's
        // code would go into the next entry.
        Text5->clear();
        Command2->click();
    } else {
        endWalk();
    }
}

// Moves on without saving. From row 2 with row 5 selected next, the index becomes 3, rows 3 and 4
// are passed over and row 5 is shown.
void StudentsSelect::Command2_Click() {
    if (EntryIndex < SelectList->count()) ++EntryIndex;
    for (int i = EntryIndex; i < SelectList->count(); ++i)
        if (SelectList->item(i)->isSelected()) {
            showStudentAt(i);
            return;
        }
}

// Ends a finished walk. The selection is dropped so that the next walk does not start with the
// same students, and -1 in walkKind_ stands for no walk.
void StudentsSelect::endWalk() {
    ShowMessage(ProgramTitle, QStringLiteral(" انتهت الأسماء "), 1, 0);
    SelectList->clearSelection();
    setWalkSelectorsEnabled(true);
    Picture2->hide();
    walkKind_ = -1;
}

// Abandons whatever the panel shows, a walk or a correction. Entries saved earlier in the walk
// stay in the store; setting editId_ to 0 makes the correct and delete commands do nothing.
void StudentsSelect::Image2_Click() {
    Combo6->setListIndex(0);
    Picture2->hide();
    Label2->clear();
    setWalkSelectorsEnabled(true);
    SelectList->clearSelection();
    walkKind_ = -1;
    editId_ = 0;
}

void StudentsSelect::ImNew_Click() {
    PicNew->hide();
    Picture3->show();
}

// ---------------------------------------------------------------- codes

void StudentsSelect::fillCodeLists(const QStringList& lines) {
    Clasfi->clear();
    Combo6->clearEntries();
    Combo6->addEntry(MorningLateness);
    for (const QString& line : lines) {
        // A line without ":" (a blank line, a hand edit) is no code.
        if (!splitCode(line)) continue;
        Clasfi->addItem(line);
        Combo6->addEntry(line);
    }
    Combo6->setListIndex(0);
}

void StudentsSelect::ItemsLoad_Click() {
    QString error;
    fillCodeLists(readLineList(codesFilePath(), &error));
    if (!error.isEmpty()) ShowMessage(Title, QStringLiteral("تعذرت قراءة الرموز السلوكية") + CrLf + error, 1, 1);
}

// Adds a line to the editor list alone; Combo6 and the file follow when ImClass_Click saves. Both
// parts are required.
void StudentsSelect::ItemsAdd_Click() {
    const QString code = Text4->text(), description = ClAdd->text();
    if (code.isEmpty() || description.isEmpty()) return;
    if (code.contains(QLatin1Char(':')) || description.contains(QLatin1Char(':'))) {
        ShowMessage(Title, QStringLiteral("لا يقبل الرمز ولا التصنيف النقطتين \":\" لأنهما تفصلان بينهما في الملف"), 1, 0);
        return;
    }
    Clasfi->addItem(code + QLatin1Char(':') + description);
    ClAdd->clear();
    Text4->clear();
}

// Moves a line back into the input fields for editing and takes it off the list. Adding it again
// puts it at the end.
void StudentsSelect::Clasfi_DblClick() {
    QListWidgetItem* item = Clasfi->currentItem();
    if (!item) return;
    const std::optional<CodeParts> parts = splitCode(item->text());
    Text4->setText(parts ? parts->code : item->text());
    ClAdd->setText(parts ? parts->description : QString());
    // takeItem hands ownership to the caller, so the item has to be deleted here.
    delete Clasfi->takeItem(Clasfi->row(item));
}

void StudentsSelect::RemoveIt_Click() {
    QListWidgetItem* item = Clasfi->currentItem();
    if (!item || !item->isSelected()) return;
    delete Clasfi->takeItem(Clasfi->row(item));
}

void StudentsSelect::ImClass_Click() {
    QStringList lines;
    for (int i = 0; i < Clasfi->count(); ++i) lines << Clasfi->item(i)->text();
    QString error;
    // A failed write returns with the panel open, so the edited lines are still there to save
    // again.
    if (!writeLineList(codesFilePath(), lines, &error)) {
        ShowMessage(Title, QStringLiteral("تعذر حفظ الرموز السلوكية، وبقي الملف كما كان") + CrLf + error, 1, 1);
        return;
    }
    // Reading the file back makes both lists show what was actually stored.
    fillCodeLists(readLineList(codesFilePath()));
    PicConfig->hide();
}

// The time panel shows only for entry 0. A code line hides it and supplies the description to
// Text3 and the code to Text5.
void StudentsSelect::Combo6_Click() {
    PicTime->show();
    if (Combo6->listIndex() >= 1) {
        PicTime->hide();
        const std::optional<CodeParts> parts = splitCode(Combo6->listText());
        Text3->setText(parts ? parts->description : QString());
        Text5->setText(parts ? parts->code : QString());
    }
}

// ---------------------------------------------------------------- named dates

void StudentsSelect::Command4_Click() {
    QStringList lines;
    QString error;
    for (const QString& line : readLineList(datesFilePath(), &error))
        if (namedDateOf(line)) lines << line;   // a line without a date is passed over
    if (!error.isEmpty()) ShowMessage(Title, QStringLiteral("تعذرت قراءة التواريخ المحفوظة") + CrLf + error, 1, 1);
    Combo2->clearEntries();
    Combo3->clearEntries();
    List2->clear();
    for (const QString& line : lines) {
        Combo2->addEntry(line);
        Combo3->addEntry(line);
        List2->addItem(line);
    }
    // Must be added last, because pickNamedDate recognises this entry by its position, not its
    // text. With no dates saved it is also entry 0.
    Combo2->addEntry(AddDate);
    Combo3->addEntry(AddDate);
    Combo2->setListIndex(0);
    Combo3->setListIndex(0);
    if (List2->count() > 0) List2->setCurrentRow(0);
    // Set after the selectors, since a pick in Combo2 writes to the same label; the period starts
    // out on today's date.
    if (data::MainShell* shell = data::mainShell()) Label5->setText(shell->todayText());
}

namespace {
// A period field from a named-dates list: the editor for its last item.
void pickNamedDate(ui::SelectorCombo* combo, QLabel* field, QFrame* editor) {
    const int i = combo->listIndex();
    if (i < 0) return;
    // With three saved dates the selector has four entries, so index 3 opens the editor and 0 to 2
    // put their date in the field.
    if (i == combo->entryCount() - 1) {
        editor->move(0, 0);
        editor->show();
        editor->raise();
        return;
    }
    if (const std::optional<QString> date = namedDateOf(combo->listText())) field->setText(*date);
}
} // namespace

void StudentsSelect::Combo2_Click() { pickNamedDate(Combo2, Label5, Picture7); }
void StudentsSelect::Combo3_Click() { pickNamedDate(Combo3, Label6, Picture7); }

// Adds a "name:date" line to the list; the prompt still showing in Label13 means no date was
// picked. Nothing reaches the file until Image3_Click.
void StudentsSelect::Command14_Click() {
    if (Text8->text().isEmpty() || Label13->text() == DatePrompt) return;
    List2->addItem(Text8->text() + QLatin1Char(':') + Label13->text());
    Text8->clear();
    Label13->setText(DatePrompt);
}

void StudentsSelect::Image5_Click() {
    QListWidgetItem* item = List2->currentItem();
    if (!item || !item->isSelected()) return;
    delete List2->takeItem(List2->row(item));
}

void StudentsSelect::Image3_Click() {
    QStringList lines;
    for (int i = 0; i < List2->count(); ++i) lines << List2->item(i)->text();
    QString error;
    // Written before the reload, because Command4 rebuilds List2 from the file and would discard
    // unsaved lines.
    if (!writeLineList(datesFilePath(), lines, &error)) {
        ShowMessage(Title, QStringLiteral("تعذر حفظ التواريخ، وبقي الملف كما كان") + CrLf + error, 1, 1);
        return;
    }
    // The load opens the editor when no date is left; saving closes it.
    Command4->click();
    Picture7->hide();
}

} // namespace velmora::reg
