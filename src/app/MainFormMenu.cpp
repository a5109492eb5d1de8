// The main menu (label array MainSelect on the drop-down panels), the print
// menu (Label1) and the sheet commands of the lists panel.
#include "app/MainForm.h"
#include "platform/BidiText.h"

#include "app/MyHelp.h"
#include "data/DataRoot.h"
#include "data/LabelsWindow.h"
#include "data/RegisterWindow.h"
#include "data/SchoolData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"
#include "printing/ClassRoster.h"
#include "printing/ListsPanel.h"
#include "printing/MarksBatch.h"
#include "register/StudentsSelect.h"
#include "students/Imp_Masarat.h"
#include "students/Imp_SSL.h"
#include "students/Reset_ids.h"
#include "students/SchoolInfoIni.h"
#include "students/StudentsReorder.h"

#include <QCheckBox>
#include <QFrame>

namespace velmora {

namespace {
const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");
} // namespace

void MainForm::MainSelect_Click(int index) {
    // The chosen item closes its menu first: nothing of the menu stays drawn
    // behind what the command opens, and no item is left under the pointer
    // when a question it asks is closed.
    closeMenus();
    switch (index) {
    case 0:
        // The program's web page, through the message box's link.
        ui::MGForm::openWebPage(VelmoraWebPage);
        break;
    case 1:
        pic_subject_list->show();
        pic_subject_list->raise();
        break;
    case 2:
        // The repair window disables the main window through its own token.
        students::Reset_ids::showRepair();
        break;
    case 3:
        // The register: it disables the main window while it is open.
        reg::StudentsSelect::openFromMainMenu();
        break;
    case 5:
        if (Sho3bah_2->entryCount() == 0)
            ShowMessage(Title, QStringLiteral(" حصل خطأ في التعرف على أسماء الصفوف"), 1, 1);
        // Otherwise it names a window that this program does not have.
        break;
    case 6:
        showMinimized();
        MyHelp::instance()->show();
        break;
    case 7:
        // The courses import sets the chooser's mode and pattern and shows
        // it; the chooser's token keeps the main window disabled.
        students::Imp_SSL::instance()->RunExcel_Click();
        break;
    case 8:
        students::StudentsReorder::showEditor();
        break;
    case 9:
        deleteAllCourseClasses();
        break;
    case 13:
        students::Imp_Masarat::instance()->RunExcel_Click();
        break;
    case 14:
        deleteAllStudents();
        break;
    default:
        // 4, 10, 11 and 12 name windows that this program
        // does not have: nothing happens and the main window stays enabled.
        break;
    }
}

void MainForm::deleteAllStudents() {
    ShowMessage(Title, QStringLiteral("هل تريد مسح جميع البيانات؟") + CrLf, 2, 1, ui::Focus::Safe);
    if (MsgAnswerCancel) return;
    try {
        db::Connection conn;
        conn.Open(data::connectionText());
        // Both lists go together or not at all.
        db::Transaction tx(conn);
        conn.Execute(QStringLiteral("DELETE   * FROM  masarat  "));
        conn.Execute(QStringLiteral("DELETE   * FROM  t1  "));
        tx.commit();
    } catch (const db::DbError& e) {
        log::failure(lcApp(), QStringLiteral("deleting all students"), e.message());
        ShowMessage(Title, QStringLiteral("تعذر مسح الأسماء، ولم يتغير شيء من البيانات") + CrLf + e.message(), 1, 1);
        return;
    }
    Sho3bah_1->clearEntries();
}

void MainForm::deleteAllCourseClasses() {
    ShowMessage(Title, QStringLiteral("هل تريد مسح جميع بيانات الفصول"), 2, 1, ui::Focus::Safe);
    if (MsgAnswerCancel) return;
    try {
        db::Connection conn;
        conn.Open(data::connectionText());
        db::Transaction tx(conn);
        conn.Execute(QStringLiteral("DELETE   * FROM  T1 "));
        tx.commit();
    } catch (const db::DbError& e) {
        log::failure(lcApp(), QStringLiteral("deleting all course classes"), e.message());
        ShowMessage(Title, QStringLiteral("تعذر مسح بيانات الفصول، ولم يتغير شيء من البيانات") + CrLf + e.message(), 1,
                    1);
        return;
    }
    // The course sections are gone: the selector must not offer them.
    const QString notRead = data::refillSectionSelector(*Sho3bah_1, true);
    if (!notRead.isEmpty()) ShowMessage(Title, data::SectionListNotReadText + CrLf + notRead, 1, 1);
    QString error;
    if (!students::SchoolInfoIni::writeSchoolLine(data::schoolData().school(), &error)) {
        log::failure(lcApp(), QStringLiteral("writing SchoolInfo.ini"), error);
        ShowMessage(Title, QStringLiteral("تم مسح بيانات الفصول، وتعذرت كتابة ملف ") + isolated(QStringLiteral("SchoolInfo.ini")) + CrLf + error, 1, 1);
        return;
    }
    ShowMessage(Title, QStringLiteral("لقد تم مسح جمبع البيانات بنجاح"), 1, 0);
}

void MainForm::Label1_Click(int index) {
    closeMenus();
    for (int i = 0; i <= 2; ++i) StuNames[i]->hide();
    StuNames[0]->move(StuNames[0]->x(), 0);
    StuNames[1]->move(StuNames[1]->x(), StuNames[0]->y());
    switch (index) {
    case 0:
    case 1:
    case 4:
        if (Sho3bah_2->entryCount() == 0) {
            ShowMessage(Title, QStringLiteral("لا يوجد بيانات للصفوف"), 1, 0);
            return;
        }
        PicPrint->show();
        if (index == 0) {
            StuNames[0]->show();
            Sho3bah_2->setListIndex(0);
            for (QFrame* page : StuNames) {
                page->hide();
                page->move(ui::tw(2500), ui::tw(2500));
                page->setFrameShape(QFrame::NoFrame);
            }
            StuNames[0]->show();
        } else if (index == 1) {
            StuNames[1]->show();
        } else {
            StuNames[2]->show();
        }
        break;
    case 2:
        reg::StudentsSelect::openFromPrintMenu();
        break;
    default:
        // 3 names a window that this program does not have: nothing happens.
        break;
    }
}

void MainForm::PrNames_Click(int index) { listsPanel().click(index); }

printing::ListsPanel& MainForm::listsPanel() {
    if (!listsPanel_) {
        printing::ListsPanel::Hooks h;
        h.landscapeTicked = [this] { return h_print->isChecked(); };
        h.pressHeader = [this] { Header_Click(); };
        h.pressReports = [this] { Reports_Click(); };
        // prepare_header("aa_custum_report", index, caption, orientation,
        // "show", ""), laid out here and shown by the panel.
        h.layOutMarksSheet = [this](int, const QString&, int orientation) -> report::ReportLayout* {
            printing::MarksSheetRequest request;
            request.section = Sho3bah_1->listText();
            request.course = Sho3bah_2->listText();
            request.semesterEnd = Final_Exam->isChecked();
            request.orientation = orientation;
            request.showOrPrint = QStringLiteral("show");
            if (printing::layOutMarksSheet(request).result != printing::MarksSheetResult::Ready) return nullptr;
            return &report::layout(printing::MarksSheetLayout);
        };
        h.printMarksSheets = [this](int index) { printMarksSheets(index); };
        h.openLabelsWindow = [] {
            if (data::LabelsWindow* w = data::labelsWindow()) w->Show();
        };
        h.openLatenessGrid = [] {
            if (data::RegisterWindow* w = data::registerWindow()) w->openForMonthlyForm();
        };
        listsPanel_ = std::make_unique<printing::ListsPanel>(std::move(h));
    }
    return *listsPanel_;
}

printing::MarksBatch& MainForm::marksBatch() {
    if (!marksBatch_) marksBatch_ = std::make_unique<printing::MarksBatch>();
    return *marksBatch_;
}

void MainForm::selectPair(const QString& section, const QString& subject) {
    const int s = Sho3bah_1->entries().indexOf(section);
    if (s < 0) return;
    if (Sho3bah_1->listIndex() != s || Sho3bah_1->listText() != section) Sho3bah_1->setListIndex(s);
    const int j = Sho3bah_2->entries().indexOf(subject);
    if (j >= 0) Sho3bah_2->setListIndex(j);
}

void MainForm::printMarksSheets(int index) {
    // The seams tests set are kept; the roster and the selectors are ours.
    printing::MarksBatch batch = marksBatch();
    batch.loadRoster = [this](const printing::SheetPair& pair) {
        printing::Header_Click(rosterConnection(), pair.section, pair.subject);
    };
    batch.select = [this](const printing::SheetPair& pair) { selectPair(pair.section, pair.subject); };
    const bool semesterEnd = Final_Exam->isChecked();
    switch (index) {
    case 7:
        batch.printChosen({Sho3bah_1->listText(), Sho3bah_2->listText()}, semesterEnd);
        break;
    case 6:
        batch.printSection(Sho3bah_1->listText(), Sho3bah_2->entries(), semesterEnd);
        break;
    case 19:
        batch.printSchool(Sho3bah_1->entries(), semesterEnd);
        break;
    default:
        break;
    }
}



} // namespace velmora
