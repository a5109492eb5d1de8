#pragma once
// Program-wide variables that no window owns. The main window, the lists
// panel, the imports, the register and the committee windows all read and
// write them; they live here, below every subsystem, so that each of those
// can reach them without depending on the window that sets them. Each is a
// seam of the program's state (platform/Seams.h): the one reset puts it back
// to its start value.
#include "platform/Seams.h"

#include <QString>

namespace velmora::data {

// The teacher of the chosen subject-section ("اسم المعلم/" for a track class).
extern seams::Seam<QString> CurrentTeacherName;
// Set while a window steps through the section selector; the section-click
// routine then does nothing.
extern seams::Seam<bool> FillingLists;
// Export requests of the lists panel, read by the roster load.
extern seams::Seam<bool> ExportToExcel;
extern seams::Seam<bool> ExportToWord;
// Index of the last lists-panel command that loads the roster.
extern seams::Seam<int> PrintMenuChoice;
// "|" and a student count per subject entry, appended by StudentsCount.
extern seams::Seam<QString> ClassCountsList;
// Result of an import's workbook check ("NO Names" when rejected).
extern seams::Seam<QString> SheetLayouts;
// The user has confirmed the printing of the current batch.
extern seams::Seam<bool> BatchPrintConfirmed;
// Section, "-", subject as they stood at the last click of a marks-menu item.
extern seams::Seam<QString> BatchGradeText;
// (The calendar's request flags CalendarForAttendance and CalendarForPeriodEnd
// live with the calendar, in calendar/PickTargets.h.)
// Month name of the register's monthly summary.
extern seams::Seam<QString> ReportMonthName;
// Start-up found MyDatabase.mdb unreadable as a whole and has told the user
// so: a window that then fails to read it logs the failure without telling
// the same thing again.
extern seams::Seam<bool> MainDatabaseUnusable;

} // namespace velmora::data
