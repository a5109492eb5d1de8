#include "ReportHeader.h"

#include "ClassRoster.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/Seams.h"
#include "platform/report/Output.h"

namespace velmora::printing {

QString yearLine(YearLine variant) {
    const data::SchoolData& school = data::schoolData();
    switch (variant) {
    case YearLine::SchoolYear: return school.year();
    case YearLine::YearSpaceSemester: return school.year() + QStringLiteral(" ") + school.semester();
    case YearLine::YearDashSemester: return school.year() + QStringLiteral(" - ") + school.semester();
    }
    return school.year();
}

std::array<QString, 3>& ClassEntryParts() {
    static seams::Seam<std::array<QString, 3>> parts("printing: the section key", {}, seams::Kind::State);
    return parts.get();
}

QStringList splitClassEntry(const QString& entry) {
    return entry.split(QLatin1Char('-'), Qt::KeepEmptyParts);
}

QString classCaption(CaptionFormat format) {
    const auto& s = ClassEntryParts();
    switch (format) {
    case CaptionFormat::List: return s[1] + QStringLiteral("  ") + s[2] + QStringLiteral(" ") + s[0];
    case CaptionFormat::FollowUp: return s[1] + QStringLiteral(" ") + s[2];
    case CaptionFormat::Bracket: return s[1] + QStringLiteral(" [ ") + s[2] + QStringLiteral("  ]");
    case CaptionFormat::WideBracket: return s[1] + QStringLiteral("   [  ") + s[2] + QStringLiteral("  ]");
    case CaptionFormat::YearCpu:
        return s[0] + QStringLiteral(" ") + s[1] + QStringLiteral(" [ ") + s[2] + QStringLiteral("  ]");
    case CaptionFormat::SheetTitle: return s[1] + QStringLiteral(" [ ") + s[2] + QStringLiteral("  ] ");
    }
    return {};
}

QString documentClassOf(const QString& caption) {
    QString classText = caption;
    classText.replace(QLatin1Char('['), QStringLiteral(" - ")).remove(QLatin1Char(']'));
    classText = classText.simplified();
    while (classText.endsWith(QLatin1Char('-'))) classText = classText.chopped(1).trimmed();
    while (classText.startsWith(QLatin1Char('-'))) classText = classText.mid(1).trimmed();
    // A heading word waiting for its value ("الصف:") names no class.
    if (classText.endsWith(QLatin1Char(':'))) classText.clear();
    return classText;
}

void FillReportHeader(report::ReportLayout& layout, const ReportHeaderArgs& args) {
    const report::Section& header = layout.Sections(QStringLiteral("Section4"));
    const data::SchoolData& school = data::schoolData();
    header.Controls(QStringLiteral("kl1")).setCaption(KingdomLine);
    header.Controls(QStringLiteral("kl2")).setCaption(MinistryLine);
    header.Controls(QStringLiteral("kl3")).setCaption(school.admin());
    header.Controls(QStringLiteral("kl4")).setCaption(school.school());
    header.Controls(QStringLiteral("kl5")).setCaption(args.yearLine);
    header.Controls(QStringLiteral("Class")).setCaption(args.classCaption);
    if (!args.teacherLabel.isEmpty()) header.Controls(args.teacherLabel).setCaption(args.teacherText);
    if (!args.logoElement.isEmpty()) header.Controls(args.logoElement).setPicture(minLogo());
    // Files of the sheet are named after the class its header names; a sheet
    // no command has titled is a "كشف".
    layout.setDocumentTitle(layout.sheetTitle().trimmed().isEmpty() ? SheetWord : layout.sheetTitle(),
                            documentClassOf(args.classCaption));
}

void FillReportHeader(report::ReportLayout& layout, const QString& yearLineText, const QString& caption,
                      const QString& teacherLabel, const QString& teacherText, const QString& logoElement) {
    FillReportHeader(layout, ReportHeaderArgs{yearLineText, caption, teacherLabel, teacherText, logoElement});
}

void bindClassRoster(report::ReportLayout& layout) { layout.setDataSource(&classRoster().rows()); }

Output outputFromChoice(const QString& showOrPrint) {
    return showOrPrint == QLatin1String("show") ? Output::Preview : Output::Print;
}

void produce(report::ReportLayout& layout, Output output) {
    if (output == Output::Preview) layout.Show();
    else layout.PrintReport();
}

} // namespace velmora::printing
