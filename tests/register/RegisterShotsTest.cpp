// Pictures of the register with each panel: each of the window's size and
// not blank, kept as PNG with VELMORA_PICTURES.
#include "RegisterFixture.h"
#include "support/Pictures.h"

#include "platform/ui/HoverLabel.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

using namespace velmora;
using namespace velmora::test;
using reg::StudentsSelect;

namespace {

class RegisterShots : public RegisterFixture {};

void save(QWidget* w, const QString& name) { test::checkWindow(w, "register-" + name, {}); }

} // namespace

TEST_F(RegisterShots, EveryPanel) {
    seedClasses();
    fillMainSelector();
    calendar();
    shell->window.show();
    StudentsSelect::openFromMainMenu();
    StudentsSelect* w = StudentsSelect::existing();
    ASSERT_NE(w, nullptr);
    save(w, "menu");
    {
        // The register beside the main window, as a person sees them.
        QPixmap both(shell->window.width() + 200, shell->window.height());
        both.fill(Qt::darkGray);
        QPainter p(&both);
        p.drawPixmap(0, 0, shell->window.grab());
        p.drawPixmap(w->x() - shell->window.x(), 0, w->grab());
        p.end();
        test::checkPicture(both.toImage(), "register-beside");
    }
    w->MainSelect_Click(0);
    save(w, "new");
    w->SelectList->item(0)->setSelected(true);
    w->SelectList->item(2)->setSelected(true);
    w->AddAbcent_Click(1);
    if (w->Picture2->isHidden()) w->Picture2->show(), w->Picture2->raise();
    save(w, "new-walk");
    w->Image2_Click();
    w->ImNew_Click();
    {
        reg::RegisterStore store;
        for (int i = 0; i < 30; ++i) {
            reg::RegisterEntry e = reg::RegisterEntry::forDate(QStringLiteral("1446/05/%1").arg(10 + i % 5, 2, 10, QLatin1Char('0')),
                                                               QStringLiteral("الأحد"));
            e.d0 = QString::number(5000 + i);
            e.d1 = QStringLiteral("عبدالرحمن بن عبدالعزيز آل سعود %1").arg(i + 1);
            e.d8 = QStringLiteral("0");
            e.d10 = QStringLiteral("0");
            store.insert(reg::RegisterTable::Absence, e);
        }
    }
    w->MainSelect_Click(1);
    w->Label8->setText(QStringLiteral("1446/05/14"));
    w->Label11->setText(QStringLiteral("1446/05/07"));
    w->ComEdit->click();
    w->Labedit_MouseMove(2);
    save(w, "edit");
    w->Labedit_Click(1);
    save(w, "edit-correct");
    w->Image2_Click();
    w->ImEdit_Click();
    w->MainSelect_Click(2);
    save(w, "find");
    w->Picture7->show();
    w->Picture7->raise();
    save(w, "dates");
    w->Picture7->hide();
    w->Image8_Click();
    w->MainSelect_Click(3);
    save(w, "codes");
    w->PicConfig->hide();
    w->MainSelect_Click(4);
    save(w, "clear");
}
