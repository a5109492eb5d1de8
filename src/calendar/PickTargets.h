#pragma once
// What the calendar window needs of the windows around it, as small
// interfaces: the main window (start-up and placement) and the register
// (the windows that receive a picked date). Both live higher up and
// implement these; tests hand in fakes.
#include "platform/Seams.h"

#include <QRect>
#include <QString>
#include <functional>

namespace velmora::calendar {

// Request flags: which of the register's date fields the next pick is for.
// Set by the opener before the pick; "تم" clears CalendarForPeriodEnd always
// and CalendarForAttendance after a pick for a record kind; the register's
// closing clears CalendarForAttendance.
extern seams::Seam<bool> CalendarForAttendance;
extern seams::Seam<bool> CalendarForPeriodEnd;

// The main window as the calendar sees it.
class CalendarHost {
public:
    virtual ~CalendarHost() = default;
    // MainForm.DayNumber: today's weekday, Saturday 1 .. Friday 7 (written by
    // the calendar's load).
    virtual void setDayNumber(int dayNumber) = 0;
    // The main window's frame on screen, in pixels: the calendar places
    // itself 600 twips below its top edge, centred on it.
    virtual QRect mainWindowGeometry() const = 0;
    // The calendar's year and month selectors act only while the main window
    // is disabled (at start-up, and while an opener has it disabled).
    virtual bool isMainWindowEnabled() const = 0;
    // The calendar's close mark enables the main window again.
    virtual void enableMainWindow() = 0;
};

// The register's date fields that a pick writes or reads.
enum class RegisterField {
    Label13,   // period end ("اضغط لتحديد التاريخ")
    Label8,    // date of the edit list
    Label11,   // start of the edit list
    Today,     // entry date
    DayName,   // weekday of the entry date
    Label7,    // weekday label
    Label5,    // period start
    Label6,    // period end of the summaries
};

// The register (StudentsSelect) as the date picker's hand-back sees it.
class RegisterPickTarget {
public:
    virtual ~RegisterPickTarget() = default;
    virtual QString fieldText(RegisterField field) const = 0;
    virtual void setFieldText(RegisterField field, const QString& text) = 0;
    virtual bool isEditPanelVisible() const = 0;        // PicEdit
    virtual bool isKindSelected(int index) const = 0;   // Kind(0) "غياب", Kind(1) "سلوكية"
    virtual bool isCheck2Ticked() const = 0;            // the next pick is the period end
    virtual void setCheck2Ticked(bool ticked) = 0;
    virtual bool isRegisterVisible() const = 0;
    virtual void showRegister() = 0;                    // Visible = true
    virtual void enableRegister() = 0;                  // Enabled = true
    virtual void focusRegister() = 0;
    virtual void ComEdit_Click() = 0;                   // "عرض": lists Label11..Label8
    // The pick has been handed back (after every write of the hand-back).
    virtual void pickHandedBack() {}
    // The picker was closed without a pick (its close mark).
    virtual void pickClosed() {}
};

// A picked day: its HijriDateText (yyyy/mm/dd) and Arabic weekday name.
struct PickedDay {
    QString hijriDate;
    QString weekdayName;
};

// Hands a pick to the register by the request flags: the period end, the
// edit list (then `pressWeek` sets the list start and the register lists its
// entries), or the entry date with the record kinds' period fields. Without
// a flag, or without a register, nothing is handed back.
void handBackPick(const PickedDay& pick, RegisterPickTarget* target,
                  const std::function<void()>& pressWeek);

// The start of the register's edit list for a list end "yyyy/mm/dd": the
// table-Hijri date seven days earlier, in the same form; the end itself when
// that lies outside the table or the end is not a date.
QString weekStartText(const QString& listEnd);

} // namespace velmora::calendar
