#pragma once
// The register window (StudentsSelect) as the lists panel reaches it: the
// panel's item "الغياب" asks it to prepare its query panel for the monthly
// lateness grid and to open the calendar for a day of the month. The window
// lives in its own folder, above the panel's, so it registers one
// process-wide instance at start-up; tests hand in a fake.

#include "platform/Seams.h"

namespace velmora::data {

class RegisterWindow {
public:
    virtual ~RegisterWindow() = default;
    // Loads the register without showing it, shows its query panel with only
    // the monthly grid's command (captioned "نموذج متابعة الغياب لشهر"), marks
    // the calendar's next pick as the register's, shows the calendar with the
    // prompt "حدد الشهر وأي يوم ثم اضغط تم" and keeps the main window
    // disabled until the register closes.
    virtual void openForMonthlyForm() = 0;
};

namespace detail {
inline RegisterWindow*& registerWindowSlot() {
    static seams::Seam<RegisterWindow*> slot("data: register window", nullptr, seams::Kind::Slot);
    return slot.get();
}
} // namespace detail

// The registered instance, or null when none is registered.
inline RegisterWindow* registerWindow() { return detail::registerWindowSlot(); }
// Registers the instance (null unregisters); the caller keeps ownership.
inline void setRegisterWindow(RegisterWindow* window) { detail::registerWindowSlot() = window; }

} // namespace velmora::data
