#include "support/Pictures.h"

#include "platform/ui/MessageBox.h"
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
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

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

// The window's pixels in the grab, whatever the device pixel ratio.
QRegion inGrab(const QRegion& region, const QImage& grab) {
    const qreal ratio = grab.devicePixelRatio();
    if (qFuzzyCompare(ratio, 1.0)) return region;
    QRegion scaled;
    for (const QRect& r : region)
        scaled += QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio).toAlignedRect();
    return scaled;
}

// A control found by its objectName on the window.
QWidget* control(QWidget* window, const QString& name, std::string* why) {
    const QList<QWidget*> found = window->findChildren<QWidget*>(name);
    QList<QWidget*> own;
    for (QWidget* w : found)
        if (w->window() == window) own << w;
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
};

// Where the letters of `text` stand when drawn in `room` with `alignment`.
// One line: the letters' own extent. Several lines (or a wrapped text):
// the room's width, the block's height.
QRect lettersIn(const QWidget* w, const QString& text, const QRect& room, Qt::Alignment alignment, bool wrapped) {
    const QFontMetrics fm = w->fontMetrics();
    if (wrapped || text.contains(QLatin1Char('\n'))) {
        const int height = wrapped ? fm.boundingRect(room, int(alignment) | Qt::TextWordWrap, text).height()
                                   : fm.size(0, text).height();
        const QRect block = QStyle::alignedRect(w->layoutDirection(), alignment, QSize(room.width(), height), room);
        return block;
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
        if (!text.isEmpty()) shown << ShownText{text, owner, letters, room};
    };
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        QString text = label->text();
        if (rich) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        const QRect room = labelRoom(label);
        // A label with room for several lines lays its text out in them
        // (the message box wraps its message itself).
        const bool lines = label->wordWrap() || rich || room.height() >= 2 * label->fontMetrics().lineSpacing();
        add(text, w, lettersIn(w, text, room, label->alignment(), lines), label->rect());
    } else if (auto* box = qobject_cast<const QCheckBox*>(w); box || qobject_cast<const QRadioButton*>(w)) {
        auto* button = static_cast<const QAbstractButton*>(w);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = w->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                                      &option, w);
        add(button->text(), w, lettersIn(w, button->text(), room, Qt::AlignLeft | Qt::AlignVCenter, false), w->rect());
    } else if (auto* tool = qobject_cast<const QToolButton*>(w)) {
        // Beside its icon: whole when the button has the room it asks for.
        if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly) {
            const QSize asked = tool->sizeHint();
            const QRect letters = QStyle::alignedRect(w->layoutDirection(), Qt::AlignCenter, asked, w->rect());
            add(tool->text(), w, letters.adjusted(2, 2, -2, -2), w->rect());
        }
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        const QRect room = w->rect().adjusted(frame, frame, -frame, -frame);
        add(button->text(), w, lettersIn(w, button->text(), room, Qt::AlignCenter, false), room);
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (edit->echoMode() == QLineEdit::Normal) {
            const int frame = edit->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
            const QRect room = w->rect().adjusted(frame + 2, frame, -frame - 2, -frame);
            add(edit->text(), w, alongRoom(lettersIn(w, edit->text(), room, edit->alignment(), false), room), room);
        }
    } else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        if (const QLineEdit* edit = spin->findChild<QLineEdit*>()) {
            const QRect room = QRect(edit->mapTo(w, QPoint(0, 0)), edit->size());
            add(spin->text(), w, alongRoom(lettersIn(edit, spin->text(), room, spin->alignment(), false), room), room);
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
        const QFontMetrics fm(view->font());
        const int margin = w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        // The rows a person could see: a bounded walk of the first thousand.
        for (int r = 0; model && r < std::min(model->rowCount(view->rootIndex()), 1000); ++r)
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                const QModelIndex index = model->index(r, c, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect item = view->visualRect(index);
                if (text.isEmpty() || item.isEmpty()) continue;
                // Where in its row a delegate sets the letters is its own
                // affair: the row must have room for them.
                QRect letters = item;
                letters.setWidth(std::max(item.width(), fm.horizontalAdvance(text) + 2 * margin));
                if (view->layoutDirection() == Qt::RightToLeft) letters.moveRight(item.right());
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
    const QRect letters = onWindow(t.owner, window, t.letters);
    if (!window->rect().contains(letters)) return "its letters lie outside the window (" + str(letters) + ")";
    const QRegion hidden = QRegion(letters) - seenOn(window, t.owner, covers);
    if (!hidden.isEmpty()) return "cut or covered at " + str(hidden.boundingRect());
    if (!inkIn(grab, inGrab(letters, grab)).any()) return "nothing drawn where its letters stand (" + str(letters) + ")";
    return {};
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
    shows.texts = QStringList{m.title.trimmed().isEmpty() ? ui::ProgramName : m.title.trimmed()} + row.captions;
    if (!text.trimmed().isEmpty()) shows.texts << text;
    return shows;
}

QImage checkWindow(QWidget* window, const QString& name, const Shows& shows) {
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const std::string picture = name.toStdString();
    checkPicture(shot, name, {}, window->size() * window->devicePixelRatio());
    if (shot.isNull()) return shot;
    Covers covers;

    for (const QString& wanted : shows.drawn + shows.whole) {
        std::string why;
        QWidget* w = control(window, wanted, &why);
        if (w && shows.whole.contains(wanted)) {
            const QRegion cut = QRegion(onWindow(w, window, w->rect())) - seenOn(window, w, covers);
            if (w->isVisibleTo(window) && !cut.isEmpty()) why = "not seen whole: cut or covered at " + str(cut.boundingRect());
        }
        if (w && why.empty()) {
            const QRegion seen = seenOn(window, w, covers);
            if (!w->isVisibleTo(window)) why = "hidden";
            else if (seen.isEmpty()) why = "outside the window or covered (at " + str(onWindow(w, window, w->rect())) + ")";
            else {
                // A control of one colour is drawn when it stands out from
                // its parent: the parent's own rim around it counts too.
                QRegion rim = QRegion(seen.boundingRect().adjusted(-3, -3, 3, 3)) & seenOn(window, w->parentWidget(), covers);
                for (const QObject* o : w->parentWidget()->children())
                    if (auto* s = qobject_cast<const QWidget*>(o); s && !s->isWindow() && s->isVisibleTo(window))
                        rim -= onWindow(s, window, s->rect());
                if (!inkIn(shot, inGrab(seen + rim, shot)).any()) why = "nothing drawn in " + str(seen.boundingRect());
            }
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

    if (!shows.texts.isEmpty()) {
        QList<ShownText> shown = textsOf(window);
        for (const QWidget* w : window->findChildren<QWidget*>())
            if (w->window() == window) shown << textsOf(w);
        for (const QString& wanted : shows.texts) {
            std::string whyNot;
            bool read = false;
            for (const ShownText& t : std::as_const(shown)) {
                if (!t.text.contains(wanted)) continue;
                const std::string why = unreadable(t, window, shot, covers);
                if (why.empty()) {
                    read = true;
                    break;
                }
                whyNot += "\n  held by " + str(t.owner->objectName()) + " (\"" + str(t.text) + "\"): " + why;
            }
            EXPECT_TRUE(read) << picture << ": \"" << str(wanted) << "\" is not read on the window"
                              << (whyNot.empty() ? std::string(": no control holds it") : whyNot);
        }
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

} // namespace velmora::test
