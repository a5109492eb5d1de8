#include "Notices.h"

#include "ReportHeader.h"

#include "data/SchoolData.h"
#include "data/SharedState.h"

namespace velmora::printing {

const QStringList& noticeLayouts() {
    static const QStringList names = {QStringLiteral("langNotice"), QStringLiteral("LangExamDate"),
                                      QStringLiteral("LangAbcence")};
    return names;
}

void prepareNotices() {
    const data::SchoolData& school = data::schoolData();
    for (const QString& name : noticeLayouts()) {
        report::ReportLayout& notice = report::layout(name);

        const report::Section& header = notice.Sections(QStringLiteral("Section4"));
        header.Controls(QStringLiteral("class")).setCaption(school.semester());
        header.Controls(QStringLiteral("kl1")).setCaption(KingdomLine);
        header.Controls(QStringLiteral("kl2")).setCaption(MinistryLine);
        header.Controls(QStringLiteral("kl3")).setCaption(school.admin());
        header.Controls(QStringLiteral("kl4")).setCaption(school.school());
        header.Controls(QStringLiteral("kl5")).setCaption(school.year());

        // The student's places are completed on paper.
        const report::Section& body = notice.Sections(QStringLiteral("Section2"));
        body.Controls(QStringLiteral("Name")).setCaption(QString());
        if (name == QLatin1String("langNotice")) {
            body.Controls(QStringLiteral("Class1")).setCaption(QString());
            body.Controls(QStringLiteral("Class2")).setCaption(QString());
        }

        const report::Section& footer = notice.Sections(QStringLiteral("Section5"));
        footer.Controls(QStringLiteral("kl7")).setCaption(school.field(QStringLiteral("kl7")));
        footer.Controls(QStringLiteral("kl8")).setCaption(school.field(QStringLiteral("kl8")));
        footer.Controls(QStringLiteral("kl9")).setCaption(school.field(QStringLiteral("kl9")));
    }
}

report::ReportLayout& prepareYearCpuHeader(const QString& section, const QString& subject) {
    auto& parts = ClassEntryParts();
    // Slot 0 is a track name only a track command sets: left as it was, it
    // would put another class's track in front of this class.
    parts[0].clear();
    parts[1] = section;
    parts[2] = subject;

    report::ReportLayout& yearCpu = report::layout(QStringLiteral("YearCPU"));
    ReportHeaderArgs header;
    header.yearLine = yearLine(YearLine::SchoolYear);
    header.classCaption = classCaption(CaptionFormat::YearCpu);
    header.teacherLabel = QStringLiteral("Label1");
    header.teacherText = data::CurrentTeacherName;
    header.logoElement = QStringLiteral("Image1");
    FillReportHeader(yearCpu, header);
    bindClassRoster(yearCpu);
    return yearCpu;
}

void prepareNoticesAndYearCpu(const QString& section, const QString& subject) {
    prepareNotices();
    prepareYearCpuHeader(section, subject);
}

} // namespace velmora::printing
