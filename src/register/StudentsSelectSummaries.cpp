// The register's four printed summaries, as the query panel runs them: the
// day, month or period list (Command7), the notice for one student (Check3,
// then a click in the student list, which presses Command8), the class
// totals (Command3) and the monthly morning-lateness grid (Command10). The
// rows and texts come from RegisterSummaries; this file reads the controls,
// says what is missing and previews. A file written or offered for a summary
// is named after what it holds: the list by its kind and dates (it covers
// every class), the notice by its student, the totals by the class listed,
// the grid by its month and the class listed.
#include "register/StudentsSelect.h"

#include "register/RegisterSummaries.h"

#include "calendar/PickTargets.h"
#include "data/SharedState.h"
#include "platform/log/Log.h"
#include "platform/report/Layout.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace velmora::reg {

namespace {

const QString DateTitle = QStringLiteral("التاريخ");
const QString Title = QStringLiteral("تنبيه");

} // namespace

bool StudentsSelect::runSummary(const char* what, const QString& lead, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcRegister(), QStringLiteral("preparing ") + QLatin1String(what), reason);
        ShowMessage(Title, lead + QStringLiteral("\r\n") + reason, 1, 1);
    }
    return false;
}

RegisterTable StudentsSelect::queryTable() const {
    return Kind[1]->isChecked() ? RegisterTable::Behaviour : RegisterTable::Absence;
}

ExcuseFilter StudentsSelect::queryExcuse() const {
    if (Excuse[1]->isChecked()) return ExcuseFilter::Excused;
    if (Excuse[2]->isChecked()) return ExcuseFilter::All;
    return ExcuseFilter::Unexcused;
}

QStringList StudentsSelect::listedRecords() const {
    QStringList out;
    for (int i = 0; i < List1->count(); ++i) out << List1->item(i)->text();
    return out;
}

void StudentsSelect::Command7_Click() {
    ListRequest request;
    request.table = queryTable();
    request.excuse = queryExcuse();
    request.scope = Period[2]->isChecked() ? ListScope::Month : Period[3]->isChecked() ? ListScope::Period : ListScope::Day;
    request.start = Label5->text();
    request.end = Label6->text();
    if (const QString refusal = listRefusal(request); !refusal.isEmpty()) {
        ShowMessage(DateTitle, refusal, 1, 0);
        return;
    }
    runSummary("the absence and lateness list", QStringLiteral("تعذر إعداد القائمة"), [&] {
        const ListSummary list = buildList(*store_, request);
        report::ReportLayout& l = report::layout(QStringLiteral("Abcentees"));
        prepareList(l, list);
        // The list covers every class: named by its kind and dates alone.
        l.setDocumentTitle(list.fileTitle, list.fileSpan);
        summaryRows_ = list.rows;
        l.Show();
    });
}

void StudentsSelect::Check3_Click() {
    if (!Check3->isChecked()) return;
    SelectList->clearSelection();
    PicFind->hide();
    PicNew->show();
    PicNew->raise();
    Picture3->hide();
}

void StudentsSelect::SelectList_Click() {
    if (!Check3->isChecked()) return;
    PicFind->show();
    PicFind->raise();
    List1->setCurrentRow(SelectList->currentRow());
    Command8->click();
    Check3->setChecked(false);
    SelectList->clearSelection();
}

void StudentsSelect::Command8_Click() {
    if (!Check3->isChecked()) return;
    NoticeRequest request;
    request.table = queryTable();
    request.excuse = queryExcuse();
    request.start = Label5->text();
    request.end = Label6->text();
    request.record = List1->currentItem() ? List1->currentItem()->text() : QString();
    request.name = SelectList->currentItem() ? SelectList->currentItem()->text() : QString();
    // A notice is built whole or not shown: a failure says so instead of
    // printing the entries read before it.
    runSummary("the behaviour notice", QStringLiteral("تعذر إعداد الإشعار، ولم يعرض"), [&] {
        const NoticeSummary notice = buildNotice(*store_, request);
        report::ReportLayout& l = report::layout(QStringLiteral("Abcentees"));
        prepareNotice(l, notice);
        l.setDocumentTitle(QStringLiteral("إشعار"), request.name);
        summaryRows_ = notice.rows;
        l.Show();
    });
    Picture3->show();
    PicNew->hide();
}

void StudentsSelect::Command3_Click() {
    if (Label5->text() == StartPrompt || dateKey(Label5->text()) == 0) {
        ShowMessage(DateTitle, QStringLiteral("  فضلا حدد التاريخ  "), 1, 0);
        return;
    }
    // The totals always read the lateness table.
    Kind[1]->setChecked(true);
    runSummary("the class totals", QStringLiteral("تعذر إعداد الإحصائية"), [&] {
        const TotalsSummary totals = buildTotals(*store_, listedRecords());
        report::ReportLayout& l = report::layout(QStringLiteral("AbcenteesAll"));
        prepareTotals(l, totals);
        l.setDocumentTitle(QStringLiteral("إحصائية"), listedClassName());
        summaryRows_ = totals.rows;
        if (List1->count() > 0) List1->setCurrentRow(List1->count() - 1);
        l.Show();
    });
}

void StudentsSelect::Command10_Click() {
    if (Label5->text() == StartPrompt || dateKey(Label5->text()) == 0) {
        ShowMessage(Title, QStringLiteral(" فضلا حدد التاريخ "), 1, 0);
        requestPick(calendar::RegisterField::Label5);
        setEnabled(false);
        return;
    }
    // The month's days come from the date itself, whatever month the
    // calendar showed last.
    const std::optional<MonthShape> shape = monthShapeOf(Label5->text());
    if (!shape) {
        ShowMessage(Title, QStringLiteral("التاريخ المحدد خارج التقويم، فضلا حدد تاريخا آخر"), 1, 1);
        return;
    }
    GridRequest request;
    request.start = Label5->text();
    request.records = listedRecords();
    for (int i = 0; i < SelectList->count(); ++i) request.names << SelectList->item(i)->text();
    request.className = listedClassName();
    runSummary("the monthly lateness grid", QStringLiteral("تعذر إعداد نموذج التأخر"), [&] {
        const GridSummary grid = buildGrid(*store_, request, *shape);
        report::ReportLayout& l = report::layout(QStringLiteral("AbcentLand"));
        prepareGrid(l, grid);
        l.setDocumentTitle(QStringLiteral("نموذج التأخر"),
                           request.className.isEmpty() ? grid.month : grid.month + QStringLiteral(" - ") + request.className);
        summaryRows_ = grid.rows;
        if (List1->count() > 0) {
            List1->setCurrentRow(List1->count() - 1);
            SelectList->setCurrentRow(SelectList->count() - 1, QItemSelectionModel::NoUpdate);
        }
        l.Show();
        data::BatchPrintConfirmed = false;
        ui::MsgAnswerOk = ui::MsgAnswerCancel = ui::MsgAnswerYes = ui::MsgAnswerNo = false;
    });
}

void StudentsSelect::chooseClass(const QString& section, const QString& subject) {
    for (int i = 0; i < Sho3bah_1->entryCount(); ++i) {
        if (Sho3bah_1->entry(i) != section) continue;
        Sho3bah_1->setListIndex(i);
        for (int j = 0; j < Sho3bah_2->entryCount(); ++j)
            if (Sho3bah_2->entry(j) == subject) {
                Sho3bah_2->setListIndex(j);
                break;
            }
        return;
    }
}

} // namespace velmora::reg
