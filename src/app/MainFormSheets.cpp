// The main window's sheet commands that prepare one layout each: the hidden
// sheet buttons with their scope boxes, and the Quran-memorisation items.
// Both run through a printing::BatchRunner: one class is previewed, a ticked
// scope prints every class of it.
#include "app/MainForm.h"

#include "data/SectionList.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"
#include "printing/ClassRoster.h"
#include "printing/ReportHeader.h"
#include "printing/MarksReports.h"
#include "printing/SheetCommands.h"
#include "data/SharedState.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/ReportError.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

namespace velmora {

using printing::BatchClass;
using printing::BatchRunner;
using printing::BatchScope;

void MainForm::buildSheetButtons() {
    // The scope boxes, hidden on the print panel.
    const QFont font = ui::vbFont(QStringLiteral("Al Murn Cool"), 11);
    auto makeBox = [&](const QString& name, const QString& caption, double left) {
        auto* box = new QCheckBox(caption, PicPrint);
        box->setObjectName(name);
        box->setFont(font);
        ui::place(box, left, 1875, 1620, 270);
        box->setVisible(false);
        return box;
    };
    ChAll = makeBox(QStringLiteral("ChAll"), QStringLiteral("جميع المدرسة"), 2730);
    ChOneClass = makeBox(QStringLiteral("ChOneClass"), QStringLiteral("جميع الصف"), 4440);
    connect(ChAll, &QCheckBox::clicked, this, ui::guard(lcApp(), "MainForm::ChAll_Click", [this] { ChAll_Click(); }));
    connect(ChOneClass, &QCheckBox::clicked, this,
            ui::guard(lcApp(), "MainForm::ChOneClass_Click", [this] { ChOneClass_Click(); }));

    // The sheet buttons, hidden on the page StuNames(0).
    for (const printing::SheetButtonPlan& plan : printing::sheetButtonPlans()) {
        auto* b = new QPushButton(plan.caption, StuNames[0]);
        b->setObjectName(plan.button);
        ui::place(b, 3915, plan.top, plan.width, plan.height);
        b->setVisible(false);
        connect(b, &QPushButton::clicked, this,
                ui::guard(lcApp(), "MainForm::SheetButton_Click",
                          [this, name = plan.button] { SheetButton_Click(name); }));
        SheetButtons.insert(plan.button, b);
    }

    // The marks-sheet buttons on StuNames(2); their option is Check1.
    for (const printing::MarksButtonPlan& plan : printing::marksButtonPlans()) {
        auto* b = new QPushButton(plan.caption, StuNames[2]);
        b->setObjectName(plan.button);
        ui::place(b, 3885, plan.top, plan.width, 270);
        b->setVisible(false);
        connect(b, &QPushButton::clicked, this,
                ui::guard(lcApp(), "MainForm::MarksButton_Click",
                          [this, name = plan.button] { MarksButton_Click(name); }));
        MarksButtons.insert(plan.button, b);
    }
}

void MainForm::tellSheetFailure(const QString& what) {
    log::failure(lcApp(), what, log::currentLogReason());
    ui::ShowMessage(QStringLiteral("تنبيه"), BatchRunner::messageForCurrentError(), 1, 0);
}

void MainForm::ChAll_Click() { ChOneClass->setChecked(false); }

void MainForm::ChOneClass_Click() { ChAll->setChecked(false); }

BatchScope MainForm::batchScope(bool knowsWholeGrade) const {
    // A track class lists no subject entries of its own (those left in the
    // hidden subject selector belong to another section).
    if (data::classifySection(Sho3bah_1->listText()) == data::SectionKind::Track) return BatchScope::Selection;
    if (ChAll->isChecked()) return BatchScope::WholeSchool;
    if (knowsWholeGrade && ChOneClass->isChecked()) return BatchScope::WholeGrade;
    return BatchScope::Selection;
}

BatchRunner::Job MainForm::batchJob(BatchScope scope) const {
    BatchRunner::Job job;
    job.scope = scope;
    job.section = Sho3bah_1->listText();
    job.entries = Sho3bah_2->entries();
    job.selected = Sho3bah_2->listIndex();
    job.subject = Sho3bah_2->listText();
    return job;
}

void MainForm::wireBatchRunner(BatchRunner& runner) {
    runner.hooks().select = [this](int index) {
        if (index < Sho3bah_2->entryCount()) Sho3bah_2->setListIndex(index);
    };
    // A roster loader set through the runners' hook override (a test's)
    // stands in for this window's.
    if (runner.hooks().loadRoster) return;
    runner.hooks().loadRoster = [this](const BatchClass& cls) {
        printing::Header_Click(rosterConnection(), cls.section, cls.subject);
    };
}

void MainForm::SheetButton_Click(const QString& button) {
    const printing::SheetButtonPlan* plan = printing::sheetButtonPlan(button);
    if (!plan) return;
    BatchRunner runner;
    wireBatchRunner(runner);
    BatchRunner::Job job = batchJob(batchScope(!plan->wholeSchoolOnly));
    job.question = plan->wholeSchoolOnly ? printing::BatchQuestion::EachClass : printing::BatchQuestion::OncePerRun;
    job.batchName = plan->caption.trimmed();
    job.prepare = [plan](const BatchClass& cls) -> report::ReportLayout& {
        return printing::prepareSheetButton(*plan, cls.section, cls.subject);
    };
    try {
        runner.run(job);
    } catch (...) {
        tellSheetFailure(QStringLiteral("sheet button %1").arg(button));
    }
}

void MainForm::TF_Click(int index) {
    if (!TF.contains(index)) return;
    const QString caption = TF[index]->text();
    const QString section = Sho3bah_1->listText();
    const QString subject = Sho3bah_2->listText();
    auto& parts = printing::ClassEntryParts();
    parts[1] = section;
    parts[2] = subject;
    const QString title = printing::quranSheetTitle(section, subject, caption);
    try {
        Header_Click();
        Reports_Click();
        if (index == 0 || index == 4) {
            // The configurable marks sheet, portrait: the Quran scheme for
            // item 0 whatever subject is chosen, the chosen subject's for 4.
            prepare_header(QStringLiteral("aa_custum_report"), index, title, 1, QStringLiteral("show"),
                           index == 0 ? QStringLiteral("quran") : QString());
            return;
        }
    } catch (...) {
        tellSheetFailure(QStringLiteral("Quran item %1 for %2").arg(index).arg(title));
        return;
    }
    // Items 1 to 3 only load and prepare; item 5 has no sheet of its own.
    if (printing::quranSheetLayout(index).isEmpty()) return;

    BatchRunner runner;
    wireBatchRunner(runner);
    BatchRunner::Job job = batchJob(batchScope());
    // The chosen class's roster was loaded by the common steps above.
    if (job.scope == BatchScope::Selection) runner.hooks().loadRoster = {};
    job.batchName = caption;
    job.prepare = [index, caption](const BatchClass& cls) -> report::ReportLayout& {
        auto& entryParts = printing::ClassEntryParts();
        entryParts[1] = cls.section;
        entryParts[2] = cls.subject;
        return printing::prepareQuranSheet(index, printing::quranSheetTitle(cls.section, cls.subject, caption));
    };
    try {
        runner.run(job);
    } catch (...) {
        tellSheetFailure(QStringLiteral("Quran item %1").arg(index));
    }
}

void MainForm::ToSave_Click(int index) {
    if (!ToSave.contains(index)) return;
    data::BatchGradeText = Sho3bah_1->listText() + QLatin1Char('-') + Sho3bah_2->listText();
    try {
        ReportsMarks_Click();
    } catch (...) {
        tellSheetFailure(QStringLiteral("preparing the marks sheets of marks item %1").arg(index));
        return;
    }
    const QString layoutName = printing::marksMenuLayout(index);
    // The notice items have no sheet here: nothing to ask, nothing to print.
    if (layoutName.isEmpty()) return;

    BatchRunner runner;
    wireBatchRunner(runner);
    BatchRunner::Job job = batchJob(batchScope());
    job.question = printing::BatchQuestion::OncePerRun;
    job.gradeFromSelected = true;
    job.batchName = ToSave[index]->text().trimmed();
    job.prepare = [layoutName](const BatchClass& cls) -> report::ReportLayout& {
        printing::ReportsMarks(cls.section, cls.subject);
        return report::layout(layoutName);
    };
    try {
        runner.run(job);
    } catch (...) {
        tellSheetFailure(QStringLiteral("marks item %1").arg(index));
    }
}

void MainForm::MarksButton_Click(const QString& button) {
    const printing::MarksButtonPlan* plan = printing::marksButtonPlan(button);
    if (!plan) return;
    const bool showTrack = Check1->isChecked();
    BatchRunner runner;
    wireBatchRunner(runner);
    // A malformed entry is refused before its roster is loaded.
    runner.hooks().loadRoster = [this, load = runner.hooks().loadRoster](const BatchClass& cls) {
        if (!printing::marksButtonSlots(cls.subject, false))
            throw printing::RosterError(QStringLiteral("الفصل \"%1\" ليس على الصورة مسار-فصل-صف").arg(cls.subject));
        if (load) load(cls);
    };
    // These buttons know only the whole-school scope.
    BatchRunner::Job job = batchJob(batchScope(false));
    job.question = printing::BatchQuestion::None;
    job.batchName = plan->caption.trimmed();
    job.prepare = [plan, showTrack](const BatchClass& cls) -> report::ReportLayout& {
        return printing::prepareMarksButton(*plan, cls.subject, showTrack);
    };
    try {
        runner.run(job);
    } catch (...) {
        tellSheetFailure(QStringLiteral("marks button %1").arg(button));
    }
}

} // namespace velmora
