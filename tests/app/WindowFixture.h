// A fresh program folder with its databases, the program's services wired
// (the chooser and the school-data window reach each other through them), a
// stand-in main window and a recorder for the message box (every box
// answered OK); the school-data,
// chooser and help windows are destroyed afterwards and no busy token may
// be left held.
#pragma once

#include "app/InfoMain.h"
#include "app/MyHelp.h"
#include "app/OpenFile.h"
#include "app/Wiring.h"
#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "platform/db/Connection.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/MessageBox.h"
#include "students/ImportHandOff.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

namespace velmora::test {

struct WindowFixture : ::testing::Test {
    std::unique_ptr<ScopedHome> home;
    QWidget main;
    QList<ui::ShownMessage> shown;

    void SetUp() override {
        home = std::make_unique<ScopedHome>();
        ASSERT_TRUE(data::DataRoot::ensureCreated());
        app::installServices();
        ui::setMainWindow(&main);
        main.setEnabled(true);
        ui::setMessageAnswerer([this](const ui::ShownMessage& m) {
            shown << m;
            return ui::Answer::Ok;
        });
    }

    void TearDown() override {
        delete InfoMain::existing();
        delete OpenFile::existing();
        delete MyHelp::existing();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The windows gone, no busy token may be left (the seams are the
        // one reset's).
        EXPECT_EQ(ui::busyCount(), 0);
        home.reset();
    }

    void execute(const QString& sql, const QVariantList& params = {}) {
        db::Connection c;
        c.Open(data::connectionText());
        c.Execute(sql, params);
    }

    void storeAdmin(const QString& admin) {
        execute(QStringLiteral("UPDATE MyInfo SET Admin = ? WHERE id = 1"), {admin});
    }
};

} // namespace velmora::test
