#include "platform/ui/TextFit.h"

#include "platform/Seams.h"
#include "platform/log/Log.h"
#include "platform/ui/Guard.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTextLayout>
#include <QVariant>

#include <algorithm>

namespace velmora::ui {

namespace {

constexpr double Step = 0.5;
constexpr double Smallest = 1.0;

// The lines QPainter and QLabel break `text` into in a room `width` wide.
QStringList wrappedLines(const QFont& font, const QString& text, double width) {
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

struct FitKey {
    QString family;
    double points;
    int weight;
    bool italic;
    QString text;
    QRectF room;
    bool mayWrap;
    bool operator==(const FitKey& o) const {
        return family == o.family && points == o.points && weight == o.weight && italic == o.italic &&
               text == o.text && room == o.room && mayWrap == o.mayWrap;
    }
};

size_t qHash(const FitKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.family, k.points, k.text, k.room.width(), k.room.height(), k.mayWrap);
}

// The fits worked out so far, a text set again and again (a list's entry,
// a board's cell) being fitted once; the reset empties it.
seams::Seam<QHash<FitKey, TextFit>> gKnownFits(
    "ui: text fits", seams::Kind::State, [](QHash<FitKey, TextFit>& known) { known.clear(); },
    [](const QHash<FitKey, TextFit>& known) { return known.isEmpty(); });

double ownPoints(const QFont& font) { return font.pointSizeF() > 0 ? font.pointSizeF() : 12.0; }

// The name every fitter carries, so that a control gets one.
const QString FitterName = QStringLiteral("velmora-text-fitter");

} // namespace

bool inkInside(const QFont& font, const QString& text, const QRectF& room, int lines) {
    const QFontMetricsF m(font);
    const QRectF inner = room.adjusted(1, 1, -1, -1);
    if (inner.width() <= 0 || inner.height() <= 0) return false;
    QStringList parts;
    if (lines <= 1) {
        parts << text;
    } else {
        // The label breaks in its whole room; each line must then keep clear.
        parts = wrappedLines(font, text, room.width());
        if (parts.size() != lines) return false;
    }
    const double pitch = m.height() + std::max(0.0, m.leading());
    const double block = m.height() + pitch * (parts.size() - 1);
    // Lines stand whole in the room, each as high as the font's line.
    if (parts.size() > 1 && block > room.height()) return false;
    double top = room.top() + (room.height() - block) / 2;
    for (const QString& part : std::as_const(parts)) {
        const QString shown = lines <= 1 ? part : part.trimmed();
        const QRectF ink = m.tightBoundingRect(shown);
        if (m.horizontalAdvance(shown) > inner.width() || ink.width() > inner.width()) return false;
        const double baseline = top + m.ascent();
        if (!ink.isEmpty() && (baseline + ink.top() < inner.top() || baseline + ink.bottom() > inner.bottom()))
            return false;
        top += pitch;
    }
    return true;
}

TextFit fitText(const QFont& font, const QString& text, const QRectF& room, bool mayWrap) {
    const double full = ownPoints(font);
    if (text.trimmed().isEmpty()) return {full, false};
    QHash<FitKey, TextFit>& known = gKnownFits.get();
    const FitKey key{font.family(), full, font.weight(), font.italic(), text, room, mayWrap};
    if (auto it = known.constFind(key); it != known.constEnd()) return *it;

    QFont f = font;
    const auto fits = [&](double points, int lines) {
        f.setPointSizeF(points);
        return inkInside(f, text, room, lines);
    };
    double one = full;
    while (one > Smallest && !fits(one, 1)) one -= Step;
    one = std::max(one, Smallest);
    TextFit fit{one, false};
    if (one < ReadablePoints && mayWrap && text.trimmed().contains(QLatin1Char(' '))) {
        double two = full;
        while (two > one && !fits(two, 2)) two -= Step;
        if (two > one) fit = {two, true};
    }
    if (known.size() > 4096) known.clear();
    known.insert(key, fit);
    return fit;
}

void setWholeText(QLabel* label, const QFont& own, const QString& text) {
    const int margin = label->margin();
    const QRectF room = QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
    const TextFit fit = fitText(own, text, room, true);
    QFont f = own;
    f.setPointSizeF(fit.points);
    label->setFont(f);
    label->setWordWrap(fit.twoLines);
    label->setText(text);
}

void setWholeText(QLabel* label, const QString& text) {
    static const char* const OwnFont = "velmoraOwnFont";
    QVariant own = label->property(OwnFont);
    if (!own.isValid()) {
        own = label->font();
        label->setProperty(OwnFont, own);
    }
    setWholeText(label, own.value<QFont>(), text);
}

namespace {

// Keeps a drop-down list's shown entry whole: sets the list's font to the
// fitted size and, when the entry takes two lines, paints the box itself.
class ComboFitter : public QObject {
public:
    explicit ComboFitter(QComboBox* combo) : QObject(combo), combo_(combo), own_(combo->font()) {
        setObjectName(FitterName);
        combo->view()->setFont(own_);
        connect(combo, &QComboBox::currentTextChanged, this, ui::guard(lcUi(), "fitting a list's entry", [this] { refit(); }));
        // The widest entry is measured again only when the entries change.
        QAbstractItemModel* model = combo->model();
        const char* const noted = "noting a list's entries changed";
        connect(model, &QAbstractItemModel::rowsInserted, this, ui::guard(lcUi(), noted, [this] { widest_ = -1; }));
        connect(model, &QAbstractItemModel::rowsRemoved, this, ui::guard(lcUi(), noted, [this] { widest_ = -1; }));
        connect(model, &QAbstractItemModel::dataChanged, this, ui::guard(lcUi(), noted, [this] { widest_ = -1; }));
        connect(model, &QAbstractItemModel::modelReset, this, ui::guard(lcUi(), noted, [this] { widest_ = -1; }));
        connect(model, &QAbstractItemModel::layoutChanged, this, ui::guard(lcUi(), noted, [this] { widest_ = -1; }));
        combo->installEventFilter(this);
        refit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcUi(), "fitting a list's entry",
                             [&] { return watched == combo_ && onComboEvent(event->type()); }, ui::Tell::Never);
    }

private:
    // Refits on what changes the room or the font; paints a two-line entry.
    // True when the event is done with.
    bool onComboEvent(QEvent::Type type) {
        switch (type) {
        case QEvent::Resize:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            refit();
            break;
        case QEvent::FontChange:
            // A font set from outside is the list's own font from now on.
            if (!setting_) {
                own_ = combo_->font();
                widest_ = -1;
                combo_->view()->setFont(own_);
                refit();
            }
            break;
        case QEvent::Paint:
            if (twoLines_) {
                paintTwoLines();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

    QStyleOptionComboBox option(const QString& text) const {
        QStyleOptionComboBox o;
        o.initFrom(combo_);
        o.editable = combo_->isEditable();
        o.frame = combo_->hasFrame();
        o.currentText = text;
        o.subControls = QStyle::SC_All;
        if (combo_->view()->isVisible()) o.state |= QStyle::State_On;
        return o;
    }

    QRect editField() const {
        const QStyleOptionComboBox o = option(combo_->currentText());
        return combo_->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo_);
    }

    void refit() {
        if (!combo_ || setting_) return;
        const QString text = combo_->currentIndex() >= 0 ? combo_->currentText() : QString();
        const TextFit fit = fitText(own_, text, editField(), !combo_->isEditable());
        QFont f = own_;
        f.setPointSizeF(fit.points);
        setting_ = true;
        if (combo_->font() != f) combo_->setFont(f);
        if (combo_->view()->font() != own_) combo_->view()->setFont(own_);
        setting_ = false;
        twoLines_ = fit.twoLines;
        // The open list shows every entry whole at the list's own size.
        const QFontMetrics m(own_);
        if (widest_ < 0) {
            widest_ = 0;
            for (int i = 0; i < combo_->count(); ++i) widest_ = std::max(widest_, m.horizontalAdvance(combo_->itemText(i)));
        }
        const int wanted = widest_ + 4 * m.averageCharWidth() +
                           combo_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo_);
        if (combo_->view()->minimumWidth() < wanted) combo_->view()->setMinimumWidth(wanted);
        combo_->update();
    }

    void paintTwoLines() {
        QStylePainter painter(combo_);
        painter.setPen(combo_->palette().color(QPalette::Text));
        const QString text = combo_->currentText();
        QStyleOptionComboBox o = option(QString());
        painter.drawComplexControl(QStyle::CC_ComboBox, o);
        painter.drawControl(QStyle::CE_ComboBoxLabel, o);
        const Qt::Alignment along = QStyle::visualAlignment(combo_->layoutDirection(), Qt::AlignLeft);
        painter.setFont(combo_->font());
        painter.drawText(editField(), int(along | Qt::AlignVCenter | Qt::TextWordWrap), text);
    }

    QPointer<QComboBox> combo_;
    QFont own_;
    bool setting_ = false;
    bool twoLines_ = false;
    int widest_ = -1; // the widest entry at the list's own size; -1: to be measured
};

// Keeps a text field's text whole as it is set or typed, down to 8 pt.
class EditFitter : public QObject {
public:
    explicit EditFitter(QLineEdit* edit) : QObject(edit), edit_(edit), own_(edit->font()) {
        setObjectName(FitterName);
        connect(edit, &QLineEdit::textChanged, this, ui::guard(lcUi(), "fitting a field's text", [this] { refit(); }));
        edit->installEventFilter(this);
        refit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return ui::guardedOr(false, lcUi(), "fitting a field's text", [&] {
            if (watched != edit_) return false;
            if (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange) refit();
            if (event->type() == QEvent::FontChange && !setting_) {
                own_ = edit_->font();
                refit();
            }
            return false;
        }, ui::Tell::Never);
    }

private:
    void refit() {
        if (!edit_ || setting_) return;
        QStyleOptionFrame o;
        o.initFrom(edit_);
        o.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, edit_) : 0;
        QRect room = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &o, edit_);
        room = room.marginsRemoved(edit_->textMargins()).adjusted(2, 0, -2, 0);
        const TextFit fit = fitText(own_, edit_->text(), room, false);
        QFont f = own_;
        f.setPointSizeF(std::max(fit.points, std::min(ReadablePoints, ownPoints(own_))));
        setting_ = true;
        if (edit_->font() != f) edit_->setFont(f);
        setting_ = false;
    }

    QPointer<QLineEdit> edit_;
    QFont own_;
    bool setting_ = false;
};

} // namespace

void keepTextWhole(QComboBox* combo) {
    if (combo && !combo->findChild<QObject*>(FitterName, Qt::FindDirectChildrenOnly)) new ComboFitter(combo);
}

void keepTextWhole(QLineEdit* edit) {
    if (edit && !edit->findChild<QObject*>(FitterName, Qt::FindDirectChildrenOnly)) new EditFitter(edit);
}

} // namespace velmora::ui
