#pragma once
// MyCalendar: the calendar window. One Hijri month of the table calendar as a
// grid of day cells beside the column of month names, the year selector, the
// picked date in Hijri and Gregorian form, and "تم". At start-up its load
// works out today's Hijri date and weekday for the main window; later it is
// the register's date picker.
#include "calendar/MonthGrid.h"
#include "calendar/PickTargets.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace velmora::ui {
class HoverLabel;
class SelectorCombo;
}

namespace velmora::calendar {

// A rectangle mark of the window (filled and/or outlined); it lets the
// pointer through to the cells under it.
class MarkShape : public QWidget {
public:
    MarkShape(QWidget* parent, const QColor& fill, const QColor& border, int borderWidth);
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QColor fill_, border_;
    int borderWidth_;
};

class MyCalendar : public QWidget {
    Q_OBJECT
public:
    explicit MyCalendar(CalendarHost* host, QWidget* parent = nullptr);
    ~MyCalendar() override;

    // The calendar window of the process (the one created last), or null.
    static MyCalendar* instance();

    // Start-up: shows the window (its load works out today and writes the
    // main window's DayNumber through the host), takes today's date from
    // Label5 and hides the window again. Call it with the main window disabled.
    struct StartupToday {
        QString hijriDate;   // Label5: yyyy/mm/dd
        int dayNumber = 0;   // Saturday 1 .. Friday 7
    };
    StartupToday showForStartup();

    // The register that receives picks (null: picks go nowhere). A register
    // that is also a QObject is dropped when it is destroyed, so a pick after
    // its window has gone goes nowhere.
    void setRegister(RegisterPickTarget* target);
    RegisterPickTarget* registerTarget() const;
    // A window that disabled itself to open the picker: enabled again on
    // "تم" and on close. Each opener is remembered until then, so a second
    // opener while the picker is up does not leave the first disabled.
    // Openers whose pick goes to the register and that are enabled by other
    // means (the main window with its busy token) pass null.
    void setOpener(QWidget* opener);
    // The opener remembered last, or null.
    QWidget* opener() const;

    // Runs the load once; every member access of the original did so.
    void ensureLoaded();
    bool isLoaded() const { return loaded_; }

    // Procedures, named as the controls that run them.
    void ArrangeDays();          // Command1
    void Command5_Click();       // builds the year lists
    void WriteDaysDate();        // Command2
    void list3_c();
    void Combo1_Click();         // month selector change
    void Combo2_Click();         // year selector change
    void MyDay_Click(int index);
    void MyDay_MouseMove(int index);
    void Image1_MouseMove(int index);
    void Image1_Click(int index);
    void MyToday_Click();
    void Command6_Click();       // "تم"
    void Command7_Click();       // "Week"
    void Image2_Click();         // the close mark

    const MonthGrid& grid() const { return grid_; }
    MonthFacts monthFacts() const;
    // Month number (1..12) selected in Combo1, 0 when none.
    int shownMonth() const;

    // Controls (objectName = the name).
    ui::SelectorCombo* Combo1 = nullptr;   // hidden month selector
    ui::SelectorCombo* Combo2 = nullptr;   // year, 1303..1497
    QMap<int, ui::HoverLabel*> MyDay;
    QMap<int, ui::HoverLabel*> Image1;
    ui::HoverLabel* Image2 = nullptr;
    QWidget* Day36 = nullptr;
    QLabel* Label5 = nullptr;    // picked Hijri date
    QLabel* Label6 = nullptr;    // picked Gregorian date
    QLabel* Lab = nullptr;       // its weekday
    QLabel* TMonth = nullptr;
    QLabel* TDay = nullptr;
    QLabel* MyNote = nullptr;    // the opener's prompt
    QPushButton* Command6 = nullptr;
    // Hidden state and procedures.
    QLabel* Label4 = nullptr;    // today's Hijri day
    QLabel* Label2 = nullptr;    // today's month position in Combo1
    QLabel* Label9 = nullptr;    // today's year position in Combo2
    QLabel* DateYearH = nullptr;
    QLabel* DaySart = nullptr;
    QLabel* DayLast = nullptr;
    QLabel* DayOfWeek = nullptr;
    QLabel* DayStartName = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* MyToday = nullptr;
    QPushButton* Command7 = nullptr;
    std::array<MarkShape*, 3> Shape1{};   // 0 pointer, 1 today, 2 picked
    MarkShape* ShMonth = nullptr;
    MarkShape* Shape4 = nullptr;
    MarkShape* Shape5 = nullptr;

    // Window state.
    int TodayHijriDay = 0;
    int TodayHijriMonth = 0;
    int TodayHijriYear = 0;
    int SelectedCell = 0;
    int PointedMonth = 0;
    int TodayCell = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The fonts of the painted weekday names and month names, each fitted
    // once to the longest of its names.
    struct PaintedFonts {
        QFont weekdays, months;
    };
    const PaintedFonts& paintedFonts();
    std::optional<PaintedFonts> paintedFonts_;

    void Form_Load();
    void placeOverMainWindow();
    void syncCells();
    void moveOntoCell(QWidget* mark, int index);
    void updateMonthFacts();
    void refreshPickedLabels();
    void enableOpener();
    bool selectorsActive() const;
    QLabel* hiddenLabel(const char* name);
    QPushButton* hiddenButton(const char* name, const QString& caption, void (MyCalendar::*routine)());

    CalendarHost* host_;
    RegisterPickTarget* register_ = nullptr;
    QPointer<QObject> registerObject_;   // register_ as a QObject, when it is one
    bool registerIsObject_ = false;
    QList<QPointer<QWidget>> openers_;
    MonthGrid grid_;
    bool loaded_ = false;
};

} // namespace velmora::calendar
