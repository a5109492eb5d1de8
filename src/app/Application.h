#pragma once
// The program's application object: Qt's, with one net under it. Every
// routine handles its own failures; an error that still escapes an event
// routine would end the process and lose the user's work, so it is caught
// here, logged (velmora.app) and told with its reason, and the program goes
// on with the next event.
#include <QApplication>

namespace velmora::app {

class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace velmora::app
