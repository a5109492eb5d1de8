#include "platform/ui/ProgramStyle.h"

#include "platform/Seams.h"
#include "platform/ui/Guard.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QAbstractButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QVector>

#include <algorithm>

#include <utility>

namespace velmora::ui {

namespace {

// Where a control keeps the focus policy it was made with while it is out
// of sight.
constexpr const char* KeptPolicy = "velmora_keptFocusPolicy";
constexpr int RingWidth = 2;

// A frame `width` pixels wide along the inside of `r`.
void frame(QPainter* p, const QRect& r, int width, const QColor& color) {
    p->fillRect(QRect(r.left(), r.top(), r.width(), width), color);
    p->fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), color);
    p->fillRect(QRect(r.left(), r.top() + width, width, r.height() - 2 * width), color);
    p->fillRect(QRect(r.right() - width + 1, r.top() + width, width, r.height() - 2 * width), color);
}

// The ring along the inside of a control's rectangle `r`: a pixel of white,
// then RingWidth of FocusRing. One of the two stands out 3:1 and more
// against anything around it: the dark ring against a light field, window
// or button, the white one against a dark panel (the main window's lists
// panel). Inside a list (its current row, its frame of `width` pixels, the
// rest of it under its rows) the dark ring alone, on the list's white.
void drawRing(QPainter* p, const QRect& r, bool inList = false, int width = RingWidth) {
    if (r.width() <= 2 * (RingWidth + 1) || r.height() <= 2 * (RingWidth + 1)) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    if (inList) {
        frame(p, r, std::max(1, std::min(width, RingWidth)), FocusRing);
    } else {
        frame(p, r, 1, Qt::white);
        frame(p, r.adjusted(1, 1, -1, -1), RingWidth, FocusRing);
    }
    p->restore();
}

bool focused(const QStyleOption* option) { return option && (option->state & QStyle::State_HasFocus); }

class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(const QString& base) : QProxyStyle(base), baseName_(base) {}

    const QString& baseName() const { return baseName_; }
    bool shortcutsShown() const { return shortcuts_; }
    void setShortcutsShown(bool shown) { shortcuts_ = shown; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        return guardedOr(0, lcUi(), "ProgramStyle::styleHint", [&] {
            if (hint == SH_UnderlineShortcut) return shortcuts_ ? 1 : 0;
            return QProxyStyle::styleHint(hint, option, widget, answer);
        }, Tell::Never);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        guarded(lcUi(), "ProgramStyle::drawPrimitive", [&] {
            if (element == PE_FrameFocusRect) {
                // The style's own mark of the focus: a list's current row
                // gets the ring, shown whether the focus came by the
                // keyboard or not; a button, a check box and a radio button
                // are ringed whole (drawControl), not around their words.
                if (!option || qobject_cast<const QAbstractButton*>(widget)) return;
                drawRing(painter, option->rect, qobject_cast<const QAbstractItemView*>(widget) != nullptr);
                return;
            }
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // A field's frame; a list's or a view's frame.
            if (element == PE_FrameLineEdit && focused(option)) drawRing(painter, option->rect);
            if (element == PE_Frame && focused(option))
                if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget))
                    drawRing(painter, option->rect, true, area->frameWidth());
        }, Tell::Never);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        guarded(lcUi(), "ProgramStyle::drawControl", [&] {
            QProxyStyle::drawControl(element, option, painter, widget);
            if ((element == CE_PushButtonBevel || element == CE_CheckBox || element == CE_RadioButton) && focused(option))
                drawRing(painter, option->rect);
        }, Tell::Never);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        guarded(lcUi(), "ProgramStyle::drawComplexControl", [&] {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            if ((control == CC_ComboBox || control == CC_SpinBox || control == CC_ToolButton) && focused(option))
                drawRing(painter, option->rect);
        }, Tell::Never);
    }

private:
    QString baseName_;
    bool shortcuts_ = false;
};

ProgramStyle* programStyle() { return dynamic_cast<ProgramStyle*>(QApplication::style()); }

void repaintWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->update();
}

// The application's events that move the look: Alt held and let go, and
// every show, hide, move and resize that may bring a control into its
// window's visible area or take it out.
class LookFilter : public QObject {
public:
    explicit LookFilter(QObject* parent) : QObject(parent) {}

    // The controls of `window`: those out of sight give up the focus and
    // take no more; those seen again take their own policy back.
    static void placeFocus(QWidget* window) {
        if (!window) return;
        for (QWidget* c : window->findChildren<QWidget*>()) {
            if (c->isWindow() || c->window() != window) continue;
            const QVariant kept = c->property(KeptPolicy);
            const Qt::FocusPolicy own = kept.isValid() ? Qt::FocusPolicy(kept.toInt()) : c->focusPolicy();
            if (own == Qt::NoFocus) continue;
            // A hidden control takes no focus anyway: left as it was made.
            const bool seen = !c->isVisibleTo(window) || seenOnWindow(c);
            if (!seen && !kept.isValid()) {
                c->setProperty(KeptPolicy, int(own));
                c->setFocusPolicy(Qt::NoFocus);
                if (c->hasFocus()) c->clearFocus();
            } else if (seen && kept.isValid()) {
                c->setFocusPolicy(own);
                c->setProperty(KeptPolicy, QVariant());
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return guardedOr(false, lcUi(), "LookFilter::eventFilter", [&] {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
                    showShortcuts(event->type() == QEvent::KeyPress);
                break;
            case QEvent::ApplicationDeactivate:
            case QEvent::WindowDeactivate:
                showShortcuts(false);
                break;
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
                if (watched->isWidgetType()) geometryChanged(static_cast<QWidget*>(watched), event->type());
                break;
            default:
                break;
            }
            return false;
        }, Tell::Never);
    }

private:
    static void showShortcuts(bool shown) {
        ProgramStyle* style = programStyle();
        if (!style || style->shortcutsShown() == shown) return;
        style->setShortcutsShown(shown);
        repaintWindows();
    }

    void geometryChanged(QWidget* w, QEvent::Type type) {
        if (w->isWindow()) {
            // Shown or resized: at once, before the next key reaches it.
            if (type == QEvent::Show || type == QEvent::Resize) placeFocus(w);
            return;
        }
        QWidget* window = w->window();
        if (!window->isVisible()) return; // placed when it is shown
        // A control moved, resized, shown or hidden (a panel sliding in):
        // once the events of the moment are through.
        for (const QPointer<QWidget>& p : pending_)
            if (p == window) return;
        pending_.append(window);
        if (pending_.size() == 1)
            QTimer::singleShot(0, this, guard(lcUi(), "placing the focus where it is seen", [this] {
                const QVector<QPointer<QWidget>> windows = std::exchange(pending_, {});
                for (const QPointer<QWidget>& window : windows) placeFocus(window);
            }));
    }

    QVector<QPointer<QWidget>> pending_;
};

// The look as installed: its filter (the style is the application's).
seams::Seam<QPointer<LookFilter>>& installed() {
    static seams::Seam<QPointer<LookFilter>> look(
        "ui: the program's look", seams::Kind::State,
        [](QPointer<LookFilter>& filter) {
            if (!filter) return;
            delete filter.data();
            // The desktop's style back, every control with its own focus.
            if (ProgramStyle* style = programStyle()) QApplication::setStyle(QStyleFactory::create(style->baseName()));
            for (QWidget* w : QApplication::allWidgets()) {
                const QVariant kept = w->property(KeptPolicy);
                if (!kept.isValid()) continue;
                w->setFocusPolicy(Qt::FocusPolicy(kept.toInt()));
                w->setProperty(KeptPolicy, QVariant());
            }
        },
        [](const QPointer<LookFilter>& filter) { return filter.isNull(); });
    return look;
}

} // namespace

void installProgramLook() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    if (!programStyle()) QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    if (installed().get()) return;
    auto* filter = new LookFilter(app);
    app->installEventFilter(filter);
    installed().set(filter);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) LookFilter::placeFocus(w);
}

bool programLookInstalled() { return programStyle() != nullptr && !installed().get().isNull(); }

bool shortcutsShown() {
    const ProgramStyle* style = programStyle();
    return style ? style->shortcutsShown() : true;
}

bool seenOnWindow(const QWidget* control) {
    if (!control || !control->isVisible()) return false;
    const QWidget* window = control->window();
    QRect area = control->rect();
    for (const QWidget* w = control; w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent) return false;
        area.translate(w->pos());
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (!(scroll && scroll->viewport() == parent)) area &= parent->rect();
        if (area.isEmpty()) return false;
    }
    return true;
}

} // namespace velmora::ui
