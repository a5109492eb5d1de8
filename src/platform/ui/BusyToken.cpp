#include "platform/Seams.h"
#include "platform/ui/BusyToken.h"

#include <QPointer>

namespace velmora::ui {

namespace {
QPointer<QWidget>& mainWindowRef() {
    static seams::Seam<QPointer<QWidget>> slot("ui: main window", nullptr, seams::Kind::Slot);
    return slot.get();
}
// The tokens held. It follows the tokens, so the reset leaves it alone: the
// windows that hold them are closed by the reset, and a token held past it
// is a leak the check after each test names.
seams::Seam<int> count(
    "ui: busy tokens held", seams::Kind::State, [](int&) {}, [](const int& held) { return held == 0; }, 0);
} // namespace

void setMainWindow(QWidget* window) {
    mainWindowRef() = window;
    if (window && count > 0) window->setEnabled(false);
}

QWidget* mainWindow() { return mainWindowRef().data(); }

int busyCount() { return count; }

BusyToken::~BusyToken() { release(); }

void BusyToken::acquire() {
    if (held_) return;
    held_ = true;
    ++count.get();
    if (QWidget* w = mainWindow()) w->setEnabled(false);
}

void BusyToken::release() {
    if (!held_) return;
    held_ = false;
    if (count > 0) --count.get();
    if (count == 0)
        if (QWidget* w = mainWindow()) w->setEnabled(true);
}

} // namespace velmora::ui
