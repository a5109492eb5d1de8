// The register's browse panel: the list of saved entries around a day, and
// the clearing commands.
#include "register/StudentsSelect.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace velmora::reg {

namespace {
constexpr quint32 RowBack = 0x00DEDEDE;
constexpr quint32 RowHover = 0x00ECC7A7;
constexpr int RowStep = 380;   // 330 high and 50 apart
constexpr int RowsLeft = 150;  // the scrolled body's left edge in the panel
} // namespace

void StudentsSelect::addRowLabels(int i) {
    const int top = 45 + i * RowStep;
    auto* name = new ui::HoverLabel(rowsBody_);
    name->setObjectName(QStringLiteral("Labedit(%1)").arg(i));
    name->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    name->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12));
    name->setProperty("back", RowBack);
    name->setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(ui::vbColor(RowBack).name(),
                                                                       ui::vbColor(0x00FF0000).name()));
    name->setCursor(Qt::PointingHandCursor);
    ui::place(name, 1905 - RowsLeft, top, 3840, 330);
    connect(name, &ui::HoverLabel::clicked, this, [this, i] { Labedit_Click(i); });
    connect(name, &ui::HoverLabel::pointerMoved, this, [this, i] { Labedit_MouseMove(i); });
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
    name->show();
    date->show();
    rowsBody_->resize(rowsBody_->width(), ui::tw(top + 330 + 45));
}

void StudentsSelect::clearRows() {
    for (int i : Labedit.keys()) {
        if (i == 0) continue;
        delete Labedit.take(i);
        delete LabDate.take(i);
        delete LabId.take(i);
        delete Id_data.take(i);
    }
    Labedit[0]->setText(QStringLiteral("*"));
    LabDate[0]->clear();
    LabId[0]->clear();
    Id_data[0]->clear();
    rowsBody_->resize(rowsBody_->width(), ui::tw(45 + 330 + 45));
}

void StudentsSelect::addRow(int i, const RegisterEntry& e) {
    if (!Labedit.contains(i)) addRowLabels(i);
    Labedit[i]->setText(e.d1);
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
    const qint64 endKey = dateKey(Label8->text());
    const qint64 startKey = dateKey(Label11->text());
    const ExcuseFilter excuse = Check6->isChecked() ? ExcuseFilter::Excused : ExcuseFilter::Unexcused;
    QVector<RegisterEntry> entries;
    const bool ok = guarded(QStringLiteral("تعذرت قراءة السجلات المحفوظة"), [&] {
        entries = store_->listWindow(editTable(), endKey, startKey, excuse);
    });
    clearRows();
    if (ok)
        for (int i = 0; i < entries.size(); ++i) addRow(i, entries[i]);
    if (Labedit[0]->text().startsWith(QLatin1Char('*')))
        Labedit[0]->setText(QStringLiteral("* لا يوجد بيانات في هذا التاريخ"));
}

bool StudentsSelect::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && (watched == PicEdit || watched == rowsBody_)) PicEdit_MouseMove();
    return QWidget::eventFilter(watched, event);
}

QColor StudentsSelect::rowColor(int index) const {
    const ui::HoverLabel* l = Labedit.value(index);
    return l ? ui::vbColor(l->property("back").toUInt()) : QColor();
}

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
        if (l->property("back").toUInt() == RowBack) continue;
        l->setProperty("back", RowBack);
        l->setStyleSheet(QStringLiteral("background: %1; color: %2;")
                             .arg(ui::vbColor(RowBack).name(), ui::vbColor(0x00FF0000).name()));
    }
}

void StudentsSelect::Kind_Click(int) {
    const QString word = Kind[1]->isChecked() ? QStringLiteral("التأخر") : QStringLiteral("الغياب");
    Command18->setText(QStringLiteral("مسح جميع بيانات") + QLatin1Char(' ') + word);
}

void StudentsSelect::Labedit_Click(int) {}
void StudentsSelect::Option1_Click(int) {}
void StudentsSelect::Option3_Click(int) {}
void StudentsSelect::Check6_Click() {}
void StudentsSelect::Command11_Click() {}
void StudentsSelect::ImEdit_Click() {
    PicEdit->hide();
    Picture2->hide();
}
void StudentsSelect::Stu_Abcet_del_Click() {}
void StudentsSelect::Command13_Click() {}
void StudentsSelect::Command12_Click() {}
void StudentsSelect::Image1_Click() { Picture1->hide(); }
void StudentsSelect::Command18_Click() {}

} // namespace velmora::reg
