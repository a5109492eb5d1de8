#include "SheetCommands.h"

#include "ListReports.h"
#include "ListsPanel.h"
#include "ReportHeader.h"

#include "data/SharedState.h"
#include "platform/report/ReportError.h"

namespace velmora::printing {

namespace {
const QString L1 = QStringLiteral("Label1");
const QString L2 = QStringLiteral("Label2");
const QString Section2 = QStringLiteral("Section2");
const QString Section4 = QStringLiteral("Section4");
} // namespace

const std::vector<SheetButtonPlan>& sheetButtonPlans() {
    using namespace report;
    using E = SheetExtra;
    static const std::vector<SheetButtonPlan> plans = {
        {"cmdAw", "cmdAw", 6015, 360, 990, "AbcentWeek", LandscapeCode, LandscapeWindowWidth, L2, true, false, false, E::None},
        {"Command3", "متابعة الطلاب", 6510, 345, 1470, "FollowUp", LandscapeCode, 0, L2, true, false, false, E::None},
        {"Command10", "لغتي", 4725, 345, 1470, "SNamesLand", LandscapeCode, LandscapeWindowWidth, L1, true, false, false, E::None},
        {"Command13", "طولي", 2370, 345, 1470, "StudentsNames", 0, 0, L1, true, true, true, E::None},
        {"Command14", "القرآن", 1965, 345, 1470, "Quran", LandscapeCode, LandscapeWindowWidth, L1, true, false, false, E::None},
        {"Command15", "30", 3735, 315, 1470, "Land30", LandscapeCode, LandscapeWindowWidth, L1, false, false, false, E::None},
        {"Command16", "Weeks", 3300, 315, 1470, "Weeks", LandscapeCode, LandscapeWindowWidth, L1, false, false, false, E::None},
        {"Command17", "Weeks4", 2835, 315, 1470, "Weeks4", LandscapeCode, LandscapeWindowWidth, L1, false, false, false, E::None},
        {"Command17_2", "Command17_2", 4200, 360, 1470, "Weeks4", LandscapeCode, LandscapeWindowWidth, L1, false, false, false,
         E::FourCriteria},
        {"Command18", "لغتي وحدة", 5145, 345, 1470, "MyLangUnit", LandscapeCode, LandscapeWindowWidth, L1, false, false, false,
         E::None},
        {"PrintPhones", "PrintPhones", 5625, 360, 1470, "Quran1", 0, 0, L1, false, false, false, E::PhoneDirectory},
    };
    return plans;
}

const SheetButtonPlan* sheetButtonPlan(const QString& button) {
    for (const SheetButtonPlan& p : sheetButtonPlans())
        if (p.button == button) return &p;
    return nullptr;
}

report::ReportLayout& prepareSheetButton(const SheetButtonPlan& plan, const QString& section, const QString& subject) {
    auto& parts = ClassEntryParts();
    parts[1] = section;
    parts[2] = subject;
    report::ReportLayout& layout = report::layout(plan.layout);
    // A sheet prints as stored unless its own button relabels it.
    restoreRelabelledHeadings();

    ReportHeaderArgs header;
    header.yearLine = yearLine(YearLine::SchoolYear);
    header.classCaption = classCaption(plan.wideBracket ? CaptionFormat::WideBracket : CaptionFormat::Bracket);
    // Written on every pass, so each sheet of a batch names its own teacher.
    header.teacherLabel = plan.teacherLabel;
    header.teacherText = data::CurrentTeacherName;
    header.logoElement = plan.logo ? QStringLiteral("image1") : QString();
    FillReportHeader(layout, header);

    if (plan.extra == SheetExtra::FourCriteria) {
        relabelParticipation(layout);
    } else if (plan.extra == SheetExtra::PhoneDirectory) {
        relabelPhoneDirectory(layout);
        // D2 of a course roster is the student flag '0', not a phone number:
        // the column stays blank for handwriting.
        layout.control(QStringLiteral("Section1"), QStringLiteral("Text2")).setVisible(false);
    }

    bindClassRoster(layout);
    if (plan.orientation) layout.setOrientation(plan.orientation);
    if (plan.previewWidth > 0) layout.setWidth(plan.previewWidth);
    return layout;
}

// ---- Quran-memorisation items ----

QString quranSheetTitle(const QString& section, const QString& subject, const QString& itemCaption) {
    QString caption = itemCaption;
    caption.remove(QStringLiteral("متوسط"), Qt::CaseSensitive);
    caption.remove(QStringLiteral("ثانوي"), Qt::CaseSensitive);
    return section + QStringLiteral(" [ ") + subject + QStringLiteral("  ] ") + caption;
}

QString quranSheetLayout(int item) {
    switch (item) {
    case 6: return QStringLiteral("TahMemDayly");
    case 7: return QStringLiteral("TahEva");
    case 8: return QStringLiteral("YearCPU");
    default: return {};
    }
}

void restoreOralTestHeadings() {
    report::restoreElements(report::layout(QStringLiteral("YearCPU")), Section2,
                            {QStringLiteral("Label17"), QStringLiteral("Label18"), QStringLiteral("Label20")},
                            report::RestoreCaption);
}

report::ReportLayout& prepareQuranSheet(int item, const QString& title) {
    const QString name = quranSheetLayout(item);
    if (name.isEmpty())
        throw report::ReportError(report::ReportErrorKind::BadValue,
                                  QStringLiteral("لا يوجد كشف للبند %1").arg(item));
    report::ReportLayout& layout = report::layout(name);
    ReportHeaderArgs header;
    header.yearLine = yearLine(YearLine::SchoolYear);
    header.classCaption = title;
    if (item == 8) {
        header.teacherLabel = L1;
        header.teacherText = data::CurrentTeacherName;
    }
    FillReportHeader(layout, header);
    if (item == 8) {
        layout.control(Section2, QStringLiteral("Label17")).setCaption(QStringLiteral("شفهي"));
        layout.control(Section2, QStringLiteral("Label18")).setCaption(QStringLiteral("10"));
        layout.control(Section2, QStringLiteral("Label20")).setCaption(QStringLiteral("10"));
        // A portrait sheet: turned, its columns would run off the page.
        layout.setOrientation(report::PortraitCode);
    } else {
        layout.setOrientation(report::LandscapeCode);
        layout.setWidth(report::LandscapeWindowWidth);
    }
    bindClassRoster(layout);
    return layout;
}

} // namespace velmora::printing
