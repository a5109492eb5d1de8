#include "platform/Seams.h"
#include "MainShell.h"

#include "data/DataRoot.h"
#include "data/SectionList.h"
#include "platform/db/Connection.h"
#include "platform/log/Log.h"
#include "platform/ui/SelectorCombo.h"

#include <functional>

namespace velmora::data {

namespace {
MainShell*& shellSlot() {
    static seams::Seam<MainShell*> slot("data: main shell", nullptr, seams::Kind::Slot);
    return slot.get();
}
} // namespace

MainShell* mainShell() { return shellSlot(); }
void setMainShell(MainShell* shell) { shellSlot() = shell; }

QString MainShell::rebuildSectionList() {
    ui::SelectorCombo* selector = sectionSelector();
    return selector ? refillSectionSelector(*selector, false) : QString();
}

QString refillSectionSelector(ui::SelectorCombo& selector, bool skipDash) {
    SectionListBuilder builder(skipDash);
    QString reason;
    // Each pass lists what it can; the first failure is the reason given.
    auto pass = [&](const char* what, const std::function<void()>& f) {
        if (!reason.isEmpty()) return;
        try {
            f();
        } catch (...) {
            reason = log::currentReason();
            log::failure(lcData(), QLatin1String(what), reason);
        }
    };
    db::Connection conn;
    pass("opening the main database for the section list", [&] { conn.Open(connectionText()); });
    pass("reading the course sections", [&] { builder.addCourseSections(conn); });
    pass("reading the track classes", [&] { builder.addTrackClasses(conn); });
    selector.clearEntries();
    for (const QString& s : builder.entries()) selector.addEntry(s);
    return reason;
}

} // namespace velmora::data
