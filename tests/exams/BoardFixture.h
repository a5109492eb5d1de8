#pragma once
// A started main window over a small class list (two course sections and a
// track class), beeps counted, for the tests of the two planning boards.
#include "app/MainFormSupport.h"

#include "exams/classes.h"
#include "exams/schedule.h"
#include "platform/desktop/Shell.h"
#include "data/Rows.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace velmora::test {

inline const QString SecA = QStringLiteral("الشعبة 101");
inline const QString SecB = QStringLiteral("الشعبة 102");
inline const QString Track = QStringLiteral("الأول الثانوي - 1");

class BoardFixture : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        desktop::setBeeper([this] { ++beeps; });
        completeSchoolData();
    }
    void TearDown() override {
        delete exams::classes::existing();
        // Boards first, then deleted: a board takes its lists' pop-ups,
        // top-level widgets of their own, with it.
        QList<QPointer<QWidget>> boards;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<exams::schedule*>(w)) boards << w;
        for (const QPointer<QWidget>& w : boards) delete w.data();
        MainFormTest::TearDown();
    }

    db::Connection& conn() {
        if (!conn_.isOpen()) conn_.Open(data::connectionText());
        return conn_;
    }
    void row(const QString& kind, const QString& record, const QString& name, const QString& course,
             const QString& section) {
        conn().Execute(data::InsertCourseRowSql, {"1", name, kind, record, "0", "", course, section});
    }
    void student(const QString& record, const QString& name, const QString& course, const QString& section) {
        row("0", record, name, course, section);
    }
    void teacher(const QString& name, const QString& course, const QString& section) {
        row("1", "55", name, course, section);
    }
    void hall(const QString& title) {
        db::Connection c;
        c.Open(data::connectionText("Schedual.mdb"));
        c.Execute("INSERT INTO classes (title) VALUES (?)", {title});
    }
    // Starts the main window over the rows stored so far.
    MainForm* start() {
        MainForm* f = MainForm::instance();
        f->show();
        messages.clear();
        return f;
    }
    // Widget geometry in twips-converted pixels, for comparing with the design.
    static QRect at(int left, int top, int width, int height) { return ui::twRect(left, top, width, height); }

    int beeps = 0;

private:
    db::Connection conn_;
};

} // namespace velmora::test
