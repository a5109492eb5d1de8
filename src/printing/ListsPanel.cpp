#include "ListsPanel.h"

#include "ClassRoster.h"
#include "ReportHeader.h"

#include "data/SharedState.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/report/ReportError.h"
#include "platform/ui/MessageBox.h"

namespace velmora::printing {

namespace {

const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

PanelItem panelItem(int index) {
    using A = PanelAction;
    switch (index) {
    case 0: return {0, A::MarksPreview, {}};
    case 1: return {1, A::ShowLayout, QStringLiteral("Quran"), QStringLiteral("متابعة عام")};
    case 2: return {2, A::ShowLayout, QStringLiteral("StudentsNames"), QStringLiteral("نموذج طولي")};
    case 3: return {3, A::ShowLayout, QStringLiteral("Weeks4"), QStringLiteral("أربعة أسابيع")};
    case 4: return {4, A::ShowLayout, QStringLiteral("Weeks"), QStringLiteral("خمسة أسابيع")};
    case 5: return {5, A::ShowLayout, QStringLiteral("Land30"), QStringLiteral("نموذج 30")};
    case 6:
    case 7:
    case 19: return {index, A::MarksPrint, {}};
    case 8: return {8, A::Participation, QStringLiteral("Weeks4"), QStringLiteral("المشاركة والواجب")};
    case 9: return {9, A::PhoneDirectory, QStringLiteral("Quran1"), QStringLiteral("دليل الهاتف")};
    case 10: return {10, A::ShowLayout, QStringLiteral("AbcentWeek"), QStringLiteral("متابعة الغياب الأسبوعي")};
    case 11: return {11, A::ShowLayout, QStringLiteral("FollowUp"), QStringLiteral("متابعة موزع")};
    case 12: return {12, A::ShowLayout, QStringLiteral("MyLangUnit"), QStringLiteral("لغتي وحدة مفرق")};
    case 13: return {13, A::ShowLayout, QStringLiteral("Books"), QStringLiteral("استلام الكتب")};
    case 14: return {14, A::ShowLayout, QStringLiteral("General"), QStringLiteral("كشف عام")};
    case 15: return {15, A::LatenessGrid, {}};
    case 16:
    case 17:
    case 18: return {index, A::Export, {}};
    case 20: return {20, A::Labels, {}};
    default: return {-1, A::Export, {}};
    }
}

void relabelParticipation(report::ReportLayout& weeks4) {
    for (int i = 0; i < ParticipationHeadings.size(); ++i) {
        report::applyIfPresent(weeks4, QStringLiteral("Section2"), QStringLiteral("L%1").arg(i + 1),
                               [&](report::Element& e) {
                                   e.setCaption(ParticipationHeadings[i]);
                                   e.setAlignment(report::AlignCenterCode);
                               });
    }
}

void relabelPhoneDirectory(report::ReportLayout& quran1) {
    report::applyIfPresent(quran1, QStringLiteral("Section4"), QStringLiteral("Label18"),
                           [](report::Element& e) { e.setCaption(PhoneDirectoryTitle); });
    for (int i = 6; i <= 17; ++i)
        report::applyIfPresent(quran1, QStringLiteral("Section2"), QStringLiteral("Label%1").arg(i),
                               [](report::Element& e) { e.setCaption(QString()); });
}

ListsPanel::ListsPanel(Hooks hooks) : hooks_(std::move(hooks)) {}

void ListsPanel::setShowSink(ShowSink sink) { show_ = std::move(sink); }

QString ListsPanel::failureText(const QString& reason) {
    QString text = QStringLiteral("تعذر إعداد الكشف للفصل المختار");
    if (!reason.isEmpty()) text += CrLf + reason;
    return text;
}

void ListsPanel::show(const PanelItem& item) {
    report::ReportLayout& layout = report::layout(item.layout);
    // Named after the item and the class: the section and, for a course
    // section, the subject.
    const auto& parts = ClassEntryParts();
    QStringList classText;
    for (const QString& part : {parts[1], parts[2]})
        if (!part.trimmed().isEmpty()) classText << part.trimmed();
    layout.setDocumentTitle(item.title, classText.join(QStringLiteral(" - ")));
    show_ ? show_(layout) : layout.Show();
}

void ListsPanel::click(int index) {
    const PanelItem item = panelItem(index);
    if (item.index < 0) return;

    if (item.action == PanelAction::LatenessGrid) {
        // The register prepares its grid and the calendar; no roster.
        if (hooks_.openLatenessGrid) hooks_.openLatenessGrid();
        return;
    }
    if (item.action == PanelAction::Labels && hooks_.openLabelsWindow) hooks_.openLabelsWindow();

    // The export requests, read (and taken) by the roster load.
    if (index == 16) data::ExportToExcel = true;
    data::PrintMenuChoice = index;
    if (index == 17 || index == 18) data::ExportToWord = true;

    // A class whose roster cannot be loaded, or a list layout that cannot be
    // prepared, gives one message and no sheet: a sheet with another class's
    // rows under this class's caption would be plainly wrong.
    try {
        if (hooks_.pressHeader) hooks_.pressHeader();
        if (hooks_.pressReports) hooks_.pressReports();
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcPrinting(), QStringLiteral("lists panel item %1: loading the class").arg(index),
                     log::currentLogReason());
        ShowMessage(Title, failureText(reason), 1, 1);
        return;
    }

    try {
        switch (item.action) {
        case PanelAction::MarksPreview: {
            const int orientation = hooks_.landscapeTicked && hooks_.landscapeTicked() ? report::LandscapeCode
                                                                                       : report::PortraitCode;
            if (!hooks_.layOutMarksSheet) return;
            if (report::ReportLayout* sheet =
                    hooks_.layOutMarksSheet(index, classCaption(CaptionFormat::SheetTitle), orientation))
                show_ ? show_(*sheet) : sheet->Show();
            return;
        }
        case PanelAction::MarksPrint:
            if (hooks_.printMarksSheets) hooks_.printMarksSheets(index);
            return;
        case PanelAction::ShowLayout:
            if (index == 10) {
                report::ReportLayout& layout = report::layout(item.layout);
                layout.setOrientation(report::LandscapeCode);
                layout.setWidth(report::LandscapeWindowWidth);
            }
            show(item);
            break;
        case PanelAction::Participation:
            relabelParticipation(report::layout(item.layout));
            show(item);
            break;
        case PanelAction::PhoneDirectory:
            relabelPhoneDirectory(report::layout(item.layout));
            show(item);
            break;
        case PanelAction::Export:
        case PanelAction::Labels:
        case PanelAction::LatenessGrid:
            break;
        }
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcPrinting(), QStringLiteral("lists panel item %1").arg(index), log::currentLogReason());
        ShowMessage(Title, failureText(reason), 1, 1);
        return;
    }
    data::BatchPrintConfirmed = false;
}

} // namespace velmora::printing
