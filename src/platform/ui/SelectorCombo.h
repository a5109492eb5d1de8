#pragma once
// A drop-down list that behaves like the system's list boxes: filling it does
// not select an entry, and setting the index from code always runs the click
// routine (listClick), synchronously, even when the index does not change.
// A user's pick runs the same routine. Adding, removing and clearing entries
// never emit listClick. The chosen entry stands whole in the box (smaller,
// then on two lines: TextFit.h).
#include <QComboBox>
#include <QStringList>

namespace velmora::ui {

class SelectorCombo : public QComboBox {
    Q_OBJECT
public:
    explicit SelectorCombo(QWidget* parent = nullptr);

    void addEntry(const QString& text);
    void removeEntry(int index);
    void clearEntries();

    QStringList entries() const;
    int entryCount() const { return count(); }
    QString entry(int index) const { return itemText(index); }

    // -1 when nothing is selected.
    int listIndex() const { return currentIndex(); }
    // The selected entry's text, or empty.
    QString listText() const { return currentIndex() >= 0 ? currentText() : QString(); }

    // Selects entry i (-1 selects nothing) and emits listClick() before it
    // returns. An index outside -1..count-1 changes nothing and emits nothing.
    void setListIndex(int index);

signals:
    void listClick();
};

} // namespace velmora::ui
