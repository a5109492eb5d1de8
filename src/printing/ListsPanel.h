#pragma once
// The lists panel's commands (PrNames 0 to 20 on the pages of "الكشوفات"):
// one click routine that sets the export requests, loads the chosen class's
// roster (Header), prepares the list layouts (Reports) and then does the
// item's own work: preview a list layout, preview or print the configurable
// marks sheet, relabel a sheet, open the labels window, or prepare the
// register's monthly lateness grid. The main window hands in what it owns
// through Hooks; the layouts are shown through a sink that tests replace.
#include "platform/report/Layout.h"

#include <QString>
#include <functional>

namespace velmora::printing {

// What each item does after the roster load and the list preparation.
enum class PanelAction {
    MarksPreview,      // 0: the configurable marks sheet, previewed
    ShowLayout,        // 1-5, 10-14: one list layout
    MarksPrint,        // 6, 7, 19: the marks sheet printed (one, a section, the school)
    Participation,     // 8: Weeks4 relabelled as the participation sheet
    PhoneDirectory,    // 9: Quran1 as the class phone directory
    LatenessGrid,      // 15: the register's monthly grid; no roster
    Export,            // 16-18: the export ran inside the roster load
    Labels             // 20: the labels window, opened first
};

struct PanelItem {
    int index;
    PanelAction action;
    QString layout;       // ShowLayout, Participation, PhoneDirectory
    QString title = {};   // the sheet's title, as its item reads: its files are named after it
};
// The item of an index (0 to 20); an unknown index gives index -1.
PanelItem panelItem(int index);

// Captions the two relabelling items give their sheets.
inline const QStringList ParticipationHeadings = {QStringLiteral("المشاركة"), QStringLiteral("الواجب"),
                                                  QStringLiteral("إحضار الكتاب والسجل"), QStringLiteral("أخرى")};
inline const QString PhoneDirectoryTitle = QStringLiteral("دليل الهاتف");

// Item 8: L1-L4 of Weeks4's page header get the four criteria, centred.
void relabelParticipation(report::ReportLayout& weeks4);
// Item 9: Quran1's title becomes "دليل الهاتف" and its page header keeps only
// "م" and "الاسم" (Label6-Label17 emptied). Text2, the D2 column, stays
// hidden: in a course roster D2 is the student flag '0', so the column is
// left blank for the numbers to be written in by hand.
void relabelPhoneDirectory(report::ReportLayout& quran1);

class ListsPanel {
public:
    struct Hooks {
        std::function<bool()> landscapeTicked;              // h_print
        std::function<void()> pressHeader;                  // throws on a failed load
        std::function<void()> pressReports;                 // throws on a missing layout
        // Lays out the configurable marks sheet of the selection for a
        // preview (prepare_header with "show"); null when it could not be
        // laid out (the sheet has said why).
        std::function<report::ReportLayout*(int index, const QString& caption, int orientation)> layOutMarksSheet;
        std::function<void(int index)> printMarksSheets;    // items 6, 7, 19
        std::function<void()> openLabelsWindow;             // item 20, before the roster load
        std::function<void()> openLatenessGrid;             // item 15
    };
    using ShowSink = std::function<void(report::ReportLayout&)>;

    explicit ListsPanel(Hooks hooks);

    // The click routine of PrNames(index).
    void click(int index);

    // Where the list layouts go (default: Show, the modeless preview).
    void setShowSink(ShowSink sink);

    // The message a failed roster load or list preparation shows.
    static QString failureText(const QString& reason);

private:
    void show(const PanelItem& item);
    Hooks hooks_;
    ShowSink show_;
};

} // namespace velmora::printing
