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

} // namespace velmora::printing
