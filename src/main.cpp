// Velmora: start-up. Answers --version and --help without a window, prepares
// the application, starts the log file in the program folder, makes sure
// the folder with its databases exists, wires the program's services
// (app/Wiring.h, the one place that does), then creates the main window,
// whose load routine prepares the rest of the run.
#include "app/Application.h"
#include "app/MainForm.h"
#include "app/Wiring.h"
#include "data/DataRoot.h"
#include "platform/HeapPolicy.h"
#include "platform/log/Log.h"
#include "platform/log/LogFile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/WorkbookReader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// The options Qt's own application objects take (QGuiApplication,
// QApplication, the X11 platform): accepted here and left to Qt.
const char* const QtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                      "qwindowicon", "qwindowtitle", "session", "display", "geometry", "name",
                                      "style", "stylesheet", "qmljsdebugger", "title", "visual"};
const char* const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

// Reads the command line before anything else: no display, window or
// program folder is needed to answer it. Gives the exit code when the run
// ends here (help, version, a wrong argument), nothing when the program
// starts.
std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are written with one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Velmora (فيلمورا) imports the student workbooks that Noor exports and prints a school's\n"
        "class lists, follow-up and marks sheets, committee labels and name lists.\n"
        "Started without options, it opens its main window.\n"
        "\n"
        "Its databases and its log (velmora.log, velmora.log.1) are kept in the program folder:\n"
        "$VELMORA_HOME when set, else the program's own folder when it holds a writable\n"
        "Database folder, else $XDG_DATA_HOME/velmora (usually ~/.local/share/velmora)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString name = QStringLiteral("velmora");
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(name, parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), name);
        print(stdout, text + QStringLiteral("\nQt's own options (-platform, -style, -reverse, ...) are passed to Qt.\n"));
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(name, QStringLiteral(VELMORA_VERSION_TEXT)));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("%1: takes no file or other argument: '%2'. Try '%1 --help'.\n")
                          .arg(name, parser.positionalArguments().constFirst()));
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = answerCommandLine(argc, argv)) return *answered;

    velmora::app::Application app(argc, argv);
    velmora::app::prepareApplication();
    // Every window's icon, from the program itself (the installed theme
    // icon is the same picture, for the desktop's menus and task bar).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velmora.svg")));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));

    // Every line logged from here on is kept in the program folder too.
    velmora::log::startLogFile(velmora::data::DataRoot::path());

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
    // and the memory of the first import is taken from the system then, so
    // that the school's first import waits no longer than the next.
    QTimer::singleShot(0, &app, velmora::ui::guard(velmora::lcApp(), "getting ready for the first import", [] {
                           velmora::workbook::WorkbookReader::startReaderAhead();
                           velmora::heap::readyHeap(velmora::heap::WorkbookBytes);
                       }));
    return app.exec();
}
