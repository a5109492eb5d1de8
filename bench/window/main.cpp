// bench_import_window [--tracks] [--pictures FOLDER] WORKBOOK
//
// Takes one workbook through the courses (or tracks) import window as a
// user does: the main menu's import item, the file chooser with the path
// typed in, "استيراد", and "موافق" on the message that ends it. Meanwhile a
// 20 ms timer measures how long the window's events wait (the longest gap
// between two of its runs: the window's responsiveness), and the memory of
// each process is watched: the peak (VmHWM) of this process before and
// after, and of every reader process (getrusage of the children once reaped;
// their VmHWM while they run). Run it under a display, e.g.
//   xvfb-run -s '-screen 0 1600x1000x24' build/bench/window/bench_import_window WORKBOOK
// and, for the whole process tree, under /usr/bin/time -v. The program
// folder is VELMORA_HOME, or a temporary one.
#include "app/MainForm.h"
#include "app/OpenFile.h"
#include "app/Wiring.h"
#include "data/DataRoot.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/WorkbookSource.h"
#include "students/Imp_Masarat.h"
#include "students/Imp_SSL.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

using namespace velmora;

namespace {

// VmHWM of a process in kB; 0 when it is gone.
long peakKb(const QString& pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The children of this process, from every thread.
QStringList children() {
    QStringList out;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& pid : f.readAll().split(' '))
                if (!pid.trimmed().isEmpty()) out << QString::fromLatin1(pid.trimmed());
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app::prepareApplication();
    workbook::detail::setReaderCommand({QStringLiteral(VELMORA_READER)});
    bool tracks = false;
    QString pictures, workbook;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--tracks")) tracks = true;
        else if (args[i] == QLatin1String("--pictures") && i + 1 < args.size()) pictures = args[++i];
        else workbook = QFileInfo(args[i]).absoluteFilePath();
    }
    if (workbook.isEmpty()) {
        std::fprintf(stderr, "usage: bench_import_window [--tracks] [--pictures FOLDER] WORKBOOK\n");
        return 2;
    }
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("VELMORA_HOME")) qputenv("VELMORA_HOME", scratch.filePath("home").toUtf8());
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "program folder: %s\n", qPrintable(error));
        return 1;
    }
    {
        // The school's data complete, so that start-up asks nothing.
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute(QStringLiteral("UPDATE MyInfo SET Admin = ?, School = ? WHERE id = 1"),
                  {QStringLiteral("إدارة تعليم المنطقة"), QStringLiteral("المدرسة المتوسطة")});
    }
    app::installServices();
    MainForm* form = MainForm::instance();
    form->show();
    QApplication::processEvents();
    const long startKb = peakKb(QStringLiteral("self"));
    const auto save = [&](QWidget* w, const QString& name) {
        if (!pictures.isEmpty() && w) w->grab().save(QDir(pictures).filePath(name));
    };

    // The main menu's import item shows the chooser; the path is typed in and
    // OK takes it to the import window.
    form->MainSelect_Click(tracks ? 13 : 7);
    OpenFile* chooser = OpenFile::existing();
    if (!chooser) {
        std::fprintf(stderr, "no file chooser\n");
        return 1;
    }
    chooser->setFileName(workbook);
    chooser->ClearData_Click();
    students::ImportFrame* window = tracks ? static_cast<students::ImportFrame*>(students::Imp_Masarat::existing())
                                           : static_cast<students::ImportFrame*>(students::Imp_SSL::existing());
    if (!window) {
        std::fprintf(stderr, "no import window\n");
        return 1;
    }
    QApplication::processEvents();
    save(window, QStringLiteral("window_start.png"));

    QElapsedTimer clock, sinceTick;
    qint64 longestGap = 0, ticks = 0;
    long childPeakKb = 0;
    QString message;
    bool waitShot = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
        for (const QString& pid : children()) childPeakKb = std::max(childPeakKb, peakKb(pid));
        if (!waitShot && ticks == 3) {
            waitShot = true;
            save(window, QStringLiteral("window_reading.png"));
        }
        if (ui::MGForm* box = ui::currentMessageForm()) {
            if (message.isEmpty()) {
                message = box->findChild<QWidget*>(QStringLiteral("MyMsg"))
                              ? box->findChild<QWidget*>(QStringLiteral("MyMsg"))->property("text").toString()
                              : QStringLiteral("?");
                save(box, QStringLiteral("message.png"));
                box->pressAnswer(ui::Answer::Ok);
            }
        }
    });
    clock.start();
    sinceTick.start();
    watch.start();
    window->AddNames->click();
    const qint64 ms = clock.elapsed();
    watch.stop();

    rusage kids{};
    getrusage(RUSAGE_CHILDREN, &kids);
    std::printf("%s: %lld ms, message: %s\n", qPrintable(QFileInfo(workbook).fileName()), ms,
                qPrintable(QString(message).replace(QLatin1Char('\n'), QLatin1String(" / "))));
    std::printf("  window: longest wait of its events %lld ms (%lld ticks of 20 ms)\n", longestGap, ticks);
    std::printf("  this process: peak %ld MB before, %ld MB after\n", startKb / 1024,
                peakKb(QStringLiteral("self")) / 1024);
    std::printf("  reader process: peak %ld MB (getrusage), %ld MB (VmHWM seen while it ran)\n", kids.ru_maxrss / 1024,
                childPeakKb / 1024);
    return 0;
}
