#pragma once
// The sheet commands of the print panel that prepare one stored layout each:
// the eleven hidden sheet buttons (one table, one preparation) and the Quran-
// memorisation items that prepare TahMemDayly, TahEva and the oral-test
// YearCPU. Each preparation fills the layout for the class given (section,
// subject) with the roster loaded just before; the caller previews or prints
// it, alone or through a BatchRunner.
#include "platform/report/Layout.h"

#include <QString>
#include <vector>

namespace velmora::printing {

enum class SheetExtra {
    None,
    FourCriteria,  // Weeks4's week headings become the four criteria
    PhoneDirectory // Quran1 becomes the phone directory
};

struct SheetButtonPlan {
    QString button;        // objectName of the hidden button
    QString caption;       // its stored caption
    double top, height, width; // twips, on the page StuNames(0)
    QString layout;
    int orientation;       // report::LandscapeCode, or 0: as stored
    double previewWidth;   // report::LandscapeWindowWidth, or 0: as it stands
    QString teacherLabel;  // the layout's teacher label, written on every pass
    bool logo;             // image1 := the school logo
    bool wideBracket;      // "   [  " instead of " [ " in the class caption
    bool wholeSchoolOnly;  // knows only the whole-school scope, asks for every class
    SheetExtra extra;
};
// The eleven buttons.
const std::vector<SheetButtonPlan>& sheetButtonPlans();
const SheetButtonPlan* sheetButtonPlan(const QString& button);

// Prepares the button's layout for the class: slots 1 and 2 of
// ClassEntryParts, the header (school year, "section [ subject  ]", the
// class's teacher, the logo where the plan says so), the button's own
// relabelling (every other relabelled heading put back to its stored text
// first), the class roster, the page set-up. Errors reach the caller.
report::ReportLayout& prepareSheetButton(const SheetButtonPlan& plan, const QString& section, const QString& subject);

// (The two relabellings are the lists panel's: relabelParticipation and
// relabelPhoneDirectory in ListsPanel.h.)

// ---- the Quran-memorisation items (TF 0-8) ----

// The sheet title: section, " [ ", subject, "  ] ", the item's caption with
// every "متوسط" and "ثانوي" removed.
QString quranSheetTitle(const QString& section, const QString& subject, const QString& itemCaption);

// Items 6 (TahMemDayly), 7 (TahEva) and 8 (YearCPU as the oral-test sheet):
// the header with the sheet title as class line and the school year, the
// logo, the class roster; 6 and 7 landscape at the landscape window width, 8 in its own portrait
// with the class's teacher and the oral-test headings "شفهي", "10", "10".
// Any other item throws report::ReportError(BadValue).
report::ReportLayout& prepareQuranSheet(int item, const QString& title);
QString quranSheetLayout(int item); // empty for items without a layout of their own

// Puts YearCPU's practical heading and the two maxima that the oral-test
// sheet relabels back to their stored text; the marks preparation calls it
// before it fills YearCPU.
void restoreOralTestHeadings();

} // namespace velmora::printing
