// Start-up benchmark: the time from the start of the main window's load
// routine to its first show, once with an empty database and once with
// 30,000 imported-looking rows in T1 (and a tracks list in masarat).
// Prints both medians side by side and the ratio; the goal is a ratio of
// at most 1.5.
#include "app/InfoMain.h"
#include "app/MainForm.h"
#include "app/Wiring.h"
#include "data/DataRoot.h"
#include "data/Rows.h"
#include "data/SchoolData.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

// 50 sections x 12 subjects x 50 students = 30,000 rows, the way an import
// writes them (students, then the teacher row of each subject-section).
void fillRows(db::Connection& c) {
    db::Transaction tx(c);
    const QStringList subjects = {
        QStringLiteral("لغتي"),        QStringLiteral("رياضيات"),   QStringLiteral("علوم"),
        QStringLiteral("الدراسات الإسلامية"), QStringLiteral("اللغة الإنجليزية"), QStringLiteral("الدراسات الاجتماعية"),
        QStringLiteral("التربية الفنية"), QStringLiteral("التربية البدنية"), QStringLiteral("المهارات الرقمية"),
        QStringLiteral("التفكير الناقد"), QStringLiteral("القرآن الكريم"), QStringLiteral("التجويد"),
    };
    int rows = 0;
    for (int s = 1; s <= 50; ++s) {
        const QString section = QStringLiteral("الشعبة %1/%2 الصف %3 المتوسط").arg((s - 1) / 17 + 1).arg(s).arg((s - 1) / 17 + 1);
        for (const QString& subject : subjects) {
            for (int n = 1; n <= 50 && rows < 30000; ++n, ++rows) {
                const data::CourseListRow r = n < 50
                    ? data::CourseListRow::student(QString::number(n), QStringLiteral("طالب رقم %1 من الشعبة %2").arg(n).arg(s),
                                                   QString::number(1100000000 + s * 1000 + n), subject, section)
                    : data::CourseListRow::teacher(QStringLiteral("أ. معلم %1").arg(subject), QString::number(s),
                                                   subject, section);
                c.Execute(data::InsertCourseRowSql, r.values());
            }
        }
    }
    for (int k = 1; k <= 12; ++k)
        for (int n = 1; n <= 40; ++n)
            c.Execute(data::InsertClassRowSql,
                      data::ClassListRow{QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("طالب %1").arg(n),
                                         QString::number(n), QStringLiteral("الأول الثانوي - %1").arg(k)}
                          .values());
    tx.commit();
}

double startOnce(bool withRows) {
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    QString error;
    if (!data::DataRoot::ensureCreated(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    {
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute(QStringLiteral("UPDATE MyInfo SET Admin = ?, School = ? WHERE id = 1"),
                  {QStringLiteral("إدارة التعليم"), QStringLiteral("المدرسة")});
        if (withRows) fillRows(c);
    }
    data::schoolData().resetToDefaults();

    QElapsedTimer timer;
    timer.start();
    MainForm* form = MainForm::instance();
    form->show();
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    delete form;
    delete InfoMain::existing();
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    MainForm::Hooks hooks;
    hooks.anotherCopyRunning = [] { return false; };
    hooks.endProcess = [](int) {};
    MainForm::setHooks(hooks);
    app::installServices();
    ui::setMessageAnswerer([](const ui::ShownMessage&) { return ui::Answer::Ok; });

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    startOnce(false); // warm-up: fonts, styles, first window
    std::vector<double> empty, full;
    for (int i = 0; i < runs; ++i) {
        empty.push_back(startOnce(false));
        full.push_back(startOnce(true));
    }
    const double e = median(empty), f = median(full);
    std::printf("start-up to first show (median of %d)\n", runs);
    std::printf("%-28s %-28s %s\n", "empty database", "30,000 rows in T1", "ratio");
    std::printf("%-28.1f %-28.1f %.2f (goal <= 1.50)\n", e, f, f / e);
    return 0;
}
