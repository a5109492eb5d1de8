#pragma once
// The program's application object: Qt's, with a last net under it. Every
// routine Qt calls catches what it raises where it raises it (ui::guarded,
// platform/ui/Guard.h), since an exception must not pass through Qt's event
// and signal code. Should one still reach the application object, it is
// logged on one line (velmora.app) and the event is dropped; nothing is
// shown from here, since Qt may be anywhere in its own code by then.
#include <QApplication>

namespace velmora::app {

class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;

    // The net's line for the exception in flight (only inside a catch
    // block): "an event routine of <receiver> failed: <reason>".
    static void lastNet(QObject* receiver) noexcept;
};

} // namespace velmora::app
