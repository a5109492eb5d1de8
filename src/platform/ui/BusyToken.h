#pragma once
// Counted disabling of the main window. Each window that disables the main
// window holds a token; the main window is enabled again only when no token
// is held any more.
#include <QWidget>

namespace velmora::ui {

// The window that the tokens disable (may be null; set once at start-up).
// When tokens are already held, the new main window is disabled at once.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// Number of tokens held.
int busyCount();

class BusyToken {
public:
    BusyToken() = default;
    ~BusyToken();
    BusyToken(const BusyToken&) = delete;
    BusyToken& operator=(const BusyToken&) = delete;

    // Disables the main window; a token that is already held stays one count.
    void acquire();
    // Gives the token back; the main window is enabled when none is held.
    void release();
    bool isHeld() const { return held_; }

private:
    bool held_ = false;
};

} // namespace velmora::ui
