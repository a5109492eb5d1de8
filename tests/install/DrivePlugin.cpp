// A Qt generic plugin that drives the installed program as a person would,
// for the install test (InstallTest.py): it is loaded into `velmora` by Qt
// itself (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=velmoradrive), not by any
// code of the program, and finds the windows and controls by their object
// names, as the other tests press them. It closes the school-information
// window of the first start, picks "جلب بيانات طلاب المقررات" in the main
// menu, chooses the workbook named by VELMORA_DRIVE_WORKBOOK in the file
// chooser (it lies in the folder the chooser opens), starts the import and
// answers every message box with its OK button. It prints what it saw, one
// line each, and ends the program: exit code 0 once the import's closing
// message has been answered, 3 when a step did not come within a minute.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QString& line) {
    std::fprintf(stdout, "drive: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QWidget* shownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

class Driver : public QObject {
public:
    Driver() {
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(50);
        clock_.start();
    }

private:
    // Pressed from the event loop, not from inside this tick: a press that
    // opens a message box waits in its loop, where the ticks go on.
    static void press(QAbstractButton* button) { QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection); }

    void step() {
        if (clock_.elapsed() > 60000) {
            say(QStringLiteral("no progress at step %1").arg(stage_));
            QCoreApplication::exit(3);
            return;
        }
        // A message box: its text, then OK (the first start, the import's end).
        ++ticks_;
        if (QWidget* box = shownWindow("MGForm")) {
            // The press is queued: the box stays a moment after it.
            if (ticks_ - pressedAt_ < 4) return;
            pressedAt_ = ticks_;
            const auto* text = box->findChild<QLabel*>(QStringLiteral("MyMsg"));
            const QString message = text ? text->text() : QString();
            say(QStringLiteral("message: ") + QString(message).replace(QLatin1Char('\n'), QLatin1String(" / ")));
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->isVisible()) {
                    press(b);
                    break;
                }
            if (stage_ == 3 && message.contains(QStringLiteral("تم استيراد بيانات"))) stage_ = 4;
            return;
        }
        switch (stage_) {
        case 0: // the main window, its icon, and the school-information window of the first start closed
            if (QWidget* main = shownWindow("MainForm")) {
                say(QStringLiteral("main window icon: %1").arg(main->windowIcon().isNull() ? "none" : "set"));
                if (QWidget* info = shownWindow("InfoMain")) info->close();
                if (!shownWindow("InfoMain") && main->isEnabled()) {
                    QWidget* item = main->findChild<QWidget*>(QStringLiteral("MainSelect(7)"));
                    if (!item) break;
                    QMetaObject::invokeMethod(item, "clicked", Qt::QueuedConnection);
                    stage_ = 1;
                }
            }
            break;
        case 1: // the file chooser: the workbook's name, then OK
            if (QWidget* chooser = shownWindow("OpenFile")) {
                auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("Text1"));
                auto* ok = chooser->findChild<QAbstractButton*>(QStringLiteral("ClearData"));
                if (!name || !ok) break;
                name->setText(qEnvironmentVariable("VELMORA_DRIVE_WORKBOOK"));
                press(ok);
                stage_ = 2;
            }
            break;
        case 2: // the import window: "ابدأ"
            if (QWidget* import = shownWindow("Imp_SSL")) {
                auto* start = import->findChild<QAbstractButton*>(QStringLiteral("AddNames"));
                if (!start || !start->isVisible()) break;
                stage_ = 3;
                press(start);
            }
            break;
        case 4:
            say(QStringLiteral("imported"));
            tick_.stop();
            QCoreApplication::exit(0);
            break;
        default:
            break;
        }
    }

    QTimer tick_;
    QElapsedTimer clock_;
    int stage_ = 0;
    int ticks_ = 0;
    int pressedAt_ = -100;
};

} // namespace

class DrivePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "drive.json")
public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("velmoradrive"), Qt::CaseInsensitive) == 0 ? new Driver : nullptr;
    }
};

#include "DrivePlugin.moc"
