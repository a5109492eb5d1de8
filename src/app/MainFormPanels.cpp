// The main window's frame at work: the top bar, the drop-down panels that
// open and close as the pointer moves, the hover colours of the label menus,
// the lists-panel tabs, the credits panel and dragging the window.
#include "app/MainForm.h"

#include "app/InfoMain.h"
#include "app/MainFormImages.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace velmora {

namespace {

// Colours are Visual Basic values with red in the low byte: 0x00ECC7A7 is red A7, green C7, blue
// EC, a light blue. They must go through ui::vbColor before Qt uses them.
struct HoverColours {
    quint32 normal;
    quint32 hover;
};

// Colours of the label-array menus (&H00BBGGRR&).
HoverColours coloursOf(const QString& array) {
    if (array == QLatin1String("BarTop")) return {0x00C0C0C0, 0x00ECC7A7};
    if (array == QLatin1String("Label2")) return {0x00DEDEDE, 0x00C0C0C0};
    return {0x00DEDEDE, 0x00ECC7A7}; // MainSelect, Label1, PrNames, ToSave, TF
}

// Changes just the Window role of the item's own palette, the role that itemColor reads back. Null
// is accepted, so callers can pass QMap::value for an index that may be absent.
void paintItem(QWidget* w, quint32 vb) {
    if (!w) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ui::vbColor(vb));
    w->setPalette(pal);
}

// Scaling comes before rounding, so a fraction of a pixel still counts in the twips.
QPoint toTwipsPoint(const QPointF& px) {
    return QPoint(int(std::lround(px.x() * ui::TwipsPerPixel)), int(std::lround(px.y() * ui::TwipsPerPixel)));
}

// isHidden reports the widget's own state; isVisible would also be false whenever a parent is
// hidden. Null counts as not shown.
bool shown(const QWidget* w) { return w && !w->isHidden(); }

} // namespace

// ---------------------------------------------------------------------------
// Top bar

void MainForm::BarTop_Click(int index) {
    switch (index) {
    case 0:
        InfoMain::showFromTopBar();
        break;
    case 1:
    // A click opens the menu even over PicPrint and then closes that panel, while hovering opens
    // it only when PicPrint is already hidden.
    case 3:
        PicMenu[index]->show();
        PicMenu[index]->raise();
        PicPrint->hide();
        break;
    case 2:
        if (Sho3bah_1->entryCount() > 0) {
            PicPrint->show();
            StuNames[0]->show();
            Sho3bah_1->setListIndex(0);
            // The pages share one position, so one at a time should be visible. The loop hides
            // page 0 too, which is why it is shown again afterwards.
            for (QFrame* page : StuNames) {
                page->hide();
                page->move(ui::tw(2500), ui::tw(2500));
                page->setFrameShape(QFrame::NoFrame);
            }
            StuNames[0]->show();
        } else {
            ShowMessage(QStringLiteral("تنبيه"),
                        QStringLiteral("يوجد خطأ في ملفات البرنامج") + QChar(13) +
                            QStringLiteral("فضلا، أعد استيراد الأسماء") + QChar(13) + QStringLiteral("من نظام نور"),
                        1, 0);
        }
        break;
    default:
        break;
    }
}

void MainForm::BarTop_MouseMove(int index) {
    const HoverColours c = coloursOf(QStringLiteral("BarTop"));
    // Resetting every tab first means the previously lit one need not be remembered.
    for (ui::HoverLabel* tab : BarTop) paintItem(tab, c.normal);
    paintItem(BarTop.value(index), c.hover);
    if ((index == 1 || index == 3) && !shown(PicPrint)) {
        PicMenu[index]->show();
        PicMenu[index]->raise();
    }
}

void MainForm::PicMenu_MouseMove(int index) {
    PicMenu[1]->hide();
    PicMenu[2]->hide();
    // An index without a panel gives null here and shows nothing.
    if (QFrame* panel = PicMenu.value(index)) panel->show();
}

// ---------------------------------------------------------------------------
// The window's own surface

void MainForm::Form_MouseDown(const QPoint& twips) { dragOrigin_ = twips; }

void MainForm::Form_MouseMove(Qt::MouseButtons buttons, const QPoint& twips) {
    // Leaving a menu for the bare window closes it.
    for (QFrame* panel : PicMenu) panel->hide();
    // The comparison is exact: with a second button held as well, the window does not move.
    if (buttons == Qt::LeftButton) {
        // Both points are relative to the window, so their difference is the distance to move.
        // With the window at 3000, the press at 600 and the pointer at 750, left is 3000 - (600 -
        // 750) = 3150. The window then lies under the pointer as it did at the press, so
        // dragOrigin_ needs no update during the drag.
        const int left = ui::toTwips(x()) - (dragOrigin_.x() - twips.x());
        const int top = ui::toTwips(y()) - (dragOrigin_.y() - twips.y());
        move(ui::tw(left), ui::tw(top));
    }
    const HoverColours c = coloursOf(QStringLiteral("BarTop"));
    for (ui::HoverLabel* tab : BarTop) paintItem(tab, c.normal);
}

// Resets the two menu arrays as well as the top bar, where Form_MouseMove resets the top bar
// alone. PicPrint is left as it is.
void MainForm::closeMenus() {
    for (QFrame* panel : PicMenu) panel->hide();
    for (const QString& array : {QStringLiteral("BarTop"), QStringLiteral("MainSelect"), QStringLiteral("Label1")}) {
        const HoverColours c = coloursOf(array);
        if (const QMap<int, ui::HoverLabel*>* items = hoverArrayByName(array))
            for (ui::HoverLabel* item : *items) paintItem(item, c.normal);
    }
}

void MainForm::mousePressEvent(QMouseEvent* event) {
    ui::guarded(lcApp(), "MainForm::mousePressEvent", [&] {
        // Only presses on the bare surface, not those that a child control passed on.
        if (!childAt(event->position().toPoint())) {
            pressedOnSurface_ = true;
            Form_MouseDown(toTwipsPoint(event->position()));
        }
        event->accept();
    });
}

void MainForm::mouseMoveEvent(QMouseEvent* event) {
    ui::guarded(lcApp(), "MainForm::mouseMoveEvent", [&] {
        // While a button is down Qt keeps sending moves to the widget that took the press, even
        // when the pointer is over a child or outside the window. The remembered press therefore
        // decides during a drag, and the position decides only when no button is held.
        const bool mine =
            event->buttons() != Qt::NoButton ? pressedOnSurface_ : childAt(event->position().toPoint()) == nullptr;
        if (mine) Form_MouseMove(event->buttons(), toTwipsPoint(event->position()));
        event->accept();
    });
}

void MainForm::mouseReleaseEvent(QMouseEvent* event) {
    ui::guarded(lcApp(), "MainForm::mouseReleaseEvent", [&] {
        // buttons() no longer contains the button just released, so the flag lasts until the last
        // one is up: releasing left while right is still down keeps it.
        if (event->buttons() == Qt::NoButton) pressedOnSurface_ = false;
        event->accept();
    });
}

void MainForm::paintEvent(QPaintEvent* event) {
    ui::guarded(lcApp(), "MainForm::paintEvent", [&] {
        QWidget::paintEvent(event);
        // The strip is drawn once, on the first paint, and reused from topStrip_ afterwards; its
        // captions are handed over at that same moment.
        if (topStrip_.isNull()) {
            QList<ui::PaintedText> captions;
            topStrip_ = images::topStrip(QSize(1024, 42), &captions);
            ui::keepCaptions(this, captions);
        }
        QPainter p(this);
        p.drawPixmap(0, 0, topStrip_);
    }, ui::Tell::Never);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    return ui::guardedOr(false, lcApp(), "MainForm::eventFilter", [&]() -> bool {
        if (event->type() == QEvent::MouseMove) {
            // The watched object is known only by its address, so the panel's key is found by
            // search. The loop ends right after the call, so the iterator is not used once
            // PicMenu_MouseMove has accessed the map.
            for (auto it = PicMenu.cbegin(); it != PicMenu.cend(); ++it) {
                if (it.value() == watched) {
                    PicMenu_MouseMove(it.key());
                    break;
                }
            }
        }
        // The base class returns false, so the panel still receives the move itself.
        return QWidget::eventFilter(watched, event);
    });
}

// ---------------------------------------------------------------------------
// Hover colours

QMap<int, ui::HoverLabel*>* MainForm::hoverArrayByName(const QString& name) {
    if (name == QLatin1String("BarTop")) return &BarTop;
    if (name == QLatin1String("MainSelect")) return &MainSelect;
    if (name == QLatin1String("Label1")) return &Label1;
    if (name == QLatin1String("Label2")) return &Label2;
    if (name == QLatin1String("PrNames")) return &PrNames;
    if (name == QLatin1String("ToSave")) return &ToSave;
    if (name == QLatin1String("TF")) return &TF;
    return nullptr;
}

// The other overload only picks an address, and the result becomes const again on return.
const QMap<int, ui::HoverLabel*>* MainForm::hoverArrayByName(const QString& name) const {
    return const_cast<MainForm*>(this)->hoverArrayByName(name);
}

// An unknown array name changes nothing. The reset must come before the highlight, or the hovered
// item would lose its colour again.
void MainForm::hoverArray(const QString& arrayName, int index) {
    QMap<int, ui::HoverLabel*>* items = hoverArrayByName(arrayName);
    if (!items) return;
    const HoverColours c = coloursOf(arrayName);
    if (arrayName == QLatin1String("PrNames") || arrayName == QLatin1String("ToSave")) {
        // Both arrays share the panel: reset k = 0 .. count - 1 of both,
        // skipping an index an array lacks.
        const int count = items->size();
        for (int k = 0; k < count; ++k) {
            paintItem(PrNames.value(k), c.normal);
            paintItem(ToSave.value(k), c.normal);
        }
    } else {
        for (ui::HoverLabel* item : *items) paintItem(item, c.normal);
    }
    paintItem(items->value(index), c.hover);
}

// An unknown array or index gives an invalid QColor, which differs from every painted colour.
QColor MainForm::itemColor(const QString& arrayName, int index) const {
    const QMap<int, ui::HoverLabel*>* items = hoverArrayByName(arrayName);
    if (!items || !items->contains(index)) return {};
    return items->value(index)->palette().color(QPalette::Window);
}

// ---------------------------------------------------------------------------
// Lists panel and credits

void MainForm::Label2_Click(int index) {
    // Everything is hidden first, so the earlier tab need not be known. Final_Exam and h_print
    // come back for tab 3 only.
    Final_Exam->hide();
    h_print->hide();
    for (QFrame* page : StuNames) page->hide();
    // This is the normal colour of Label2 in coloursOf, so the click removes the hover colour;
    // keep the two values equal.
    paintItem(Label2.value(index), 0x00DEDEDE);
    if (index == 3) {
        Final_Exam->show();
        h_print->show();
    }
    if (QFrame* page = StuNames.value(index)) page->show();
    // The marker moves sideways to the chosen tab and keeps its height.
    if (ui::HoverLabel* tab = Label2.value(index)) Shape1->move(tab->x(), Shape1->y());
}

// With the panel hidden, hovering over the top bar can open its menus again.
void MainForm::Image4_Click() { PicPrint->hide(); }

void MainForm::Image7_Click(int) {
    ThanksPic->show();
    ThanksPic->raise();
}

void MainForm::Image8_Click() { ThanksPic->hide(); }

} // namespace velmora
