#include "MarksReports.h"

#include "ClassRoster.h"
#include "ReportHeader.h"
#include "SheetCommands.h"

#include "data/SharedState.h"
#include "platform/report/LayoutLoader.h"
#include "platform/report/ReportError.h"

namespace velmora::printing {

const std::vector<MarksLayoutPlan>& marksLayoutPlans() {
    using namespace report;
    static const std::vector<MarksLayoutPlan> plans = {
        {QStringLiteral("Marks"), 0, false, PortraitCode, 0},
        {QStringLiteral("HandExam"), 1, false, PortraitCode, 0},
        {QStringLiteral("CPU"), 2, true, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("Lang4"), 3, false, LandscapeCode, LandscapeWindowWidth},
        {QStringLiteral("Art"), 8, false, PortraitCode, 0},
        {QStringLiteral("Sport"), 7, false, PortraitCode, 0},
        {QStringLiteral("Final"), 9, false, PortraitCode, 0},
        {QStringLiteral("MarksPeriod"), 10, false, PortraitCode, 0},
        {QStringLiteral("YearCPU"), 11, false, 0, 0},
        {QStringLiteral("YearSport"), 12, false, 0, 0},
    };
    return plans;
}

void ReportsMarks(const QString& section, const QString& subject) {
    auto& parts = ClassEntryParts();
    parts[0] = QString();
    parts[1] = section;
    parts[2] = subject;
    // The oral-test headings a Quran item writes into YearCPU belong to that
    // sheet: the marks sheet prints its stored headings.
    restoreOralTestHeadings();
    for (const MarksLayoutPlan& plan : marksLayoutPlans()) {
        report::ReportLayout& layout = report::layout(plan.name);
        ReportHeaderArgs header;
        header.yearLine = yearLine(YearLine::SchoolYear);
        header.classCaption = classCaption(plan.wideBracket ? CaptionFormat::WideBracket : CaptionFormat::Bracket);
        header.teacherLabel = QStringLiteral("Label1");
        header.teacherText = data::CurrentTeacherName;
        FillReportHeader(layout, header);
        bindClassRoster(layout);
        if (plan.orientation) layout.setOrientation(plan.orientation);
        if (plan.width > 0) layout.setWidth(plan.width);
    }
}

QString marksMenuLayout(int item) {
    for (const MarksLayoutPlan& p : marksLayoutPlans())
        if (p.menuItem == item) return p.name;
    return {};
}

const std::vector<MarksButtonPlan>& marksButtonPlans() {
    static const std::vector<MarksButtonPlan> plans = {
        {QStringLiteral("Command5"), QStringLiteral("Command5"), 1080, 1200, QStringLiteral("HandExam"), true, false},
        {QStringLiteral("CpuCmd"), QStringLiteral("Cpu"), 1350, 990, QStringLiteral("CPU"), false, true},
        {QStringLiteral("lang4Comd"), QStringLiteral("lang4"), 1620, 990, QStringLiteral("Lang4"), false, true},
    };
    return plans;
}

const MarksButtonPlan* marksButtonPlan(const QString& button) {
    for (const MarksButtonPlan& p : marksButtonPlans())
        if (p.button == button) return &p;
    return nullptr;
}

std::optional<std::array<QString, 3>> marksButtonSlots(const QString& entry, bool showTrack) {
    const QStringList pieces = splitClassEntry(entry);
    if (pieces.size() < 3) return std::nullopt;
    std::array<QString, 3> entrySlots{pieces[0], pieces[1], pieces[2]};
    // The track stands in front of the class once, and only when asked for.
    if (showTrack) entrySlots[1] = pieces[0] + QLatin1Char('-') + pieces[1];
    return entrySlots;
}

report::ReportLayout& prepareMarksButton(const MarksButtonPlan& plan, const QString& entry, bool showTrack) {
    const auto entrySlots = marksButtonSlots(entry, showTrack);
    if (!entrySlots)
        throw RosterError(QStringLiteral("الفصل \"%1\" ليس على الصورة مسار-فصل-صف").arg(entry));
    ClassEntryParts() = *entrySlots;
    report::ReportLayout& layout = report::layout(plan.layout);
    ReportHeaderArgs header;
    header.yearLine = yearLine(YearLine::SchoolYear);
    header.classCaption = classCaption(CaptionFormat::WideBracket);
    // Written on every pass, so each sheet of a batch names its own teacher.
    header.teacherLabel = QStringLiteral("Label1");
    header.teacherText = data::CurrentTeacherName;
    header.logoElement = plan.logo ? QStringLiteral("image1") : QString();
    FillReportHeader(layout, header);
    bindClassRoster(layout);
    if (plan.landscape) {
        layout.setOrientation(report::LandscapeCode);
        layout.setWidth(report::LandscapeWindowWidth);
    }
    return layout;
}

} // namespace velmora::printing
