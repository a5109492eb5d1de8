#include "app/Application.h"

#include "platform/log/Log.h"
#include "platform/ui/MessageBox.h"

namespace velmora::app {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcApp(), QStringLiteral("an event routine of %1").arg(receiver ? receiver->objectName() : QString()),
                     reason);
        ShowMessage(QStringLiteral("تنبيه"),
                    QStringLiteral("تعذر إكمال العملية، ولم يتوقف البرنامج") + QStringLiteral("\n") + reason, 1, 1);
    }
    return false;
}

} // namespace velmora::app
