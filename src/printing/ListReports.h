#pragma once
// The list sheets of the lists panel: each one's preparation for the chosen
// class (slots, caption, header, roster, orientation), ready to be produced.
// The routine that picks a sheet by the panel's choice belongs here too.
#include "ReportHeader.h"

#include <vector>

namespace velmora::printing {

// The class name list of the chosen class: slots " ", section, subject; the
// list caption; the teacher in Label1; the logo; the roster bound; portrait.
// The caller then produces it.
report::ReportLayout& prepareStudentsNames(const QString& section, const QString& subject);

// How the list preparation leaves one layout. Orientation and preview width
// of 0 are left as they stand (the stored value or what a command last set).
struct ListLayoutPlan {
    QString name;
    QString teacherLabel;   // Label1 or Label2 of Section4
    QString teacherTitle;   // a fixed text instead of the teacher's name; empty: the teacher
    bool followUpCaptions;  // year line with the semester, caption "section subject"
    int orientation;        // report::PortraitCode / LandscapeCode, or 0
    double width;           // preview window width in twips, or 0
};
// The twelve list layouts in the order they are prepared.
const std::vector<ListLayoutPlan>& listLayoutPlans();

// The list preparation run by the main window's hidden Reports button: slots
// " ", section, subject; then every layout of listLayoutPlans() in order gets
// its header (year line, class caption, teacher label, logo), the class
// roster as its data source and the orientation and width of its plan.
// Quran hides its second teacher line and Quran1 its Text2 column. Headings
// that other commands relabel (Weeks4's L1-L4, Quran1's title and column
// headings) are put back to their stored text first, so a sheet prints as
// stored unless the command that shows it relabels it just before. Errors
// (a layout that cannot be loaded) reach the caller.
void Reports(const QString& section, const QString& subject);

// Puts the stored captions (and alignment) of the elements that the
// four-criteria sheet and the phone directory relabel back into the
// long-lived Weeks4 and Quran1.
void restoreRelabelledHeadings();

} // namespace velmora::printing
