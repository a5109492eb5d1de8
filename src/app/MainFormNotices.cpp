// The main window's hidden notices command: it prepares the three notices to
// parents and the year marks sheet for the chosen class and leaves them for
// a later command to show or print.
#include "app/MainForm.h"

#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"
#include "printing/BatchRunner.h"
#include "printing/Notices.h"

#include <QFrame>
#include <QPushButton>

namespace velmora {

void MainForm::buildNoticeCommand() {
    Command21 = new QPushButton(QStringLiteral("Command21"), StuNames[2]);
    Command21->setObjectName(QStringLiteral("Command21"));
    ui::place(Command21, 3885, 1890, 1200, 270);
    Command21->setVisible(false);
    connect(Command21, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::Command21_Click", [this] { Command21_Click(); }));
}

void MainForm::Command21_Click() {
    try {
        Header_Click();
        printing::prepareNoticesAndYearCpu(Sho3bah_1->listText(), Sho3bah_2->listText());
    } catch (...) {
        tellSheetFailure(QStringLiteral("preparing the notices"));
    }
}

} // namespace velmora
