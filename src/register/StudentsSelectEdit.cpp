// The register's browse panel: the list of saved entries around a day, and
// the clearing commands.
#include "register/StudentsSelect.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"
#include "register/LineListFile.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace velmora::reg {

namespace {
// Lists the saved register entries between two dates as rows of labels, opens a clicked one for
// correction or deletion, and clears whole tables on request. ComEdit_Click reads the store and
// rebuilds the rows. Row 0 is permanent and doubles as the empty-list notice: while its text
// starts with a star, no row can be opened. Labedit_Click loads an entry by its hidden id and
// keeps that id in editId_, which Command11_Click and Stu_Abcet_del_Click need and set back to 0.
// Both, like the clearing commands, finish by clicking ComEdit, so the rows come from the store
// again.
constexpr quint32 RowBack = 0x00DEDEDE;
constexpr quint32 RowHover = 0x00ECC7A7;
constexpr int RowStep = 380;   // 330 high and 50 apart
constexpr int RowsLeft = 150;  // the scrolled body's left edge in the panel
} // namespace

// Builds the four labels of row i and files them under the same index in four maps, which is how a
// click on a name finds the date and id beside it. Row 2, for example, starts at 45 + 2 * 380 =
// 805 twips. The index must be new: inserting on a used key replaces the pointer while the old
// widget stays in rowsBody_.
void StudentsSelect::addRowLabels(int i) {
    const int top = 45 + i * RowStep;
    auto* name = new ui::HoverLabel(rowsBody_);
    name->setObjectName(QStringLiteral("Labedit(%1)").arg(i));
    name->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    name->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12));
    // The colour is also kept as a number, so that rowColor and PicEdit_MouseMove can tell the
    // row's state without parsing its style sheet.
    name->setProperty("back", RowBack);
    name->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(ui::vbColor(RowBack).name(),
                                                                       ui::vbColor(0x00FF0000).name()));
    name->setCursor(Qt::PointingHandCursor);
    // Positions are given for the panel, and the body begins 150 in from the panel's edge, so 1905
    // becomes 1755 here.
    ui::place(name, 1905 - RowsLeft, top, 3840, 330);
    connect(name, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Labedit_Click", [this, i] { Labedit_Click(i); }));
    connect(name, &ui::HoverLabel::pointerMoved, this,
            ui::guard(lcRegister(), "StudentsSelect::Labedit_MouseMove", [this, i] { Labedit_MouseMove(i); }));
    auto* date = new QLabel(rowsBody_);
    date->setObjectName(QStringLiteral("LabDate(%1)").arg(i));
    date->setAlignment(Qt::AlignCenter);
    date->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12));
    date->setStyleSheet(QStringLiteral("background: %1;").arg(ui::vbColor(RowBack).name()));
    ui::place(date, 390 - RowsLeft, top, 1380, 330);
    auto* record = new QLabel(rowsBody_);
    record->setObjectName(QStringLiteral("LabId(%1)").arg(i));
    record->hide();
    auto* id = new QLabel(rowsBody_);
    id->setObjectName(QStringLiteral("Id_data(%1)").arg(i));
    id->hide();   // it lay beyond the window's right edge
    Labedit.insert(i, name);
    LabDate.insert(i, date);
    LabId.insert(i, record);
    Id_data.insert(i, id);
    // Qt leaves a child hidden when it is added to a parent already on screen, so the two visible
    // labels are shown explicitly.
    name->show();
    date->show();
    // The body's height follows the row added last, so rows must be added in rising order. Row 2
    // gives 805 + 330 + 45 = 1180 twips.
    rowsBody_->resize(rowsBody_->width(), ui::tw(top + 330 + 45));
}

void StudentsSelect::clearRows() {
    // keys() returns a copy, so taking entries out of the map inside the loop does not disturb the
    // iteration.
    for (int i : Labedit.keys()) {
        if (i == 0) continue;
        delete Labedit.take(i);
        delete LabDate.take(i);
        delete LabId.take(i);
        delete Id_data.take(i);
    }
    ui::setWholeText(Labedit[0], QStringLiteral("*"));
    LabDate[0]->clear();
    LabId[0]->clear();
    Id_data[0]->clear();
    rowsBody_->resize(rowsBody_->width(), ui::tw(45 + 330 + 45));
}

// Fills row i, making its labels on first use. Row 0 survives clearRows, so a list of three
// entries reuses it and builds rows 1 and 2. The id is stored as decimal text, which Labedit_Click
// turns back into a number.
void StudentsSelect::addRow(int i, const RegisterEntry& e) {
    if (!Labedit.contains(i)) addRowLabels(i);
    ui::setWholeText(Labedit[i], e.d1);
    LabDate[i]->setText(e.dateText());
    LabId[i]->setText(e.d0);
    Id_data[i]->setText(QString::number(e.id));
}

RegisterTable StudentsSelect::editTable() const {
    return Option1[1]->isChecked() ? RegisterTable::Behaviour : RegisterTable::Absence;
}

void StudentsSelect::ComEdit_Click() {
    // No day picked since the window loaded: nothing to list.
    if (Label11->text() == QStringLiteral("Label11")) return;
    // Both keys have the same type and listWindow is given the end before the start, so a swapped
    // pair would still compile.
    const qint64 endKey = dateKey(Label8->text());
    const qint64 startKey = dateKey(Label11->text());
    const ExcuseFilter excuse = Check6->isChecked() ? ExcuseFilter::Excused : ExcuseFilter::Unexcused;
    QVector<RegisterEntry> entries;
    const bool ok = guarded("reading the stored entries", QStringLiteral("تعذرت قراءة السجلات المحفوظة"), [&] {
        entries = store_->listWindow(editTable(), endKey, startKey, excuse);
    });
    // The old rows go even when the read failed, so nothing from the previous list stays
    // clickable.
    clearRows();
    if (ok)
        for (int i = 0; i < entries.size(); ++i) addRow(i, entries[i]);
    if (Labedit[0]->text().startsWith(QLatin1Char('*')))
        ui::setWholeText(Labedit[0], QStringLiteral("* لا يوجد بيانات في هذا التاريخ"));
}

// Catches pointer moves over the panel and the gaps between rows, which the row labels do not
// report, and takes the highlight off. The event still goes on to the base filter.
bool StudentsSelect::eventFilter(QObject* watched, QEvent* event) {
    return ui::guardedOr(false, lcRegister(), "StudentsSelect::eventFilter", [&]() -> bool {
        if (event->type() == QEvent::MouseMove && (watched == PicEdit || watched == rowsBody_)) PicEdit_MouseMove();
        return QWidget::eventFilter(watched, event);
    });
}

QColor StudentsSelect::rowColor(int index) const {
    const ui::HoverLabel* l = Labedit.value(index);
    return l ? ui::vbColor(l->property("back").toUInt()) : QColor();
}

// Repaints the whole list in one pass, so a quick jump from one row to another leaves no second
// highlight behind.
void StudentsSelect::Labedit_MouseMove(int index) {
    if (Labedit[0]->text().startsWith(QLatin1Char('*'))) return;
    for (auto it = Labedit.begin(); it != Labedit.end(); ++it) {
        const quint32 back = it.key() == index ? RowHover : RowBack;
        it.value()->setProperty("back", back);
        it.value()->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                                      .arg(ui::vbColor(back).name(), ui::vbColor(0x00FF0000).name()));
    }
}

void StudentsSelect::PicEdit_MouseMove() {
    for (ui::HoverLabel* l : Labedit) {
        // Pointer moves arrive in streams; skipping plain rows avoids setting their style sheets
        // again each time.
        if (l->property("back").toUInt() == RowBack) continue;
        l->setProperty("back", RowBack);
        l->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                             .arg(ui::vbColor(RowBack).name(), ui::vbColor(0x00FF0000).name()));
    }
}

// The argument is not used. The caption follows Kind[1], the same button Command18_Click reads to
// choose its table, so the wording and the table cleared agree.
void StudentsSelect::Kind_Click(int) {
    const QString word = Kind[1]->isChecked() ? QStringLiteral("التأخر") : QStringLiteral("الغياب");
    Command18->setText(QStringLiteral("مسح جميع بيانات") + QLatin1Char(' ') + word);
}

namespace {
const QString Title = QStringLiteral("تنبيه");
const QString Gone = QStringLiteral("لم يعد هذا السجل موجودا، وقد أعيد عرض القائمة");

// Accepts ASCII 0 to 9 alone, so an empty text, "-5", "1 0" and Arabic-Indic digits are refused
// before any conversion.
bool allDigits(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
} // namespace

void StudentsSelect::Labedit_Click(int index) {
    if (Labedit[0]->text().startsWith(QLatin1Char('*')) || !Id_data.contains(index)) return;
    // The walk over selected students uses this same panel and its fields, so opening an entry now
    // would overwrite the student being entered.
    if (walking()) {
        ShowMessage(Title, QStringLiteral("أكمل إدخال الأسماء أو ألغه أولا"), 1, 0);
        return;
    }
    const RegisterTable table = editTable();
    const bool behaviour = table == RegisterTable::Behaviour;
    std::optional<RegisterEntry> entry;
    if (!guarded("reading an entry", QStringLiteral("تعذرت قراءة السجل"),
                 [&] { entry = store_->load(table, Id_data[index]->text().toLongLong()); }))
        return;
    if (!entry) {
        // Removed since the list was made (a purge, say).
        ShowMessage(Title, Gone, 1, 0);
        Picture2->hide();
        ComEdit->click();
        return;
    }
    Label4[1]->setVisible(behaviour);
    Picture2->show();
    Picture2->raise();
    EditRowIndex = QString::number(index);
    editId_ = entry->id;
    Label10->setText(LabDate[index]->text());
    // These controls serve the entry walk. Text1 and Text2 return further down for a behaviour
    // entry, whose minutes and hours they hold.
    for (QWidget* c : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command5), static_cast<QWidget*>(Command6),
                       static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text1)})
        c->hide();
    Command11->show();
    Stu_Abcet_del->show();
    // The code list serves both kinds here: the code of a lateness or
    // behaviour, the excuse of an absence.
    Combo6->show();
    Label4[0]->show();
    Label2->setText(entry->d0);
    ui::setWholeText(Label3, entry->d1);
    Check1->setChecked(entry->d10 == QLatin1String("1"));
    Text3->setText(entry->d9.toString());
    Text6->setText(entry->d12.isNull() ? QStringLiteral("0") : entry->d12.toString());
    if (behaviour) {
        Text2->show();
        Text1->show();
        Text2->setText(entry->d8.toString());
        Text1->setText(entry->d7.toString());
    }
    Option2[Check1->isChecked() ? 1 : 0]->setChecked(true);
    if (behaviour) {
        // A behaviour entry is matched on the whole list line kept in d13, whereas an absence is
        // matched on the code part in d11.
        const QString code = entry->d13.toString();
        int found = Combo6->entryCount() - 1;
        for (int i = 0; i < Combo6->entryCount(); ++i)
            if (Combo6->entry(i) == code) {
                found = i;
                break;
            }
        Combo6->setListIndex(found);
    } else {
        // An excused absence shows its own excuse code when the list has it.
        if (Check1->isChecked())
            for (int i = 1; i < Combo6->entryCount(); ++i)
                if (const std::optional<CodeParts> p = splitCode(Combo6->entry(i));
                    p && p->code == entry->d11.toString()) {
                    Combo6->setListIndex(i);
                    break;
                }
        // Written after the selector is set, because Combo6_Click replaces both fields with the
        // chosen line's description and code; the stored excuse has to land last.
        Text3->setText(entry->d9.toString());
        Text5->setText(entry->d11.toString());
        PicTime->hide();
    }
}

// The id in editId_ belongs to the table that was chosen when the entry was opened, and saving
// asks editTable() again. Closing the panel keeps that id from being applied to the other table.
void StudentsSelect::Option1_Click(int) {
    Picture2->hide();
    ComEdit->click();
    Label4[1]->hide();
}

void StudentsSelect::Option3_Click(int index) {
    Picture2->hide();
    Check6->setChecked(index == 1);   // a change lists again
}

void StudentsSelect::Check6_Click() { ComEdit->click(); }

// Writes the panel's fields back to the entry in editId_, where 0 means none is open. An excused
// entry needs a line from the code list (index 1 or above), and a behaviour entry without such a
// line needs a time. After a failed write the panel stays open with the typed values.
void StudentsSelect::Command11_Click() {
    if (editId_ == 0) return;
    const bool behaviour = editTable() == RegisterTable::Behaviour;
    if (Option2[1]->isChecked() && Combo6->listIndex() <= 0) {
        ShowMessage(QString(), QStringLiteral("فضلا حدد العذر "), 1, 0);
        return;
    }
    if (behaviour && Combo6->listIndex() <= 0) {
        const QString minutes = Text1->text().trimmed(), hours = Text2->text().trimmed();
        // The texts are joined, not added: minutes "5" and hours "0" give "50", which passes,
        // while "0" and "0" give "00", which is 0 and is refused. Digits too long for 64 bits also
        // convert to 0.
        if (!allDigits(minutes) || !allDigits(hours) || (minutes + hours).toLongLong() <= 0) {
            ShowMessage(Title, QStringLiteral("فضلا حدد الساعة والدقيقة"), 1, 0);
            return;
        }
    }
    const bool excused = Check1->isChecked();
    EntryCorrection c;
    c.d10 = excused ? QStringLiteral("1") : QStringLiteral("0");
    c.d12 = leadingNumber(Text6->text());
    if (excused) c.d9 = Text3->text();
    if (behaviour) {
        c.d7 = Text1->text().trimmed();
        c.d8 = Text2->text().trimmed();
        // The code's number; for morning lateness the excuse's code, and
        // none when it is not excused.
        if (Combo6->listIndex() >= 1)
            c.d11 = leadingNumber(splitCode(Combo6->listText()).value_or(CodeParts{}).code);
        else
            c.d11 = excused ? leadingNumber(Text5->text()) : 0;
        c.d13 = Combo6->listText();
    } else if (excused) {
        // An absence keeps the code as text, while a behaviour entry keeps its leading number.
        c.d11 = Text5->text();
    }
    int changed = 0;
    if (!guarded("correcting an entry", QStringLiteral("لم يعدل السجل، ولم يتغير شيء"),
                 [&] { changed = store_->correct(editTable(), editId_, c); }))
        return;
    // A count of 0 means the entry was no longer there to change, so the user is told it is gone;
    // the list is read again either way.
    ShowMessage(QString(), changed ? QStringLiteral("تم تعديل السجل") : Gone, 1, 0);
    Picture2->hide();
    editId_ = 0;
    ComEdit->click();
}

void StudentsSelect::ImEdit_Click() {
    PicEdit->hide();
    Picture2->hide();
}

// Asks first, then deletes the open entry. Refusal, failure and success alike close the panel,
// forget the id and list again.
void StudentsSelect::Stu_Abcet_del_Click() {
    if (editId_ == 0) return;
    ShowMessage(QString(), QStringLiteral("هل تريد حذف هذا السجل"), 2, 1, ui::Focus::Safe);
    if (!MsgAnswerCancel && MsgAnswerOk) {
        int removed = 0;
        if (guarded("deleting an entry", QStringLiteral("لم يحذف السجل"), [&] { removed = store_->remove(editTable(), editId_); }))
            ShowMessage(QString(), removed ? QStringLiteral("تم حذف السجل") : Gone, 1, 0);
    }
    editId_ = 0;
    Picture2->hide();
    ComEdit->click();
}

// Shared by the three clearing commands. A refusal returns at once and leaves the list alone;
// after a failed clear the confirmation is skipped but the list is still read again. An entry left
// open in the panel may vanish here, which Command11_Click notices by its count of 0.
void StudentsSelect::purge(RegisterTable table, const QString& question, const QString& confirmation) {
    ShowMessage(QString(), question, 2, 1, ui::Focus::Safe);
    if (MsgAnswerCancel || !MsgAnswerOk) return;
    if (guarded("purging the entries", QStringLiteral("لم تمسح البيانات، ولم يتغير شيء"), [&] { store_->clear(table); }))
        ShowMessage(QString(), confirmation, 1, 0);
    // The browse list shows what is left.
    ComEdit->click();
}

void StudentsSelect::Command13_Click() {
    purge(RegisterTable::Absence, QStringLiteral("هل تريد مسح جميع بيانات الغياب"),
          QStringLiteral("تم مسح جميع بيانات الغياب"));
}

void StudentsSelect::Command12_Click() {
    purge(RegisterTable::Behaviour, QStringLiteral("هل تريد مسح جميع بيانات السلوكيات"),
          QStringLiteral("تم مسح جميع بيانات التأخر"));
}

void StudentsSelect::Image1_Click() { Picture1->hide(); }

void StudentsSelect::Command18_Click() {
    const bool behaviour = Kind[1]->isChecked();
    const QString word = behaviour ? QStringLiteral("التأخر") : QStringLiteral("الغياب");
    purge(behaviour ? RegisterTable::Behaviour : RegisterTable::Absence,
          QStringLiteral("هل تريد مسح جميع بيانات ") + word, QStringLiteral("تم حذف السجل"));
}

} // namespace velmora::reg
