#pragma once
// Program-wide variables that no window owns. The main window, the lists
// panel, the imports, the register and the committee windows all read and
// write them; they live here, below every subsystem, so that each of those
// can reach them without depending on the window that sets them.
#include <QString>

namespace velmora::data {

// The teacher of the chosen subject-section ("اسم المعلم/" for a track class).
extern QString CurrentTeacherName;
// Set while a window steps through the section selector; the section-click
// routine then does nothing.
extern bool FillingLists;
// Export requests of the lists panel, read by the roster load.
extern bool ExportToExcel;
extern bool ExportToWord;
// Index of the last lists-panel command that loads the roster.
extern int PrintMenuChoice;
// "|" and a student count per subject entry, appended by StudentsCount.
extern QString ClassCountsList;
// Result of an import's workbook check ("NO Names" when rejected).
extern QString SheetLayouts;
// The user has confirmed the printing of the current batch.
extern bool BatchPrintConfirmed;
// Section, "-", subject as they stood at the last click of a marks-menu item.
extern QString BatchGradeText;
// (The calendar's request flags CalendarForAttendance and CalendarForPeriodEnd
// live with the calendar, in calendar/PickTargets.h.)
// Month name of the register's monthly summary.
extern QString ReportMonthName;
// Start-up found MyDatabase.mdb unreadable as a whole and has told the user
// so: a window that then fails to read it logs the failure without telling
// the same thing again.
extern bool MainDatabaseUnusable;

// Sets every variable back to its start value (tests).
void resetSharedState();

} // namespace velmora::data
