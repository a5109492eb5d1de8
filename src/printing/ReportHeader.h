#pragma once
// Preparing a report layout for the chosen class: the header step
// (FillReportHeader) with its year-line variants, the class-entry parts and
// the caption formats built from them, the school logo, binding the roster,
// and the output rule (a single class is previewed, a batch printed). The
// preparation of each list sheet is in ListReports.h.
#include "data/SchoolHeader.h"
#include "platform/report/Layout.h"

#include <QString>
#include <QStringList>
#include <array>

namespace velmora::printing {

// ---- the school logo (the main window's MinLogo) ----

// The picture every preparer puts into a layout's logo element, by reference
// (kept in data, below the register's summaries, which show it too).
using data::minLogo;
using data::setMinLogo;

// ---- year line (kl5) ----

enum class YearLine {
    SchoolYear,        // the school year alone
    YearSpaceSemester, // year, " ", semester
    YearDashSemester   // year, " - ", semester
};
// From the school-information fields as they stand (kl2 year, kl1 semester).
QString yearLine(YearLine variant = YearLine::SchoolYear);

// ---- class-entry parts and captions ----

// The three slots kept for the whole run, empty at start.
std::array<QString, 3>& ClassEntryParts();
// A class entry cut at every "-", pieces kept as they are (empty ones too).
QStringList splitClassEntry(const QString& entry);

enum class CaptionFormat {
    List,          // slot 1, "  ", slot 2, " ", slot 0
    FollowUp,      // slot 1, " ", slot 2
    Bracket,       // slot 1, " [ ", slot 2, "  ]"
    WideBracket,   // slot 1, "   [  ", slot 2, "  ]"
    YearCpu,       // slot 0, " ", slot 1, " [ ", slot 2, "  ]"
    SheetTitle     // slot 1, " [ ", slot 2, "  ] "
};
QString classCaption(CaptionFormat format);

// ---- the header step ----

// What the header step writes besides the school lines.
struct ReportHeaderArgs {
    QString yearLine;      // kl5
    QString classCaption;  // Class
    QString teacherLabel;  // the element that shows the teacher; empty: none
    QString teacherText;
    QString logoElement = QStringLiteral("image1"); // empty: no logo
};

// The class a header caption names, as a file name gives it: brackets read
// as separators ("الشعبة 1 [ الرياضيات 1-1  ]" is "الشعبة 1 - الرياضيات 1-1");
// a heading waiting for its value ("الصف:") names none.
QString documentClassOf(const QString& caption);
// What a sheet that no command has titled is called.
inline const QString SheetWord = QStringLiteral("كشف");

// Fills Section4 of a layout: kl1 the kingdom, kl2 the ministry, kl3 the
// administration and kl4 the school (school-information fields kl3 and kl4 as
// they stand), kl5 the year line, Class the class caption, the teacher label
// (skipped when `teacherLabel` is empty) and the logo element (skipped when
// `logoElement` is empty) with minLogo(), and names the sheet's files after
// the class of the caption (documentClassOf; the title stays, "كشف" when there
// is none). A name the layout lacks throws report::ReportError(MissingElement).
void FillReportHeader(report::ReportLayout& layout, const ReportHeaderArgs& args);
// The same, the arguments in their old order.
void FillReportHeader(report::ReportLayout& layout, const QString& yearLine, const QString& classCaption,
                      const QString& teacherLabel, const QString& teacherText,
                      const QString& logoElement = QStringLiteral("image1"));

using data::KingdomLine;
using data::MinistryLine;

// Binds the class roster as the layout's data source.
void bindClassRoster(report::ReportLayout& layout);

// ---- output ----

enum class Output { Preview, Print };
// "show" previews; anything else prints.
Output outputFromChoice(const QString& showOrPrint);
// Preview: Show (returns at once). Print: PrintReport without a dialog.
void produce(report::ReportLayout& layout, Output output);

} // namespace velmora::printing
