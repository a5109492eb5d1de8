#pragma once
// A seeded program folder for the student-list editor and the repair window:
// a fresh MyDatabase.mdb, a fake main window (MainShell) whose section
// selector lists the stored sections, and an answerer that records every
// message and answers questions with the answer the test chose.
#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "data/Rows.h"
#include "data/SectionList.h"
#include "data/SharedState.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <ostream>

// Readable failures for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace velmora::test {

// Sections and classes of the seeded lists.
inline const QString S1 = QStringLiteral("الشعبة 101");
inline const QString S2 = QStringLiteral("الشعبة 102");
inline const QString C1 = QStringLiteral("رياضيات 1");
inline const QString C2 = QStringLiteral("لغة عربية 1");
inline const QString K1 = QStringLiteral("الأول الثانوي -1");
inline const QString K10 = QStringLiteral("الأول الثانوي -10");

class FakeShell : public data::MainShell {
public:
    FakeShell() {
        window.resize(1026, 701);
        window.move(10, 20);
        sections = new ui::SelectorCombo(&window);
        subjects = new ui::SelectorCombo(&window);
    }
    QWidget* mainWidget() override { return &window; }
    ui::SelectorCombo* sectionSelector() override { return sections; }
    ui::SelectorCombo* subjectSelector() override { return subjects; }
    QString rebuildSectionList() override {
        ++rebuilds;
        return {};
    }
    QString todayText() const override { return QStringLiteral("1446/01/01"); }
    int dayNumber() const override { return 1; }
    db::Connection* mainConnection() override { return nullptr; }

    QWidget window;
    ui::SelectorCombo* sections;
    ui::SelectorCombo* subjects;
    int rebuilds = 0;
};

class UpkeepFixture : public ::testing::Test {
protected:
    ScopedHome home;
    std::unique_ptr<FakeShell> shell;
    QList<ui::ShownMessage> shown;
    // Answer to questions (codes 2, 3, 5); code 1 is always answered OK.
    ui::Answer answer = ui::Answer::Ok;

    void SetUp() override {
        QString error;
        ASSERT_TRUE(data::DataRoot::ensureCreated(&error)) << error.toStdString();
        shell = std::make_unique<FakeShell>();
        data::setMainShell(shell.get());
        ui::setMainWindow(&shell->window);
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            shown << m;
            return m.buttons == 1 ? ui::Answer::Ok : answer;
        });
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &shell->window && w->testAttribute(Qt::WA_DeleteOnClose)) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The slots let go of the shell before it goes.
        seams::resetAll();
        shell.reset();
    }

    db::Connection& conn() {
        if (!conn_.isOpen()) conn_.Open(data::connectionText());
        return conn_;
    }

    void course(const QString& d0, const QString& name, const QString& record, const QString& c, const QString& s) {
        conn().Execute(data::InsertCourseRowSql, data::CourseListRow::student(d0, name, record, c, s).values());
    }
    void teacher(const QString& name, const QString& c, const QString& s) {
        conn().Execute(data::InsertCourseRowSql, data::CourseListRow::teacher(name, QString(""), c, s).values());
    }
    void track(const QString& d0, const QString& name, const QString& record, const QString& k) {
        conn().Execute(data::InsertClassRowSql, data::ClassListRow{d0, name, record, k}.values());
    }

    // The main window's section list, as start-up fills it.
    void fillMainSelector() {
        shell->sections->clearEntries();
        for (const QString& e : data::buildSectionEntries(conn())) shell->sections->addEntry(e);
    }

    // Rows of a query, each row's fields joined by "|".
    QStringList rows(const QString& sql, const QVariantList& params = {}) {
        return rowTexts(conn().query(sql, params));
    }

    QStringList texts() const { return messageTexts(shown); }

private:
    db::Connection conn_;
};

} // namespace velmora::test
