#include "data/SharedState.h"

namespace velmora::data {

using seams::Kind;
using seams::Seam;

Seam<QString> CurrentTeacherName("data: current teacher's name", QString(), Kind::State);
Seam<bool> FillingLists("data: filling the lists", false, Kind::State);
Seam<bool> ExportToExcel("data: export to Excel asked", false, Kind::State);
Seam<bool> ExportToWord("data: export to Word asked", false, Kind::State);
Seam<int> PrintMenuChoice("data: lists-panel command", 0, Kind::State);
Seam<QString> ClassCountsList("data: class counts", QString(), Kind::State);
Seam<QString> SheetLayouts("data: workbook check result", QString(), Kind::State);
Seam<bool> BatchPrintConfirmed("data: batch printing confirmed", false, Kind::State);
Seam<QString> BatchGradeText("data: marks-menu selection", QString(), Kind::State);
Seam<QString> ReportMonthName("data: monthly summary's month", QString(), Kind::State);
Seam<bool> MainDatabaseUnusable("data: main database unusable", false, Kind::State);

} // namespace velmora::data
