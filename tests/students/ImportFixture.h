#pragma once
// A fresh program folder for the import tests: MyDatabase.mdb with a few
// rows already stored (so that a test can see them kept or replaced), a
// fake main window whose section selector the imports rebuild, hooks for
// the file chooser and the help page that record their calls, and an
// answerer that records every message.
#include "data/DataRoot.h"
#include "support/Pictures.h"
#include "data/MainShell.h"
#include "data/Rows.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "students/ImportServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace velmora::test {

class ImportShell : public data::MainShell {
public:
    ImportShell() {
        sections = new ui::SelectorCombo(&window);
        subjects = new ui::SelectorCombo(&window);
    }
    QWidget* mainWidget() override { return &window; }
    ui::SelectorCombo* sectionSelector() override { return sections; }
    ui::SelectorCombo* subjectSelector() override { return subjects; }
    QString todayText() const override { return QStringLiteral("1446/01/01"); }
    int dayNumber() const override { return 1; }
    db::Connection* mainConnection() override { return nullptr; }

    QWidget window;
    ui::SelectorCombo* sections;
    ui::SelectorCombo* subjects;
};

// What a table held before an import.
inline const QStringList KeptT1 = {QStringLiteral("1|قديم|0|9|0||مادة قديمة|الشعبة 9")};
inline const QStringList KeptMasarat = {QStringLiteral("01|قديم|9|الأول الثانوي -9")};

// Workbooks that tests/fixtures/make_large_workbooks.py writes with `mode`
// into a folder of their own, built once per test program; empty when they
// could not be built.
inline QString generatedWorkbook(const QString& mode, const QString& name) {
    static QMap<QString, QString> folders; // by mode; empty: could not be built
    static QList<std::shared_ptr<QTemporaryDir>> dirs;
    if (!folders.contains(mode)) {
        auto dir = std::make_shared<QTemporaryDir>();
        dirs << dir;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/usr/bin/python3"),
                {fixture(QStringLiteral("make_large_workbooks.py")), mode, dir->path()});
        const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok) ADD_FAILURE() << p.readAll().toStdString();
        folders.insert(mode, ok ? dir->path() : QString());
    }
    const QString folder = folders.value(mode);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// The over-large workbooks of make_large_workbooks.py --table (about ten
// seconds): texts, shared, sheets, cells, rows (.xls and .xlsx, each past
// one bound of the budget) and edge (just within it).
inline QString largeWorkbook(const QString& name) { return generatedWorkbook(QStringLiteral("--table"), name); }

// The hostile .xlsx workbooks of make_large_workbooks.py --hostile, 24 MB
// of XML each (about two seconds).
inline QString hostileWorkbook(const QString& name) { return generatedWorkbook(QStringLiteral("--hostile"), name); }

// The same 12,000 students in courses workbooks of 400 sheets of 30 and 40
// of 300 (make_large_workbooks.py --sheets: courses_400x30.xlsx,
// courses_40x300.xlsx; about a second).
inline QString sheetsWorkbook(const QString& name) { return generatedWorkbook(QStringLiteral("--sheets"), name); }

class ImportFixture : public ::testing::Test {
protected:
    ScopedHome home;
    std::unique_ptr<ImportShell> shell;
    QList<ui::ShownMessage> shown;
    ui::Answer answer = ui::Answer::No; // to Yes/No questions
    QList<int> helpPages;
    QStringList chooserRequests;

    void SetUp() override {
        QString error;
        ASSERT_TRUE(data::DataRoot::ensureCreated(&error)) << error.toStdString();
        shell = std::make_unique<ImportShell>();
        data::setMainShell(shell.get());
        ui::setMainWindow(&shell->window);
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            shown << m;
            // Each box as the user sees it (kept with VELMORA_PICTURES).
            if (ui::currentMessageForm())
                velmora::test::checkWindow(
                    ui::currentMessageForm(),
                    QStringLiteral("message_%1_%2")
                        .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))
                        .arg(shown.size()),
                    velmora::test::messageBoxShows(m));
            return m.buttons == 1 ? ui::Answer::Ok : answer;
        });
        students::importServices().showHelpPage = [this](int page) { helpPages << page; };
        students::importServices().showFileChooser = [this](const QString& caption, const QString& pattern) {
            chooserRequests << caption + QLatin1Char(' ') + pattern;
        };
        conn().Execute(data::InsertCourseRowSql,
                       data::CourseListRow::student("1", "قديم", "9", "مادة قديمة", "الشعبة 9").values());
        conn().Execute(data::InsertClassRowSql,
                       data::ClassListRow{"01", "قديم", "9", "الأول الثانوي -9"}.values());
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &shell->window && w->isVisible()) w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The slots let go of the shell (and of what a test handed them)
        // before it goes.
        seams::resetAll();
        shell.reset();
        conn_.Close();
    }

    db::Connection& conn() {
        if (!conn_.isOpen()) conn_.Open(data::connectionText());
        return conn_;
    }

    // Rows of a query, each row's fields joined by "|" (a null field as "<null>").
    QStringList rows(const QString& sql) { return rowTexts(conn().query(sql), QStringLiteral("<null>")); }
    QStringList t1() { return rows(QStringLiteral("SELECT * FROM T1 ORDER BY rowid")); }
    QStringList masarat() { return rows(QStringLiteral("SELECT * FROM masarat ORDER BY rowid")); }

    QStringList texts() const { return messageTexts(shown); }

private:
    db::Connection conn_;
};

} // namespace velmora::test
