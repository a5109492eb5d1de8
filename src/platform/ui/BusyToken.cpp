#include "platform/Seams.h"
#include "platform/ui/BusyToken.h"

#include <QPointer>

namespace velmora::ui {

namespace {
QPointer<QWidget>& mainWindowRef() {
    static seams::Seam<QPointer<QWidget>> slot("ui: main window", nullptr, seams::Kind::Slot);
    return slot.get();
}
int count = 0;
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
    ++count;
    if (QWidget* w = mainWindow()) w->setEnabled(false);
}

void BusyToken::release() {
    if (!held_) return;
    held_ = false;
    if (count > 0) --count;
    if (count == 0)
        if (QWidget* w = mainWindow()) w->setEnabled(true);
}

} // namespace velmora::ui
