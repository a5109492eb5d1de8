#include "ListReports.h"

#include "data/SharedState.h"

namespace velmora::printing {

report::ReportLayout& prepareStudentsNames(const QString& section, const QString& subject) {
    auto& parts = ClassEntryParts();
    parts[0] = QStringLiteral(" ");
    parts[1] = section;
    parts[2] = subject;
    report::ReportLayout& layout = report::layout(QStringLiteral("StudentsNames"));
    ReportHeaderArgs header;
    header.yearLine = yearLine();
    header.classCaption = classCaption(CaptionFormat::List);
    header.teacherLabel = QStringLiteral("Label1");
    header.teacherText = data::CurrentTeacherName;
    FillReportHeader(layout, header);
    bindClassRoster(layout);
    layout.setOrientation(report::PortraitCode);
    return layout;
}

namespace {

const QString L1 = QStringLiteral("Label1");
const QString L2 = QStringLiteral("Label2");

} // namespace

const std::vector<ListLayoutPlan>& listLayoutPlans() {
    using namespace report;
    static const std::vector<ListLayoutPlan> plans = {
        {QStringLiteral("Quran"), L1, {}, false, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("Quran1"), L1, {}, false, PortraitCode, 0},
        {QStringLiteral("StudentsNames"), L1, {}, false, PortraitCode, 0},
        {QStringLiteral("Weeks4"), L1, {}, false, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("Weeks"), L1, {}, false, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("Land30"), L1, {}, false, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("SNamesLand"), L1, {}, false, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("MyLangUnit"), L1, {}, false, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("AbcentWeek"), L2, {}, false, 0, LandscapeWindowWidth},
        {QStringLiteral("FollowUp"), L2, {}, true, LandscapeCode, 0},
        {QStringLiteral("Books"), L1, QStringLiteral("كشف باستلام الكتب"), false, PortraitCode, 0},
        {QStringLiteral("General"), L1, {}, false, PortraitCode, 0},
    };
    return plans;
}

void restoreRelabelledHeadings() {
    report::restoreElements(report::layout(QStringLiteral("Weeks4")), QStringLiteral("Section2"),
                            {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4")},
                            report::RestoreCaption | report::RestoreAlignment);
    report::ReportLayout& quran1 = report::layout(QStringLiteral("Quran1"));
    report::restoreElements(quran1, QStringLiteral("Section4"), {QStringLiteral("Label18")}, report::RestoreCaption);
    QStringList headings;
    for (int i = 6; i <= 17; ++i)
        headings << QStringLiteral("Label%1").arg(i);
    report::restoreElements(quran1, QStringLiteral("Section2"), headings, report::RestoreCaption);
}

void Reports(const QString& section, const QString& subject) {
    auto& parts = ClassEntryParts();
    parts[0] = QStringLiteral(" ");
    parts[1] = section;
    parts[2] = subject;
    restoreRelabelledHeadings();
    for (const ListLayoutPlan& plan : listLayoutPlans()) {
        report::ReportLayout& layout = report::layout(plan.name);
        ReportHeaderArgs header;
        header.yearLine = yearLine(plan.followUpCaptions ? YearLine::YearSpaceSemester : YearLine::SchoolYear);
        header.classCaption = classCaption(plan.followUpCaptions ? CaptionFormat::FollowUp : CaptionFormat::List);
        header.teacherLabel = plan.teacherLabel;
        header.teacherText = plan.teacherTitle.isEmpty() ? data::CurrentTeacherName : plan.teacherTitle;
        FillReportHeader(layout, header);
        if (plan.name == QLatin1String("Quran"))
            layout.control(QStringLiteral("Section4"), L2).setVisible(false);
        else if (plan.name == QLatin1String("Quran1"))
            layout.control(QStringLiteral("Section1"), QStringLiteral("Text2")).setVisible(false);
        bindClassRoster(layout);
        if (plan.orientation)
            layout.setOrientation(plan.orientation);
        if (plan.width > 0)
            layout.setWidth(plan.width);
    }
}

} // namespace velmora::printing
