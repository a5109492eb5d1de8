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
    // The one way the section list is refreshed: empties Sho3bah_1 and fills
    // it again from T1 and masarat, as after an import ("-" entries listed
    // too, unlike start-up), without choosing an entry. Returns why the lists
    // could not be read (logged; the selector keeps what could be read),
    // empty when they were; the caller tells the user in its own words. The
    // main window, and any shell with a section selector, does it through
    // refillSectionSelector.
    virtual QString rebuildSectionList();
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

// Empties `selector` and fills it from the main database's T1 and masarat,
// each pass listing what it can; returns the reason of the first failure
// (logged), empty when both lists were read. skipDash: start-up's list,
// without "-".
QString refillSectionSelector(ui::SelectorCombo& selector, bool skipDash);
// What the user is told when the section list could not be read.
inline const QString SectionListNotReadText =
    QStringLiteral("تعذرت قراءة قائمة الفصول من قاعدة البيانات، فقد لا تظهر كل الفصول");

} // namespace velmora::data
