#pragma once
// The label editor (DataBaseSave) as the committee panel reaches it: the
// panel's picture "ملصقات مخصصة" calls Show. The editor lives in exams/,
// above the main window's data layer, so it registers one process-wide
// instance at start-up; tests hand in a fake.
//
// The editor stands in for a modal window: Show disables the main window by
// holding a ui::BusyToken until the editor unloads, and on unloading the
// editor shows the main window and gives the token back.

namespace velmora::data {

class LabelEditorWindow {
public:
    virtual ~LabelEditorWindow() = default;
    // Loads the editor when it is not loaded, disables the main window
    // (its busy token), then shows and raises the editor.
    virtual void Show() = 0;
};

namespace detail {
inline LabelEditorWindow*& labelEditorWindowSlot() {
    static LabelEditorWindow* instance = nullptr;
    return instance;
}
} // namespace detail

// The registered instance, or null when none is registered.
inline LabelEditorWindow* labelEditorWindow() { return detail::labelEditorWindowSlot(); }
// Registers the instance (null unregisters); the caller keeps ownership.
inline void setLabelEditorWindow(LabelEditorWindow* window) { detail::labelEditorWindowSlot() = window; }

} // namespace velmora::data
