/*
 * Runs Qt's event dispatch inside a catch-all, so an exception that escapes a handler ends as one
 * log line.
 */
#include "app/Application.h"

#include "platform/log/Log.h"

#include <cstdio>

namespace velmora::app {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        lastNet(receiver);
    }
    // Reached only after a catch; the sender sees the event as not handled.
    return false;
}

void Application::lastNet(QObject* receiver) noexcept {
    try {
        log::failure(lcApp(),
                     QStringLiteral("an event routine of %1 (%2)")
                         .arg(receiver ? receiver->objectName() : QString(),
                              receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString()),
                     log::currentReason());
    } catch (...) {
        // Building or logging the line can itself throw, and leaving a noexcept function that way
        // would terminate the program.
        std::fputs("velmora.app: an event routine failed, and its line could not be written\n", stderr);
    }
}

} // namespace velmora::app
