#pragma once
// The ten fixed marks sheets: their preparation for the chosen class (the
// main window's hidden ReportsMarks button), the marks menu's item table, and
// the three marks-sheet buttons with the class caption they build from a
// three-piece class entry.
#include "platform/report/Layout.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace velmora::printing {

// How the marks preparation leaves one layout. Orientation and width of 0
// are left as they stand.
struct MarksLayoutPlan {
    QString name;
    int menuItem;     // the ToSave item that shows or prints it
    bool wideBracket; // "   [  " instead of " [ " in the class caption
    int orientation;  // report::PortraitCode / LandscapeCode, or 0
    double width;     // preview window width in twips, or 0
};
// The ten marks layouts in the order they are prepared.
const std::vector<MarksLayoutPlan>& marksLayoutPlans();

// The marks preparation: slots "", section, subject; the oral-test headings
// a Quran item writes into YearCPU put back to their stored text; then every
// layout of marksLayoutPlans() gets its header (school year, class caption,
// the class's teacher in Label1, the logo), the class roster and its page
// set-up. Nothing is shown. Errors reach the caller.
void ReportsMarks(const QString& section, const QString& subject);

// The layout of a marks-menu item (ToSave 0-12); empty for the three notice
// items 4-6, which have no sheet here.
QString marksMenuLayout(int item);

// ---- the marks-sheet buttons ----

struct MarksButtonPlan {
    QString button;  // objectName
    QString caption; // stored caption
    double top;      // twips on StuNames(2), left 3885
    double width;
    QString layout;
    bool logo;       // image1 := the school logo
    bool landscape;  // landscape, at the landscape window width
};
const std::vector<MarksButtonPlan>& marksButtonPlans();
const MarksButtonPlan* marksButtonPlan(const QString& button);

// The three slots a marks-sheet button takes from a class entry "track-class-
// grade": slot 0 the track, slot 1 the class (with `showTrack`: track, "-",
// class), slot 2 the grade; pieces after the third are ignored. No value for
// an entry of fewer than three pieces.
std::optional<std::array<QString, 3>> marksButtonSlots(const QString& entry, bool showTrack);

// Prepares the button's layout for the class entry (roster loaded before):
// the slots, the header (school year, slot 1 "   [  " slot 2 "  ]", the
// class's teacher in Label1, the logo where the plan says so), the roster,
// the page set-up. A malformed entry throws RosterError (a selection that
// names no class).
report::ReportLayout& prepareMarksButton(const MarksButtonPlan& plan, const QString& entry, bool showTrack);

} // namespace velmora::printing
