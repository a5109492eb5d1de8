// Velmora: start-up. Prepares the application (fonts, right to left), makes
// sure the program folder with its databases exists, then creates the main
// window, whose load routine prepares the rest of the run.
#include "app/MainForm.h"
#include "data/DataRoot.h"
#include "platform/ui/Fonts.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION_TEXT));
    velmora::ui::registerFontSubstitutions();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Qt's own dialogs (print, files) in Arabic.
    velmora::report::loadQtTranslations();

    QString error;
    if (!velmora::data::DataRoot::ensureCreated(&error)) {
        velmora::ShowMessage(QStringLiteral("تنبيه"),
                             QStringLiteral("تعذر تجهيز مجلد بيانات البرنامج، ولا يمكن تشغيله.") +
                                 QStringLiteral("\r\n") + error,
                             1, 1);
        return 1;
    }

    velmora::MainForm* form = velmora::MainForm::instance();
    form->show();
    return app.exec();
}
