#include "support/Pictures.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLayout.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/ProgramName.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

namespace velmora::test {

QString picturesFolder() { return qEnvironmentVariable("VELMORA_PICTURES"); }

namespace {

// How many pixels of `image` in `region` differ from the commonest colour
// there, and how many the region holds.
struct Ink {
    qint64 marked = 0;
    qint64 total = 0;
    bool any() const { return total > 0 && marked * 1000 >= total; }
};

Ink inkIn(const QImage& image, const QRegion& region) {
    QHash<QRgb, qint64> counts;
    Ink ink;
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    for (const QRect& part : region.intersected(rgb.rect())) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = part.left(); x <= part.right(); ++x) ++counts[line[x] | 0xFF000000u];
        }
        ink.total += qint64(part.width()) * part.height();
    }
    qint64 commonest = 0;
    for (qint64 n : counts) commonest = std::max(commonest, n);
    ink.marked = ink.total - commonest;
    return ink;
}

std::string str(const QString& s) { return s.toStdString(); }

std::string str(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QRect onWindow(const QWidget* w, const QWidget* window, const QRect& r) {
    return r.translated(w->mapTo(window, QPoint(0, 0)));
}

// The name a test knows a control by: its objectName, or for a tool button
// a toolbar made for an action, the action's.
QString controlName(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    if (auto* tool = qobject_cast<const QToolButton*>(w); tool && tool->defaultAction())
        return tool->defaultAction()->objectName();
    return {};
}

std::string nameOf(const QWidget* w) {
    // A view's rows stand in its viewport: named by the view.
    if (w->objectName() == QLatin1String("qt_scrollarea_viewport") && w->parentWidget())
        return nameOf(w->parentWidget()) + "'s rows";
    const QString name = controlName(w);
    return name.isEmpty() ? std::string("a ") + w->metaObject()->className() : str(name);
}

// What each control paints over what lies under it, in its own pixels:
// the pixels it and its children draw opaque (a label only its letters, a
// filled panel its whole rectangle). Each control is drawn once.
class Covers {
public:
    QRegion of(const QWidget* w) {
        auto it = painted_.constFind(w);
        if (it == painted_.constEnd()) it = painted_.insert(w, paint(w));
        return *it;
    }

private:
    static QRegion paint(const QWidget* w) {
        if (w->size().isEmpty()) return {};
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Its background only where it fills it itself.
        const_cast<QWidget*>(w)->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
    }
    QHash<const QWidget*, QRegion> painted_;
};

QRegion seenOn(const QWidget* window, const QWidget* control, Covers& covers) {
    if (control != window && !control->isVisibleTo(window)) return {};
    QRegion seen = onWindow(control, window, control->rect());
    for (const QWidget* w = control; w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent) return {}; // not on this window
        seen &= onWindow(parent, window, parent->rect());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (above && !above->isWindow() && above->isVisibleTo(window) &&
                seen.intersects(onWindow(above, window, above->rect())))
                seen -= covers.of(above).translated(above->mapTo(window, QPoint(0, 0)));
        }
    }
    return seen & window->rect();
}

// Why some of `part` (in `control`'s own pixels) is not seen on `window`,
// each cause with where it takes the part away: the window's or a parent's
// edge, or a widget stacked above (a sibling of the control or of one of
// its parents) painting over it. Empty when all of it is seen.
// A cause the window is laid out with (`excused`: the window, a parent or
// a widget above) takes its part away without a word.
std::string notSeen(const QWidget* window, const QWidget* control, const QRect& part, Covers& covers,
                    const std::function<bool(const QWidget*)>& excused = {}, bool ownChildren = false) {
    if (control != window && !control->isVisibleTo(window)) return "hidden";
    QRegion left = onWindow(control, window, part);
    std::string why;
    const auto tell = [&](const QWidget* by, const std::string& cause, const QRegion& lost) {
        if (lost.isEmpty() || (excused && excused(by))) return;
        why += (why.empty() ? "" : "; ") + cause + " at " + str(lost.boundingRect());
    };
    // Letters of the control's own drawing are covered by its children too.
    if (ownChildren)
        for (const QObject* o : control->children()) {
            auto* child = qobject_cast<const QWidget*>(o);
            if (!child || child->isWindow() || !child->isVisibleTo(window)) continue;
            const QRegion over = left & covers.of(child).translated(child->mapTo(window, QPoint(0, 0)));
            tell(child, "covered by " + nameOf(child), over);
            left -= over;
        }
    const QRect own = onWindow(control, window, control->rect());
    if (control == window) tell(window, "outside the window", left - window->rect());
    else tell(control, "beyond the edge of " + nameOf(control), left - own);
    left &= own;
    for (const QWidget* w = control; w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent) return "not on this window";
        const QRegion inside = onWindow(parent, window, parent->rect());
        tell(parent, parent == window ? std::string("outside the window") : "cut by its parent " + nameOf(parent),
             left - inside);
        left &= inside;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (!above || above->isWindow() || !above->isVisibleTo(window) ||
                !left.intersects(onWindow(above, window, above->rect())))
                continue;
            const QRegion over = left & covers.of(above).translated(above->mapTo(window, QPoint(0, 0)));
            tell(above, "covered by " + nameOf(above), over);
            left -= over;
        }
    }
    return why;
}

// The window's pixels in the grab, whatever the device pixel ratio.
QRegion inGrab(const QRegion& region, const QImage& grab) {
    const qreal ratio = grab.devicePixelRatio();
    if (qFuzzyCompare(ratio, 1.0)) return region;
    QRegion scaled;
    for (const QRect& r : region)
        scaled += QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
    return scaled;
}

// A control found by its name (controlName) on the window: the window
// itself or one of its controls, one only.
QWidget* control(QWidget* window, const QString& name, std::string* why) {
    QList<QWidget*> own;
    if (!name.isEmpty()) {
        if (window->objectName() == name) own << window;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->window() == window && controlName(w) == name) own << w;
    }
    if (own.size() == 1) return own.first();
    *why = own.isEmpty() ? "no control of that name" : std::to_string(own.size()) + " controls of that name";
    return nullptr;
}

// One text a control shows: where its letters stand, and the space they
// are drawn in (letters beyond it are cut), both in `owner`'s pixels.
struct ShownText {
    QString text;
    const QWidget* owner = nullptr;
    QRect letters;
    QRect room;
    const QWidget* control = nullptr; // the control that shows it (a view for its rows)
};

// Where the letters of `text` stand when drawn in `room` with `alignment`.
// One line: the letters' own extent. Several lines (or a wrapped text):
// the room's width, the block's height.
QRect lettersIn(const QWidget* w, const QString& text, const QRect& room, Qt::Alignment alignment, bool wrapped) {
    const QFontMetrics fm = w->fontMetrics();
    if (wrapped || text.contains(QLatin1Char('\n'))) {
        // A word longer than the room stands out of it.
        const QSize block = wrapped ? fm.boundingRect(QRect(room.topLeft(), QSize(room.width(), 1 << 20)),
                                                      int(alignment) | Qt::TextWordWrap, text)
                                          .size()
                                    : fm.size(0, text);
        return QStyle::alignedRect(w->layoutDirection(), alignment, QSize(std::max(room.width(), block.width()),
                                                                          block.height()),
                                   room);
    }
    const QRect line =
        QStyle::alignedRect(w->layoutDirection(), alignment, QSize(fm.horizontalAdvance(text), fm.height()), room);
    // A pixel of leeway on each side: a letter's faint edge may reach into
    // the margin without being cut.
    return fm.tightBoundingRect(text).translated(line.left(), line.top() + fm.ascent()).adjusted(1, 1, -1, -1);
}

// A field sets its text by the text's own direction (digits from the left
// in a right-to-left window): letters that fit may stand anywhere along it.
QRect alongRoom(const QRect& letters, const QRect& room) {
    if (letters.width() > room.width()) return letters;
    return QRect(room.left(), letters.top(), room.width(), letters.height());
}

// A caption as a button shows it: "&" marks the shortcut's letter, "&&"
// stands for itself.
QString withoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text.at(i);
    }
    return shown;
}

QRect labelRoom(const QLabel* label) {
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const int indent = label->indent() > 0 ? label->indent() : 0;
    if (indent > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        if (a & Qt::AlignTop) room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    }
    return room;
}

// The texts a control shows, read from the control itself.
QList<ShownText> textsOf(const QWidget* w) {
    QList<ShownText> shown;
    auto add = [&](const QString& text, const QWidget* owner, const QRect& letters, const QRect& room) {
        if (!text.isEmpty()) shown << ShownText{text, owner, letters, room, w};
    };
    // A spin box's line edit is read with the spin box.
    if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QAbstractSpinBox*>(w->parentWidget())) return shown;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QString text = label->buddy() ? withoutMnemonic(label->text()) : label->text();
        if (rich) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        const QRect room = labelRoom(label);
        // The message box sets its message itself (ui::MessageLayout: its
        // own lines, a path cut after a folder, Latin runs in a Latin face):
        // its letters stand where that layout draws them.
        const auto* box = qobject_cast<const ui::MGForm*>(w->window());
        if (box && w->objectName() == QLatin1String("MyMsg")) {
            add(text, w, box->messageLayout().inkRect(label->width()).toAlignedRect(), label->rect());
            return shown;
        }
        // A label with room for several lines lays its text out in them.
        const bool lines = label->wordWrap() || rich || room.height() >= 2 * label->fontMetrics().lineSpacing();
        add(text, w, lettersIn(w, text, room, label->alignment(), lines), label->rect());
    } else if (auto* box = qobject_cast<const QCheckBox*>(w); box || qobject_cast<const QRadioButton*>(w)) {
        auto* button = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QString text = withoutMnemonic(button->text());
        const QRect room = w->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                                      &option, w);
        add(text, w, lettersIn(w, text, room, Qt::AlignLeft | Qt::AlignVCenter, false), w->rect());
    } else if (auto* tool = qobject_cast<const QToolButton*>(w)) {
        // Beside its icon: whole when the button has the room it asks for.
        if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly) {
            const QSize asked = tool->sizeHint();
            const QRect letters = QStyle::alignedRect(w->layoutDirection(), Qt::AlignCenter, asked, w->rect());
            add(withoutMnemonic(tool->text()), w, letters.adjusted(2, 2, -2, -2), w->rect());
        }
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        const QRect room = w->rect().adjusted(frame, frame, -frame, -frame);
        const QString text = withoutMnemonic(button->text());
        add(text, w, lettersIn(w, text, room, Qt::AlignCenter, false), room);
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (edit->echoMode() == QLineEdit::Normal) {
            const int frame = edit->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
            const QRect room = w->rect().adjusted(frame + 2, frame, -frame - 2, -frame);
            add(edit->text(), w, alongRoom(lettersIn(w, edit->text(), room, edit->alignment(), false), room), room);
        }
    } else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        // Its line edit draws the text.
        if (const QLineEdit* edit = spin->findChild<QLineEdit*>()) {
            const QRect room = edit->rect();
            add(spin->text(), edit, alongRoom(lettersIn(edit, spin->text(), room, spin->alignment(), false), room), room);
        }
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        if (!combo->isEditable() && combo->currentIndex() >= 0) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = false;
            option.frame = combo->hasFrame();
            option.currentText = combo->currentText();
            const QRect room =
                w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w);
            add(combo->currentText(), w, lettersIn(w, combo->currentText(), room, Qt::AlignLeft | Qt::AlignVCenter, false),
                room);
        }
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        const QAbstractItemModel* model = view->model();
        const QWidget* port = view->viewport();
        const int margin = w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        // The rows a person could see: a bounded walk of the first thousand.
        for (int r = 0; model && r < std::min(model->rowCount(view->rootIndex()), 1000); ++r)
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                const QModelIndex index = model->index(r, c, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect item = view->visualRect(index);
                if (text.isEmpty() || item.isEmpty()) continue;
                // Where in its row a delegate sets the letters is its own
                // affair: the row must have room for them, across and down.
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics fm = font.isValid() ? QFontMetrics(font.value<QFont>(), port) : QFontMetrics(view->font());
                QRect letters = item;
                letters.setWidth(std::max(item.width(), fm.horizontalAdvance(text) + 2 * margin));
                if (view->layoutDirection() == Qt::RightToLeft) letters.moveRight(item.right());
                const int high = fm.tightBoundingRect(text).height();
                if (high > item.height()) letters.adjust(0, -(high - item.height()) / 2, 0, (high - item.height() + 1) / 2);
                add(text, port, letters, item);
            }
    }
    return shown;
}

// Why a shown text is not read whole on the window, or empty.
std::string unreadable(const ShownText& t, const QWidget* window, const QImage& grab, Covers& covers) {
    if (!t.owner->isVisibleTo(window)) return "its control is hidden";
    if (!t.room.contains(t.letters))
        return "its letters (" + str(t.letters) + ") reach beyond its room (" + str(t.room) + ")";
    if (const std::string why = notSeen(window, t.owner, t.letters, covers, {}, true); !why.empty()) return why;
    const QRect letters = onWindow(t.owner, window, t.letters);
    if (!inkIn(grab, inGrab(letters, grab)).any()) return "nothing drawn where its letters stand (" + str(letters) + ")";
    return {};
}

// Whether a person sees any of a shown text's place on the window.
bool partlySeen(const ShownText& t, const QWidget* window, Covers& covers) {
    return t.owner->isVisibleTo(window) && seenOn(window, t.owner, covers).intersects(onWindow(t.owner, window, t.letters));
}

// Contrast as WCAG measures it: the relative luminance of a colour (its
// sRGB channels made linear), and the ratio (L1 + 0.05) / (L2 + 0.05) of the
// lighter to the darker.
double luminance(QRgb c) {
    static const auto linear = [] {
        std::array<double, 256> table{};
        for (int v = 0; v < 256; ++v) {
            const double s = v / 255.0;
            table[v] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[qRed(c)] + 0.7152 * linear[qGreen(c)] + 0.0722 * linear[qBlue(c)];
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::vector<double> luminances(const QImage& shot, const QRegion& region) {
    std::vector<double> values;
    for (const QRect& part : region.intersected(shot.rect()))
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = part.left(); x <= part.right(); ++x) values.push_back(luminance(line[x]));
        }
    return values;
}

std::string ratioText(double r) {
    return QString::number(r, 'f', 1).toStdString() + ":1";
}

// How a text's ink stands out from the pixels around it on the grab, or
// empty. `ink` is the luminance of its letters, `around` of what surrounds
// them.
std::string faint(double ink, double around) {
    const double measured = contrast(ink, around);
    if (measured >= MinimumContrast) return {};
    return "its letters stand out from what lies around them by " + ratioText(measured) + " (at least " +
           ratioText(MinimumContrast) + ")";
}

// A control's text, whose letters are known by their box: what lies around
// it is the two-pixel ring just outside the box within the text's room (the
// median of its luminance), or where the box fills the room (a row of a
// list) the box itself, whose letters are the lesser part of it; its ink,
// the pixels in the box that differ from that, at the strongest tenth of
// them (the cores of the strokes, not their smoothed edges).
std::string faint(const ShownText& t, const QWidget* window, const QImage& shot, Covers& covers) {
    const QRegion seen = seenOn(window, t.owner, covers) & onWindow(t.owner, window, t.room);
    const QRect box = onWindow(t.owner, window, t.letters & t.room);
    const QRect extent = box.adjusted(-1, -1, 1, 1); // the letters' box is a pixel in from their edge
    const std::vector<double> inside = luminances(shot, inGrab(seen & box, shot));
    std::vector<double> ring = luminances(shot, inGrab(seen & (QRegion(extent.adjusted(-2, -2, 2, 2)) - extent), shot));
    if (inside.empty()) return {};
    const double around = median(ring.size() >= 8 ? std::move(ring) : inside);
    std::vector<double> marked;
    for (double l : inside)
        if (contrast(l, around) >= 1.1) marked.push_back(l);
    if (marked.empty()) return faint(around, around);
    // The strongest tenth: the luminance furthest from the ground, darker
    // or lighter, whichever most of the marked pixels are.
    const auto darker = std::count_if(marked.begin(), marked.end(), [&](double l) { return l < around; });
    const bool dark = 2 * darker >= qsizetype(marked.size());
    std::sort(marked.begin(), marked.end());
    const size_t tenth = marked.size() / 10;
    const double ink = dark ? marked[tenth] : marked[marked.size() - 1 - tenth];
    return faint(ink, around);
}

// The caption drawn alone on a transparent picture of the same pixels, to
// tell where its letters stand and which pixels they fill: `origin` is the
// owner's pixel the picture's first pixel stands for.
struct Letters {
    QImage image;
    QPoint origin;
    QRect bounds; // of the letters, in the owner's pixels
};

// `drawnAt`: the pixel ratio of the picture it was drawn into, shown at
// `ratio` (a picture of twice the pixels is drawn at half its size).
Letters lettersOf(const ui::PaintedText& c, qreal ratio, qreal drawnAt) {
    const QFontMetricsF fm(c.font);
    const QRect around =
        (c.rect | fm.boundingRect(c.rect, c.flags, c.text)).toAlignedRect().adjusted(-8, -8, 8, 8);
    Letters l;
    l.origin = around.topLeft();
    l.image = QImage((QSizeF(around.size()) * drawnAt).toSize(), QImage::Format_ARGB32_Premultiplied);
    l.image.setDevicePixelRatio(drawnAt);
    l.image.fill(Qt::transparent);
    {
        QPainter p(&l.image);
        p.translate(-around.topLeft());
        p.setFont(c.font);
        p.setPen(c.color);
        p.setLayoutDirection(c.direction);
        p.drawText(c.rect, c.flags, c.text);
    }
    if (!qFuzzyCompare(drawnAt, ratio)) {
        // Set down by a label, as the picture is.
        QLabel stand;
        stand.setPixmap(QPixmap::fromImage(l.image));
        stand.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        stand.resize(around.size());
        QImage shown((QSizeF(around.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::transparent);
        stand.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        l.image = shown;
    }
    int left = l.image.width(), top = l.image.height(), right = -1, bottom = -1;
    for (int y = 0; y < l.image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(l.image.constScanLine(y));
        for (int x = 0; x < l.image.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    if (right >= 0)
        l.bounds = QRectF(l.origin.x() + left / ratio, l.origin.y() + top / ratio, (right - left + 1) / ratio,
                          (bottom - top + 1) / ratio)
                       .toAlignedRect();
    return l;
}

// A caption painted into a picture, and the control that shows the picture,
// with its letters drawn alone at the grab's pixels.
struct ShownCaption {
    ui::PaintedText caption;
    const QWidget* owner = nullptr;
    Letters letters = {};
    // Where on the grab the first pixel of the letters' picture falls.
    QPoint at = {};
};

ShownCaption shownCaption(const ui::PaintedText& c, const QWidget* owner, const QWidget* window, const QImage& grab) {
    const qreal ratio = grab.devicePixelRatio();
    const auto* label = qobject_cast<const QLabel*>(owner);
    const qreal drawnAt = label && !label->pixmap().isNull() ? label->pixmap().devicePixelRatio() : ratio;
    ShownCaption t{c, owner, lettersOf(c, ratio, drawnAt)};
    t.at = owner->mapTo(window, t.letters.origin) * ratio;
    return t;
}

// Why a caption is not read whole in its picture on the window, or empty:
// its letters inside the picture, all seen on the window, and drawn there
// as they are drawn alone (the pixels they fill of their colour).
std::string unreadable(const ShownCaption& t, const QWidget* window, const QImage& shot, Covers& covers) {
    if (!t.owner->isVisibleTo(window)) return "its picture is hidden";
    const Letters& letters = t.letters;
    if (letters.bounds.isEmpty()) return "it draws no letters";
    const QRect picture = t.caption.picture.toAlignedRect();
    if (!picture.isEmpty() && !picture.contains(letters.bounds))
        return "its letters (" + str(letters.bounds) + ") reach beyond its picture (" + str(picture) + ")";
    if (const std::string why = notSeen(window, t.owner, letters.bounds, covers, {}, true); !why.empty()) return why;
    // Where its letters cover a pixel mostly (a share a of it), the window
    // shows their colour mixed with at most 1 - a of what lies under them.
    const QRgb wanted = t.caption.color.rgb();
    qint64 filled = 0, matching = 0;
    for (int y = 0; y < letters.image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(letters.image.constScanLine(y));
        for (int x = 0; x < letters.image.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a < 160) continue;
            ++filled;
            const QPoint p(t.at.x() + x, t.at.y() + y);
            if (!shot.rect().contains(p)) continue;
            const QRgb seen = shot.pixel(p);
            const int off = (255 - a) + 24;
            if (std::abs(qRed(seen) - qRed(wanted)) <= off && std::abs(qGreen(seen) - qGreen(wanted)) <= off &&
                std::abs(qBlue(seen) - qBlue(wanted)) <= off)
                ++matching;
        }
    }
    if (filled == 0 || matching * 10 < filled * 9)
        return "its letters are not drawn where it stands (" + str(onWindow(t.owner, window, letters.bounds)) + "): " +
               std::to_string(matching) + " of the " + std::to_string(filled) + " pixels they fill are of its colour";
    return {};
}

// A caption's letters are known pixel by pixel: its ink is the median
// luminance of the grab where they cover a pixel wholly (or nearly, for
// strokes thinner than a pixel), what lies around it the median where no
// letter touches a pixel but one stands within two.
std::string faint(const ShownCaption& t, const QImage& shot) {
    const QImage& image = t.letters.image;
    const int w = image.width(), h = image.height();
    // Which pixels a letter touches, and which have one within two pixels
    // (across, then down).
    std::vector<uchar> alpha(size_t(w) * h), across(size_t(w) * h), beside(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) alpha[size_t(y) * w + x] = uchar(qAlpha(line[x]));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dx = std::max(0, x - 2); dx <= std::min(w - 1, x + 2) && !across[size_t(y) * w + x]; ++dx)
                across[size_t(y) * w + x] = alpha[size_t(y) * w + dx] > 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dy = std::max(0, y - 2); dy <= std::min(h - 1, y + 2) && !beside[size_t(y) * w + x]; ++dy)
                beside[size_t(y) * w + x] = across[size_t(dy) * w + x];
    const QRect onShot = QRect(t.at, QSize(w, h)) & shot.rect();
    std::vector<double> ink, around;
    for (const int full : {224, 160}) {
        for (int y = onShot.top(); y <= onShot.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = onShot.left(); x <= onShot.right(); ++x)
                if (alpha[size_t(y - t.at.y()) * w + (x - t.at.x())] >= full) ink.push_back(luminance(line[x]));
        }
        if (ink.size() >= 4) break;
    }
    for (int y = onShot.top(); y <= onShot.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = onShot.left(); x <= onShot.right(); ++x) {
            const size_t i = size_t(y - t.at.y()) * w + (x - t.at.x());
            if (alpha[i] == 0 && beside[i]) around.push_back(luminance(line[x]));
        }
    }
    if (ink.empty() || around.empty()) return {};
    return faint(median(std::move(ink)), median(std::move(around)));
}

// Where a text's letters stand on the grab, for telling texts drawn over one
// another: a control's text by its letters' box, a caption by the pixels its
// letters fill (at least half), each only where a person sees it.
struct Inked {
    QString text;
    const QWidget* control = nullptr;
    QRegion region;
};

// What a person sees of a control's own drawing: less what its children
// paint over it.
QRegion ownSeen(const QWidget* window, const QWidget* owner, Covers& covers) {
    QRegion seen = seenOn(window, owner, covers);
    for (const QObject* o : owner->children())
        if (auto* child = qobject_cast<const QWidget*>(o); child && !child->isWindow() && child->isVisibleTo(window))
            seen -= covers.of(child).translated(child->mapTo(window, QPoint(0, 0)));
    return seen;
}

// `seen`: ownSeen of the text's owner.
QRegion inked(const ShownText& t, const QWidget* window, const QImage& shot, const QRegion& seen) {
    if (!t.owner->isVisibleTo(window)) return {};
    return inGrab(QRegion(onWindow(t.owner, window, t.letters)) & seen, shot);
}

QRegion inked(const ShownCaption& t, const QWidget* window, const QImage& shot, QRegion seen) {
    if (!t.owner->isVisibleTo(window) || t.letters.bounds.isEmpty()) return {};
    const QImage& image = t.letters.image;
    QRegion letters;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(line[x]) < 128) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < image.width() && qAlpha(line[x]) >= 128) ++x;
            letters += QRect(t.at.x() + from, t.at.y() + y, x - from, 1);
        }
    }
    if (!t.caption.picture.isEmpty()) seen &= onWindow(t.owner, window, t.caption.picture.toAlignedRect());
    return letters & inGrab(seen, shot);
}

// What a control shows, for a fault that names it (three texts at most).
template <typename Shown>
std::string shownBy(const QList<Shown>& shown, const QWidget* control) {
    std::string said;
    int told = 0;
    for (const Shown& t : shown) {
        if constexpr (std::is_same_v<Shown, ShownCaption>) {
            if (t.owner != control || told++ == 3) continue;
            said += (said.empty() ? "" : ", ") + ("\"" + str(t.caption.text) + "\"");
        } else {
            if (t.control != control || told++ == 3) continue;
            said += (said.empty() ? "" : ", ") + ("\"" + str(t.text) + "\"");
        }
    }
    return said.empty() ? "nothing" : said;
}

// The texts shown on the window that are `wanted` (by another control than
// the one named) or differ from it but hold it, are most of it, or begin or
// end as it does: what a test's text that is no longer shown where it
// should be may have become (three at most).
template <typename Shown>
std::string near(const QList<Shown>& shown, const QString& wanted, const QWidget* window, const QWidget* named) {
    const auto like = [&](const QString& text) {
        const qsizetype ends = std::min<qsizetype>(4, wanted.size());
        return text == wanted || text.contains(wanted) || (wanted.contains(text) && 2 * text.size() >= wanted.size()) ||
               (text.size() >= ends && (text.startsWith(wanted.left(ends)) || text.endsWith(wanted.right(ends))));
    };
    std::string seen;
    int told = 0;
    // The controls that show it exactly first.
    for (const bool exactly : {true, false})
        for (const Shown& t : shown) {
            const QString text = [&] {
                if constexpr (std::is_same_v<Shown, ShownCaption>) return t.caption.text;
                else return t.text;
            }();
            const QWidget* by = [&] {
                if constexpr (std::is_same_v<Shown, ShownCaption>) return t.owner;
                else return t.control;
            }();
            if (by == named || (text == wanted) != exactly || !like(text) || told == 3 ||
                seenRegion(t.owner, window).isEmpty())
                continue;
            ++told;
            seen += "\n  " + nameOf(by) + " shows \"" + str(text) + "\"";
        }
    return seen;
}

} // namespace

bool hasInk(const QImage& image, const QRectF& region) {
    const QRect r = QRectF(region.x() * image.width(), region.y() * image.height(), region.width() * image.width(),
                           region.height() * image.height())
                        .toRect()
                        .intersected(image.rect());
    return !r.isEmpty() && inkIn(image, r).any();
}

void checkPicture(const QImage& image, const QString& name, const QList<QRectF>& inked, const QSize& size) {
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    if (size.isValid()) {
        EXPECT_EQ(image.size(), size) << name.toStdString();
    }
    for (const QRectF& region : inked) {
        EXPECT_TRUE(hasInk(image, region)) << name.toStdString() << ": nothing drawn in (" << region.x() << ", "
                                           << region.y() << ", " << region.width() << " x " << region.height() << ")";
    }
    const QString folder = picturesFolder();
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png")))) << name.toStdString();
}

QRegion seenRegion(const QWidget* control, const QWidget* window) {
    Covers covers;
    return seenOn(window, control, covers);
}

Shows messageBoxShows(const ui::ShownMessage& m) {
    struct Row {
        QStringList buttons, captions;
    };
    static const QHash<int, Row> rows = {
        {1, {{"Command3"}, {QStringLiteral("موافق")}}},
        {2, {{"ClearData", "Command1"}, {QStringLiteral("موافق"), QStringLiteral("إلغاء")}}},
        {3, {{"Command6", "Command4", "Command5"}, {QStringLiteral("نعم"), QStringLiteral("لا"), QStringLiteral("إلغاء")}}},
        {5, {{"Command7", "Command8"}, {QStringLiteral("نعم"), QStringLiteral("لا")}}},
    };
    // A code outside 1..5 gets the OK button.
    const Row row = m.buttons == 4 ? Row{} : rows.value(m.buttons, rows.value(1));
    QString text = m.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Shows shows;
    shows.drawn = QStringList{QStringLiteral("TitlePic"), QStringLiteral("MyMsg")} + row.buttons;
    // In rows 2 and 3 each button's edge lies one pixel under the next
    // one's (the rows are laid out so).
    if (m.buttons == 2 || m.buttons == 3)
        for (qsizetype i = 0; i + 1 < row.buttons.size(); ++i)
            shows.overlaps << Overlap{row.buttons.at(i), row.buttons.at(i + 1)};
    shows.texts << Text{QStringLiteral("TitleMassage"), m.title.trimmed().isEmpty() ? ui::ProgramName : m.title.trimmed()};
    for (qsizetype i = 0; i < row.buttons.size(); ++i) shows.texts << Text{row.buttons.at(i), row.captions.at(i)};
    if (!text.trimmed().isEmpty()) shows.texts << Text{QStringLiteral("MyMsg"), text};
    return shows;
}

QImage checkWindow(QWidget* window, const QString& name, const Shows& shows) {
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const std::string picture = name.toStdString();
    checkPicture(shot, name, {}, window->size() * window->devicePixelRatio());
    if (shot.isNull()) return shot;
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    Covers covers;

    QStringList controls = shows.drawn;
    for (const QString& name : shows.whole)
        if (!controls.contains(name)) controls << name;
    for (const QString& wanted : std::as_const(controls)) {
        std::string why;
        QWidget* w = control(window, wanted, &why);
        if (w && !w->isVisibleTo(window)) why = "hidden";
        else if (w) {
            // What the window is laid out to cut or cover of it.
            QList<const QWidget*> by;
            for (const Overlap& o : shows.overlaps) {
                std::string none;
                if (o.control != wanted) continue;
                if (o.by == window->objectName()) by << window;
                else if (const QWidget* b = control(window, o.by, &none)) by << b;
                else ADD_FAILURE() << picture << ": " << str(wanted) << " is cut or covered by " << str(o.by) << ": " << none;
            }
            why = notSeen(window, w, w->rect(), covers, [&](const QWidget* b) { return by.contains(b); });
            if (!why.empty()) why = "not all of it seen: " + why;
        }
        if (w && why.empty()) {
            // A control of one colour is drawn when it stands out from
            // its parent: the parent's own rim around it counts too (less
            // what the parent's children paint there).
            const QRect seen = onWindow(w, window, w->rect());
            QRegion rim = QRegion(seen.adjusted(-3, -3, 3, 3)) & seenOn(window, w->parentWidget(), covers);
            rim -= seen;
            for (const QObject* o : w->parentWidget()->children())
                if (auto* s = qobject_cast<const QWidget*>(o); s && s != w && !s->isWindow() && s->isVisibleTo(window) &&
                                                                rim.intersects(onWindow(s, window, s->rect())))
                    rim -= covers.of(s).translated(s->mapTo(window, QPoint(0, 0)));
            if (!inkIn(shot, inGrab(rim + seen, shot)).any()) why = "nothing drawn in " + str(seen);
        }
        EXPECT_TRUE(why.empty()) << picture << ": " << str(wanted) << " is not drawn: " << why;
    }

    for (const QString& wanted : shows.blank) {
        std::string why;
        QWidget* w = control(window, wanted, &why);
        if (w) {
            // Where it stands, inside its frame: a hidden control leaves its
            // parent's background there.
            const QRect inside = onWindow(w, window, w->contentsRect().adjusted(2, 2, -2, -2));
            const QRegion seen = w->isVisibleTo(window) ? seenOn(window, w, covers) : seenOn(window, w->parentWidget(), covers);
            const Ink ink = inkIn(shot, inGrab(seen & inside, shot));
            if (ink.total == 0) why = "not seen";
            else if (ink.marked > 0) why = std::to_string(ink.marked) + " pixels drawn in " + str(inside);
        }
        EXPECT_TRUE(why.empty()) << picture << ": " << str(wanted) << " is not empty: " << why;
    }

    // The window and every control on it.
    QList<const QWidget*> onIt = {window};
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window) onIt << w;

    // Every text shown on the window and every caption its pictures keep.
    QList<ShownText> shownTexts;
    for (const QWidget* w : std::as_const(onIt)) shownTexts << textsOf(w);
    // Captions are kept as they are painted: read after the grab.
    QList<ShownCaption> shownCaptions;
    for (const QWidget* w : std::as_const(onIt))
        for (const ui::PaintedText& c : ui::captionsOf(w)) shownCaptions << shownCaption(c, w, window, shot);

    for (const Text& wanted : shows.texts) {
        // Read when its control shows exactly it whole, standing out from
        // what lies around it, and no control shows it cut where a person
        // sees it.
        std::string whyNot;
        bool read = false, held = false, cut = false;
        const QWidget* by = control(window, wanted.control, &whyNot);
        if (by) {
            for (const ShownText& t : std::as_const(shownTexts)) {
                if (t.text != wanted.text) continue;
                std::string why = unreadable(t, window, rgb, covers);
                if (t.control != by) {
                    if (!why.empty() && partlySeen(t, window, covers)) {
                        cut = true;
                        whyNot += "\n  shown cut by " + nameOf(t.owner) + ": " + why;
                    }
                    continue;
                }
                held = true;
                if (why.empty() && t.control->isEnabled()) why = faint(t, window, rgb, covers);
                if (why.empty()) read = true;
                else whyNot += "\n  " + why;
            }
            if (!held)
                whyNot = ": " + str(wanted.control) + " shows " + shownBy(shownTexts, by) + near(shownTexts, wanted.text, window, by);
        } else whyNot = ": " + whyNot;
        EXPECT_TRUE(read && !cut) << picture << ": \"" << str(wanted.text) << "\" of " << str(wanted.control)
                                  << " is not read on the window" << whyNot;
    }

    for (const Text& wanted : shows.captions) {
        // As a text: read in the picture of its control, cut in none a
        // person sees.
        std::string whyNot;
        bool read = false, held = false, cut = false;
        const QWidget* by = control(window, wanted.control, &whyNot);
        if (by) {
            for (const ShownCaption& t : std::as_const(shownCaptions)) {
                if (t.caption.text != wanted.text) continue;
                std::string why = unreadable(t, window, rgb, covers);
                if (t.owner != by) {
                    if (!why.empty() && t.owner->isVisibleTo(window) && !seenOn(window, t.owner, covers).isEmpty()) {
                        cut = true;
                        whyNot += "\n  shown cut in the picture of " + nameOf(t.owner) + ": " + why;
                    }
                    continue;
                }
                held = true;
                if (why.empty()) why = faint(t, rgb);
                if (why.empty()) read = true;
                else {
                    cut = cut || (t.owner->isVisibleTo(window) && !seenOn(window, t.owner, covers).isEmpty());
                    whyNot += "\n  " + why;
                }
            }
            if (!held)
                whyNot = ": the pictures of " + str(wanted.control) + " hold " + shownBy(shownCaptions, by) +
                         near(shownCaptions, wanted.text, window, by);
        } else whyNot = ": " + whyNot;
        EXPECT_TRUE(read && !cut) << picture << ": caption \"" << str(wanted.text) << "\" of " << str(wanted.control)
                                  << " is not read on the window" << whyNot;
    }

    // No two texts a person sees drawn over one another.
    QHash<const QWidget*, QRegion> seenOf;
    const auto seen = [&](const QWidget* owner) -> const QRegion& {
        auto it = seenOf.constFind(owner);
        if (it == seenOf.constEnd()) it = seenOf.insert(owner, ownSeen(window, owner, covers));
        return *it;
    };
    QList<Inked> inks;
    for (const ShownText& t : std::as_const(shownTexts))
        if (QRegion r = inked(t, window, rgb, seen(t.owner)); !r.isEmpty()) inks << Inked{t.text, t.control, r};
    for (const ShownCaption& t : std::as_const(shownCaptions))
        if (QRegion r = inked(t, window, rgb, seen(t.owner)); !r.isEmpty()) inks << Inked{t.caption.text, t.owner, r};
    for (qsizetype i = 0; i < inks.size(); ++i)
        for (qsizetype j = i + 1; j < inks.size(); ++j) {
            const Inked &a = inks.at(i), &b = inks.at(j);
            if (!a.region.boundingRect().intersects(b.region.boundingRect())) continue;
            const QRegion both = a.region & b.region;
            EXPECT_TRUE(both.isEmpty()) << picture << ": \"" << str(a.text) << "\" of " << nameOf(a.control) << " and \""
                                        << str(b.text) << "\" of " << nameOf(b.control)
                                        << " are drawn over one another at " << str(both.boundingRect());
        }

    for (const Area& area : shows.areas) {
        std::string why;
        if (area.rect.isEmpty()) why = "empty";
        else if (!window->rect().contains(area.rect)) why = "outside the window (" + str(area.rect) + ")";
        else if (!inkIn(shot, inGrab(area.rect, shot)).any()) why = "nothing drawn in " + str(area.rect);
        EXPECT_TRUE(why.empty()) << picture << ": " << str(area.name) << " is not drawn: " << why;
    }
    return shot;
}

double contrastRatio(QRgb a, QRgb b) { return contrast(luminance(a), luminance(b)); }

} // namespace velmora::test
