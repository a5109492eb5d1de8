#include "data/SharedState.h"

namespace velmora::data {

QString CurrentTeacherName;
bool FillingLists = false;
bool ExportToExcel = false;
bool ExportToWord = false;
int PrintMenuChoice = 0;
QString ClassCountsList;
QString SheetLayouts;
bool BatchPrintConfirmed = false;
QString BatchGradeText;
QString ReportMonthName;
bool MainDatabaseUnusable = false;

void resetSharedState() {
    CurrentTeacherName.clear();
    FillingLists = false;
    ExportToExcel = false;
    ExportToWord = false;
    PrintMenuChoice = 0;
    ClassCountsList.clear();
    SheetLayouts.clear();
    BatchPrintConfirmed = false;
    BatchGradeText.clear();
    ReportMonthName.clear();
    MainDatabaseUnusable = false;
}

} // namespace velmora::data
