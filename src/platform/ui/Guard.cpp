/*
 * Turns the exception in flight into one log line and, for Tell::Now, a box with the lead and the
 * reason. It must not throw, so telling has a catch of its own, with stderr as the last resort.
 */
#include "platform/ui/Guard.h"

#include "platform/log/Log.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>

namespace velmora::ui {

const QString& unforeseenLead() {
    static const QString lead = QStringLiteral("تعذر إكمال العملية، ولم يتوقف البرنامج");
    return lead;
}

namespace detail {

void caught(const QLoggingCategory& category, const char* what, const QString* lead, Tell tell) noexcept {
    try {
        const QString reason = log::currentReason();
        // Logged before the box opens, so the line exists even when showing the box throws.
        log::failure(category, QString::fromUtf8(what), log::currentLogReason());
        if (tell == Tell::Now)
            ShowMessage(QStringLiteral("تنبيه"), (lead ? *lead : unforeseenLead()) + QStringLiteral("\n") + reason, 1, 1);
    } catch (...) {
        try {
            log::failure(lcUi(), QStringLiteral("telling a failure"), log::currentReason());
        } catch (...) {
            // Not even the line could be written (no memory left).
            std::fputs("velmora.ui: a failure could not be logged\n", stderr);
        }
    }
}

} // namespace detail
} // namespace velmora::ui
