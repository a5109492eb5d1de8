#pragma once
// The labels window (CusLabel) as the lists panel reaches it: the panel's
// item "الملصقات" calls Show, which opens the window without blocking and
// leaves the main window enabled. The window lives in exams/, above the
// panel's folder, so it registers one process-wide instance at start-up;
// tests hand in a fake.

#include "platform/Seams.h"

namespace velmora::data {

class LabelsWindow {
public:
    virtual ~LabelsWindow() = default;
    // Loads the window when it is not loaded (its load lists the sections of
    // T1 or the classes of masarat, by the main window's section selector),
    // then shows and raises it.
    virtual void Show() = 0;
};

namespace detail {
inline LabelsWindow*& labelsWindowSlot() {
    static seams::Seam<LabelsWindow*> slot("data: labels window", nullptr, seams::Kind::Slot);
    return slot.get();
}
} // namespace detail

// The registered instance, or null when none is registered.
inline LabelsWindow* labelsWindow() { return detail::labelsWindowSlot(); }
// Registers the instance (null unregisters); the caller keeps ownership.
inline void setLabelsWindow(LabelsWindow* window) { detail::labelsWindowSlot() = window; }

} // namespace velmora::data
