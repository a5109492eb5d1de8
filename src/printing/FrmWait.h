#pragma once
// FrmWait: the busy window of the name exports. Borderless, centred on the
// screen, in the window-background colour, holding one drawn picture. It is
// created on first use and is only ever shown and hidden, never modal.
#include "platform/ui/PaintedText.h"

#include <QWidget>

class QLabel;

namespace velmora::printing {

class FrmWait : public QWidget {
    Q_OBJECT
public:
    // The one window of the run, created on first use.
    static FrmWait& instance();
    // Shows it centred on the screen and paints it at once, so it is seen
    // before the work that follows blocks the window thread.
    void showBusy();

    // The picture the window shows (293 x 220 pixels); its words are added
    // to `captions` when given.
    static QPixmap picture(QList<ui::PaintedText>* captions = nullptr);

private:
    FrmWait();
    QLabel* picture_ = nullptr;
};

// Shows FrmWait for as long as it lives, or until done(): the work is over
// and the closing message comes next, with no busy window behind it. Hides
// it on every way out.
class WaitWindowShown {
public:
    WaitWindowShown() { FrmWait::instance().showBusy(); }
    ~WaitWindowShown() { done(); }
    void done() {
        if (shown_) FrmWait::instance().hide();
        shown_ = false;
    }
    WaitWindowShown(const WaitWindowShown&) = delete;
    WaitWindowShown& operator=(const WaitWindowShown&) = delete;

private:
    bool shown_ = true;
};

} // namespace velmora::printing
