#pragma once
// The three notices to a student's guardian (langNotice, LangExamDate,
// LangAbcence) and the year marks sheet YearCPU, prepared together by the
// main window's hidden notices command. The preparation writes the school
// data into the notices' headers and footers, blanks their student places,
// and fills YearCPU's header and binds the class roster to it. It neither
// previews nor prints: the layouts keep what it wrote for a later command.
#include "platform/report/Layout.h"

#include <QString>
#include <QStringList>

namespace velmora::printing {

// The notices, in the order they are filled.
const QStringList& noticeLayouts();

// Every notice: in Section4 `class` the semester, kl1 the kingdom, kl2 the
// ministry, kl3 the administration, kl4 the school, kl5 the school year (the
// title, Label3 and the stored logo stay); in Section2 `Name` emptied, and in
// langNotice `Class1` and `Class2`; in Section5 Kl7 the head's name, kl8 and
// kl9 the school-information fields kl8 and kl9 (kl6 stays). No data source
// is bound. A name a layout lacks throws report::ReportError.
void prepareNotices();

// YearCPU for the class: ClassEntryParts slot 0 emptied (it may hold
// another class's track name), slots 1 and 2 the section and the subject;
// the header (kl1..kl5, `class` as slot 0, " ", slot 1, " [ ", slot 2, "  ]",
// Label1 the class's teacher, Image1 the logo) and the class roster bound.
// Orientation and width stay as they are.
report::ReportLayout& prepareYearCpuHeader(const QString& section, const QString& subject);

// The whole preparation after the class roster was loaded: the notices,
// then YearCPU. Errors reach the caller.
void prepareNoticesAndYearCpu(const QString& section, const QString& subject);

} // namespace velmora::printing
