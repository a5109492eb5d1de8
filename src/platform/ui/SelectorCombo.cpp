#include "platform/ui/SelectorCombo.h"

#include "platform/ui/Guard.h"
#include "platform/ui/TextFit.h"

#include <QSignalBlocker>

namespace velmora::ui {

SelectorCombo::SelectorCombo(QWidget* parent) : QComboBox(parent) {
    setCurrentIndex(-1);
    // activated() comes only from the user (mouse or keyboard), also when the
    // same entry is picked again.
    connect(this, &QComboBox::activated, this,
            ui::guard(lcUi(), "SelectorCombo: an entry picked", [this](int) { emit listClick(); }));
    // Section, class and subject names and saved dates are long: the chosen
    // one reads whole in the box.
    keepTextWhole(this);
}

void SelectorCombo::addEntry(const QString& text) {
    const int before = currentIndex();
    addItem(text);
    // QComboBox selects the first entry added to an empty list; keep the
    // selection as it was.
    if (currentIndex() != before) setCurrentIndex(before);
}

void SelectorCombo::removeEntry(int index) {
    if (index < 0 || index >= count()) return;
    const bool wasSelected = index == currentIndex();
    removeItem(index);
    if (wasSelected) setCurrentIndex(-1);
}

void SelectorCombo::clearEntries() { clear(); }

QStringList SelectorCombo::entries() const {
    QStringList list;
    list.reserve(count());
    for (int i = 0; i < count(); ++i) list << itemText(i);
    return list;
}

void SelectorCombo::setListIndex(int index) {
    if (index < -1 || index >= count()) return;
    setCurrentIndex(index);
    emit listClick();
}

} // namespace velmora::ui
