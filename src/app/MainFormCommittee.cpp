// The main window's committee panel: its picture bars, the seat-number
// stickers (Command6, LabelP) and the answer-sheet receipts (Command9,
// ExSign). The rules are in exams/Committee.h; this file wires them to the
// selectors, the panel's texts, the roster load and the output.
#include "app/MainForm.h"

#include "data/DataRoot.h"
#include "data/SharedState.h"
#include "exams/Committee.h"
#include "exams/DataBaseSave.h"
#include "exams/ExamDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/report/Layout.h"
#include "platform/report/Output.h"
#include "platform/report/ReportError.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "printing/BatchRunner.h"
#include "printing/ClassRoster.h"
#include "printing/ReportHeader.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

namespace {

const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");
const QString ReceiptsBatch = QStringLiteral("بيان استلام أوراق الإجابات");

void tell(const QString& text) { ui::ShowMessage(Title, text, 1, 0); }

} // namespace

void MainForm::Image5_Click(int index) {
    switch (index) {
    case 0:
    case 1:
        // Both bars print the same stickers; Check2 keeps which was pressed.
        Check2->setChecked(index == 1);
        Command6->click();
        break;
    case 2:
        CommeteePic->hide();
        break;
    case 3:
        Command9->click();
        break;
    case 4:
        // The label editor holds this window disabled until it unloads.
        exams::DataBaseSave::Show();
        break;
    default:
        break;
    }
}

void MainForm::Command6_Click() {
    const exams::CommitteeSettings settings = committeeSettings_;
    const QStringList entries = Sho3bah_2->entries();
    // The committee's class by its position; when the list has changed
    // since it was chosen, by its text.
    int index = settings.classIndex;
    if (index < 0 || index >= entries.size() || (!settings.classText.isEmpty() && entries[index] != settings.classText))
        index = settings.classText.isEmpty() ? -1 : int(entries.indexOf(settings.classText));
    if (index < 0) {
        tell(QStringLiteral("لم يُحدَّد فصل اللجنة، فلا تُطبع ملصقات الأرقام."));
        return;
    }
    Sho3bah_2->setListIndex(int(entries.size()) - 1);
    Sho3bah_2->setListIndex(index);
    const QString entry = Sho3bah_2->listText();
    std::array<QString, 3> parts;
    if (!exams::seatEntryParts(entry, &parts)) {
        tell(QStringLiteral("الفصل «%1» ليس بصيغة المسار-الفصل-الصف، فلا تُطبع له ملصقات الأرقام.").arg(entry));
        return;
    }
    printing::ClassEntryParts() = parts;

    const QString committee = Text1->text();
    const QString secondLine = Text2->text();
    exams::SeatRows& rows = exams::seatRows();
    try {
        {
            db::Connection conn;
            conn.Open(data::connectionText());
            const QVector<exams::SeatStudent> students = exams::readSeatStudents(conn, parts);
            // Continued numbering counts the students of the earlier classes
            // of the group, each with its own query.
            const int counter = students.isEmpty()
                                    ? 0
                                    : exams::seatCounterStart(settings, entries, index,
                                                              [&conn](const std::array<QString, 3>& p) {
                                                                  return exams::countSeatStudents(conn, p);
                                                              });
            const QString prefix = settings.classSeries ? exams::seatPrefix(settings.classText) : QString();
            rows.fill(students, prefix, counter, committee, secondLine);
        }
        report::ReportLayout& layout = report::layout(QStringLiteral("LabelP"));
        layout.setDataSource(&rows);
        layout.setDocumentTitle(QStringLiteral("ملصقات الأرقام"), entry);
        layout.Show();
    } catch (...) {
        // Nothing half-numbered is shown.
        rows.rebuild();
        const QString reason = log::currentReason();
        log::failure(lcApp(), QStringLiteral("preparing the seat stickers of %1").arg(entry), reason);
        tell(QStringLiteral("تعذر تجهيز ملصقات الأرقام، فلم يُعرض شيء.") + CrLf + reason);
    }
}

void MainForm::Command9_Click() {
    using printing::BatchClass;
    using printing::BatchRunner;
    using printing::BatchScope;
    const BatchScope scope = batchScope(false) == BatchScope::WholeSchool ? BatchScope::WholeSchool : BatchScope::Selection;
    BatchLastIndex = scope == BatchScope::WholeSchool ? Sho3bah_2->entryCount() - 1 : 0;
    if (BatchLastIndex < 0) return; // no class in the list: no sheet

    // The subject heads come from the committee's class in the exam
    // timetable; without a committee class they stay "-".
    QStringList subjects;
    const QString gradeClass = exams::committeeGradeClass(committeeSettings_.classText);
    if (!gradeClass.isEmpty()) {
        try {
            db::Connection conn;
            exams::ExamDatabase::open(conn);
            for (const exams::ExamTimetableRow& row : exams::ExamDatabase::timetableOf(conn, gradeClass))
                subjects << row.d4;
        } catch (const db::DbError& e) {
            subjects.clear();
            log::failure(lcApp(), QStringLiteral("reading the exam timetable of %1").arg(gradeClass), e.message());
            tell(QStringLiteral("تعذر قراءة جدول الاختبارات، فتبقى عناوين المواد «-».") + CrLf + e.message());
        }
        if (subjects.size() > exams::ReceiptSubjectHeads)
            tell(QStringLiteral("لـ«%1» في جدول الاختبارات %2 مادة، ولا يتسع الكشف إلا لثماني مواد، فتظهر الثماني "
                                "الأولى.")
                     .arg(gradeClass)
                     .arg(subjects.size()));
    }

    BatchRunner runner;
    wireBatchRunner(runner);
    BatchRunner::Job job = batchJob(scope);
    job.question = printing::BatchQuestion::None;
    job.batchName = ReceiptsBatch;
    // A batch is one print session: one printer look-up, or one PDF.
    report::PrintSession session(ReceiptsBatch);
    runner.hooks().print = [&session](report::ReportLayout& layout) { layout.PrintReport(session); };
    runner.hooks().finishPrinting = [&session] { session.finish(); };
    const bool showSection = Check1->isChecked();
    const QString committee = Text1->text();
    job.prepare = [&](const BatchClass& cls) -> report::ReportLayout& {
        report::ReportLayout& layout = report::layout(QStringLiteral("ExSign"));
        const QString caption = exams::receiptCaption(cls.subject, showSection, printing::ClassEntryParts());
        printing::FillReportHeader(layout, printing::ReportHeaderArgs{committee, caption, QStringLiteral("Label1"),
                                                                      data::CurrentTeacherName,
                                                                      QStringLiteral("Image1")});
        layout.Sections(QStringLiteral("Section4")).Controls(QStringLiteral("Label2")).setCaption(QStringLiteral("المادة:"));
        exams::setReceiptHeads(layout, subjects);
        printing::bindClassRoster(layout);
        return layout;
    };
    try {
        runner.run(job);
    } catch (...) {
        tellSheetFailure(QStringLiteral("answer-sheet receipts"));
    }
}

} // namespace velmora
