#pragma once
// A fresh program folder with its databases, message answers recorded, and
// the start-up's desktop services replaced, for the main-window tests.
#include "support/TestSupport.h"

#include "app/InfoMain.h"
#include "app/MainForm.h"
#include "app/Wiring.h"
#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/db/Connection.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"

#include <QList>
#include <gtest/gtest.h>

namespace velmora::test {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(data::DataRoot::ensureCreated(&error)) << error.toStdString();
        app::installServices();
        useTheBuildsReader(); // again after a reset in the middle of a test
        MainForm::Hooks h;
        h.anotherCopyRunning = [] { return false; };
        h.endProcess = [this](int code) { ended << code; };
        h.todayFromCalendar = [this] { return calendarDate; };
        MainForm::setHooks(h);
        desktop::KeyboardLayout::setSwitcher([this] {
            events << QStringLiteral("keyboard");
            return true;
        });
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            messages << m;
            return answer;
        });
    }
    // The one reset, while the answerer that holds this fixture is still
    // alive: it closes the windows before anything they call is gone.
    void TearDown() override { app::resetServices(); }

    // Stores the school's data, so that the school-information window loads
    // without its warning.
    void completeSchoolData() {
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute(QStringLiteral("UPDATE MyInfo SET Admin = ?, School = ? WHERE id = 1"),
                  {QStringLiteral("إدارة تعليم المنطقة"), QStringLiteral("المدرسة المتوسطة")});
    }
    void addCourseRow(const QString& section, const QString& subject, const QString& d5 = QString()) {
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute(QStringLiteral("INSERT INTO T1 (d0, d1, d2, d3, d4, d5, d6, d7) VALUES ('1', 'طالب', '0', '1', '0', ?, ?, ?)"),
                  {d5, subject, section});
    }
    void addTrackRow(const QString& cls) {
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute(QStringLiteral("INSERT INTO masarat (d0, d1, d3, d7) VALUES ('01', 'طالب', '1', ?)"), {cls});
    }
    qint64 rows(const QString& table) {
        db::Connection c;
        c.Open(data::connectionText());
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    ScopedHome home;
    QList<ui::ShownMessage> messages;
    QStringList events;
    QList<int> ended;
    ui::Answer answer = ui::Answer::Ok;
    QString calendarDate = QStringLiteral("1446/05/07");
};

} // namespace velmora::test
