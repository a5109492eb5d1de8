#pragma once
// What the windows of the lower subsystems reach of the main window. The
// main window implements it and registers itself at start-up; tests hand in
// a fake.
#include <QString>

class QWidget;

namespace velmora::ui {
class SelectorCombo;
}

namespace velmora::db {
class Connection;
}

namespace velmora::data {

class MainShell {
public:
    virtual ~MainShell() = default;
    virtual QWidget* mainWidget() = 0;
    // Sho3bah_1 (sections and track classes) and Sho3bah_2 (subjects).
    virtual ui::SelectorCombo* sectionSelector() = 0;
    virtual ui::SelectorCombo* subjectSelector() = 0;
    // Empties Sho3bah_1 and fills it again from T1 and masarat, as after an
    // import: unlike start-up, "-" entries are listed too. What cannot be
    // read is told to the user by the main window.
    virtual void rebuildSectionList() = 0;
    // The main window's Today (today's Hijri date text) and DayNumber.
    virtual QString todayText() const = 0;
    virtual int dayNumber() const = 0;
    // The main window's Label4: today's weekday name ("الأحد" .. "السبت").
    virtual QString todayWeekdayName() const { return {}; }
    // The long-lived roster connection; null when it could not be opened
    // (the failure is logged; the caller opens its own connection).
    virtual db::Connection* mainConnection() = 0;
};

MainShell* mainShell();
void setMainShell(MainShell* shell);

} // namespace velmora::data
