// Velmora: start-up. Prepares the application, makes sure the program folder
// with its databases exists, wires the program's services (app/Wiring.h, the
// one place that does), then creates the main window, whose load routine
// prepares the rest of the run.
#include "app/Application.h"
#include "app/MainForm.h"
#include "app/Wiring.h"
#include "data/DataRoot.h"
#include "platform/log/Log.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/WorkbookReader.h"

#include <QTimer>

int main(int argc, char** argv) {
    velmora::app::Application app(argc, argv);
    velmora::app::prepareApplication();

    QString error;
    if (!velmora::data::DataRoot::ensureCreated(&error)) {
        velmora::log::failure(velmora::lcApp(), QStringLiteral("preparing the program folder"), error);
        velmora::ShowMessage(QStringLiteral("تنبيه"),
                             QStringLiteral("تعذر تجهيز مجلد بيانات البرنامج، ولا يمكن تشغيله.") +
                                 QStringLiteral("\r\n") + error,
                             1, 1);
        return 1;
    }

    velmora::app::installServices();
    velmora::MainForm* form = velmora::MainForm::instance();
    form->show();
    // The first workbook's reader starts as soon as the window has shown,
    // so that the school's first import waits no longer than the next.
    QTimer::singleShot(0, &app, velmora::ui::guard(velmora::lcApp(), "starting the workbook reader ahead",
                                                   [] { velmora::workbook::WorkbookReader::startReaderAhead(); }));
    return app.exec();
}
