/*
 * Runs a frameless window in which the user picks a day, and hands the Hijri date and its weekday
 * back to the register. The constructor builds the widgets; the first show runs Form_Load, which
 * works out today and selects its month and year. A new year rebuilds the lists in grid_, a new
 * month rewrites its cells, and syncCells copies them to the day labels, while paintEvent draws
 * the names and backgrounds. Hidden buttons and labels serve as routines and stored values.
 * Confirming, the close mark and a close by the window manager each enable the recorded openers
 * again.
 */
#include "MyCalendar.h"

#include "calendar/CalendarSetting.h"
#include "calendar/Clock.h"
#include "calendar/HijriDates.h"
#include "platform/Seams.h"
#include "platform/desktop/Shell.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace velmora::calendar {

using ui::tw;

namespace {

// These lengths are in twips; ui::tw and ui::twRect turn them into pixels, so they must not be
// mixed directly with values from width() or rect().
constexpr int WindowWidth = 6825;
constexpr int WindowHeight = 5910;
constexpr int CellSize = 600;
// Left edge of column 0, the rightmost one. Each further column lies 650 twips to the left, so
// column 6 starts at 4065 - 3900 = 165.
constexpr int FirstCellLeft = 4065;
constexpr int MonthRowTop = 855;
constexpr int MonthRowHeight = 315;

// Tops of the six cell rows (the gaps between rows are 20, 10, 20, 20, 20).
constexpr int RowTops[6] = {1425, 2045, 2655, 3275, 3895, 4515};

// The first four characters are part of the format: left(2) supplies the month in the date texts
// and mid(4) cuts the prefix off for painting. A name without its two-digit prefix would break
// both.
const char16_t* const MonthNames[12] = {
    u"01- محرم", u"02- صفر", u"03- ربيع الاول", u"04- ربيع الثاني",
    u"05- جمادى الاولى", u"06- جمادى الثانية", u"07- رجب", u"08- شعبان",
    u"09- رمضان", u"10- شوال", u"11- ذو القعدة", u"12- ذو الحجة"};

// A function-local static is built on first use, so it does not depend on the order in which other
// globals are set up.
seams::Window<MyCalendar>& currentInstance() {
    static seams::Window<MyCalendar> p("calendar: calendar window");
    return p;
}

// The font made smaller, if need be, until the text fits the width (the
// substituted Arabic faces are wider than the window's own font).
QFont fitted(QFont font, const QString& text, int width) {
    // Stops at 6 points even if the text is still too wide. A font sized in pixels reports a point
    // size of -1 and comes back unchanged.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    return font;
}

QRect cellRect(int index) {
    // Index 35 gives column 0 and row 5, so left 4065 and top 4515. RowTops has six entries, so
    // the index must lie in 0..41; the forty cells stay within that.
    return ui::twRect(FirstCellLeft - 650 * (index % 7), RowTops[index / 7], CellSize, CellSize);
}

// Reads up to the first character outside 0..9. An empty text gives 0, which is no day of a month.
int leadingNumber(const QString& s) {
    int n = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// Paints the background of one day cell: the Friday and Saturday columns
// darker than the others.
void paintCellBackground(QPainter& p, const QRect& r, int column) {
    const bool weekend = column == 5 || column == 6;
    p.setPen(QPen(QColor(0xB8, 0xC4, 0xD2), 1));
    p.setBrush(weekend ? QColor(0xDC, 0xE4, 0xEE) : QColor(0xFF, 0xFF, 0xFF));
    // A one-pixel outline from drawRect reaches one pixel beyond the rectangle's width and height;
    // the reduction keeps it inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The cell background that lies under the 36th cell, below the five painted rows.
class CellBackground : public QWidget {
public:
    explicit CellBackground(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
protected:
    void paintEvent(QPaintEvent*) override {
        ui::guarded(lcCalendar(), "CellBackground::paintEvent", [&] {
            QPainter p(this);
            // The widget starts at 4005 twips and cell 35 at 4065, hence the offset of 60. Column
            // 0 selects the colour of an ordinary weekday.
            paintCellBackground(p, QRect(tw(60), 0, tw(CellSize), tw(CellSize)), 0);
        }, ui::Tell::Never);
    }
};

} // namespace

MarkShape::MarkShape(QWidget* parent, const QColor& fill, const QColor& border, int borderWidth)
    : QWidget(parent), fill_(fill), border_(border), borderWidth_(borderWidth) {
    // Shape5 spans the whole window; without this attribute it would take the pointer events meant
    // for the window beneath it, such as those for dragging.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarkShape::paintEvent(QPaintEvent*) {
    ui::guarded(lcCalendar(), "MarkShape::paintEvent", [&] {
        QPainter p(this);
        // An invalid colour, as QColor() gives, means that this part is not drawn, so one class
        // serves for filled marks and for bare frames.
        if (fill_.isValid()) p.fillRect(rect(), fill_);
        if (border_.isValid() && borderWidth_ > 0) {
            QPen pen(border_, borderWidth_);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The pen is centred on its path, so half its width comes off each side: a border of 2
            // is drawn 1 pixel further in and stays within the widget.
            const qreal half = borderWidth_ / 2.0;
            p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
        }
    }, ui::Tell::Never);
}

MyCalendar::MyCalendar(CalendarHost* host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), host_(host) {
    setObjectName(QStringLiteral("MyCalendar"));
    setWindowTitle(QStringLiteral("التقويم"));
    currentInstance() = this;
    // A frameless window has no title bar of the system to drag, so the window serves as its own
    // handle.
    ui::makeDragHandle(this, this);

    auto label = [this](const char* name, const QString& family, double points, bool bold = false) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFont(ui::vbFont(family, points, bold));
        return l;
    };
    const QString murn = QStringLiteral("Al Murn Cool");

    // Marks first, so that the day numbers lie over them.
    Day36 = new CellBackground(this);
    Day36->setObjectName(QStringLiteral("Day36"));
    ui::place(Day36, 4005, 4515, 750, 675);
    Day36->setVisible(false);
    ShMonth = new MarkShape(this, ui::vbColor(0x0000C000), ui::vbColor(0x0000C000), 1);
    ShMonth->setObjectName(QStringLiteral("ShMonth"));
    ui::place(ShMonth, 4800, MonthRowTop, 150, 280);
    Shape4 = new MarkShape(this, QColor(), ui::vbColor(0x000089FF), 1);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    ui::place(Shape4, 4785, MonthRowTop, 1455, 300);
    // Shape1[0] follows the pointer, Shape1[1] frames today and Shape1[2] fills the picked cell.
    Shape1[0] = new MarkShape(this, ui::vbColor(0x0080C0FF), ui::vbColor(0x0080C0FF), 2);
    Shape1[1] = new MarkShape(this, QColor(), QColor(Qt::black), 1);
    Shape1[2] = new MarkShape(this, ui::vbColor(0x00E9DEC7), ui::vbColor(0x00C6A463), 2);
    for (int i = 0; i < 3; ++i) {
        Shape1[i]->setObjectName(QStringLiteral("Shape1_%1").arg(i));
        ui::place(Shape1[i], FirstCellLeft, RowTops[0], CellSize, CellSize);
    }
    ui::place(Shape1[2], WindowWidth + 600, RowTops[0], CellSize, CellSize);   // outside until a pick
    Shape5 = new MarkShape(this, QColor(), QColor(Qt::black), 1);
    Shape5->setObjectName(QStringLiteral("Shape5"));

    Combo2 = new ui::SelectorCombo(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setFont(ui::vbFont(QStringLiteral("Tahoma"), 12, true));
    ui::place(Combo2, 4785, 405, 1830, 420);
    // The selector offers 1303 to 1497, fewer years than the table's 1300 to 1500. For a year
    // without an entry the findText in Form_Load returns -1, and no year is selected there.
    for (int y = 1303; y <= 1497; ++y) {
        Combo2->addEntry(QString::number(y));
        Combo2->setItemData(Combo2->count() - 1, y + 579);
    }
    connect(Combo2, &ui::SelectorCombo::listClick, this,
            ui::guard(lcCalendar(), "MyCalendar::Combo2_Click", this, &MyCalendar::Combo2_Click));

    Combo1 = new ui::SelectorCombo(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (int m = 1; m <= 12; ++m) {
        Combo1->addEntry(QString::fromUtf16(MonthNames[m - 1]));
        // The list index is the month minus one. Image1_Click depends on that order when it passes
        // its row number as the index, while shownMonth reads the month from the item data.
        Combo1->setItemData(m - 1, m);
    }
    Combo1->setVisible(false);
    connect(Combo1, &ui::SelectorCombo::listClick, this,
            ui::guard(lcCalendar(), "MyCalendar::Combo1_Click", this, &MyCalendar::Combo1_Click));

    for (int k = 0; k < 12; ++k) {
        auto* img = new ui::HoverLabel(this);
        img->setObjectName(QStringLiteral("Image1_%1").arg(k));
        // These labels get no text here: they catch the pointer over the names that paintEvent
        // draws in the same rows. Row 8, the ninth month, starts at 855 + 315 * 8 = 3375.
        ui::place(img, 4770 + (k % 2 ? 45 : 0), MonthRowTop + MonthRowHeight * k, 1845, MonthRowHeight);
        connect(img, &ui::HoverLabel::clicked, this,
                ui::guard(lcCalendar(), "MyCalendar::Image1_Click", [this, k] { Image1_Click(k); }));
        connect(img, &ui::HoverLabel::pointerMoved, this,
                ui::guard(lcCalendar(), "MyCalendar::Image1_MouseMove", [this, k] { Image1_MouseMove(k); }));
        Image1.insert(k, img);
    }

    Image2 = new ui::HoverLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setCursor(Qt::PointingHandCursor);
    // Encloses the painted close mark, which spans 90..435 by 45..285 twips, so a click just
    // beside the mark counts too. Change the two together.
    ui::place(Image2, 30, 15, 465, 285);
    connect(Image2, &ui::HoverLabel::clicked, this,
            ui::guard(lcCalendar(), "MyCalendar::Image2_Click", this, &MyCalendar::Image2_Click));

    MyNote = label("MyNote", QStringLiteral("Tahoma"), 9.75);
    MyNote->setAlignment(Qt::AlignCenter);
    ui::place(MyNote, 210, 450, 4350, 495);
    MyNote->setVisible(false);

    Lab = label("Lab", murn, 14.25);
    Lab->setText(QStringLiteral("الخميس"));
    // AlignAbsolute keeps the text at the right edge; without it Qt swaps left and right in a
    // right-to-left layout.
    Lab->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(Lab, 3150, 4590, 855, 450);
    Label5 = label("Label5", murn, 15.75);
    Label5->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(Label5, 1980, 4590, 1140, 450);
    Label6 = label("Label6", murn, 15.75);
    Label6->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(Label6, 420, 4590, 1140, 450);
    for (QLabel* l : {Label5, Label6}) {
        // Fixed as left-to-right so that the parts of a date keep the order year, month, day.
        l->setLayoutDirection(Qt::LeftToRight);
        // Fitted once to a full ten-character date instead of at each change of text. The label
        // must already be placed, because its width sets the limit.
        l->setFont(fitted(l->font(), QStringLiteral("0000/00/00"), l->width() - 2));
    }

    TMonth = label("TMonth", murn, 36);
    TMonth->setText(QStringLiteral("12"));
    TMonth->setAlignment(Qt::AlignCenter);
    ui::place(TMonth, 4815, 4965, 900, 720);
    TDay = label("TDay", murn, 36);
    TDay->setText(QStringLiteral("30"));
    TDay->setAlignment(Qt::AlignCenter);
    ui::place(TDay, 5745, 4965, 900, 720);
    for (QLabel* l : {TMonth, TDay}) {
        l->setStyleSheet(QStringLiteral("color: #303030;"));
        l->setFont(fitted(l->font(), QStringLiteral("30"), l->width() - ui::tw(120)));
    }

    Command6 = new QPushButton(QStringLiteral("تم"), this);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command6->setFont(ui::vbFont(murn, 12));
    ui::place(Command6, 795, 5205, 3270, 525);
    connect(Command6, &QPushButton::clicked, this,
            ui::guard(lcCalendar(), "MyCalendar::Command6_Click", this, &MyCalendar::Command6_Click));

    // The texts of these hidden labels are used as storage: Label4 keeps today's day, Label2 and
    // Label9 the positions of the month and year selectors.
    Label4 = hiddenLabel("Label4");
    Label2 = hiddenLabel("Label2");
    Label9 = hiddenLabel("Label9");
    DateYearH = hiddenLabel("DateYearH");
    DaySart = hiddenLabel("DaySart");
    DayLast = hiddenLabel("DayLast");
    DayOfWeek = hiddenLabel("DayOfWeek");
    DayStartName = hiddenLabel("DayStartName");
    Command1 = hiddenButton("Command1", QStringLiteral("ArrangeDays"), &MyCalendar::ArrangeDays);
    Command2 = hiddenButton("Command2", QStringLiteral("WriteDaysDate"), &MyCalendar::WriteDaysDate);
    Command5 = hiddenButton("Command5", QString(), &MyCalendar::Command5_Click);
    MyToday = hiddenButton("MyToday", QStringLiteral("اليوم"), &MyCalendar::MyToday_Click);
    Command7 = hiddenButton("Command7", QStringLiteral("Week"), &MyCalendar::Command7_Click);

    setFixedSize(tw(WindowWidth), tw(WindowHeight));
}

MyCalendar::~MyCalendar() = default;

MyCalendar* MyCalendar::instance() { return currentInstance(); }

QLabel* MyCalendar::hiddenLabel(const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setVisible(false);
    return l;
}

// click() works on a hidden button and runs the routine before it returns, so a caller may use the
// result on its next line. It does nothing while the button is disabled, as it is when the whole
// window is.
QPushButton* MyCalendar::hiddenButton(const char* name, const QString& caption,
                                      void (MyCalendar::*routine)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setVisible(false);
    connect(b, &QPushButton::clicked, this, ui::guard(lcCalendar(), name, this, routine));
    return b;
}

// With a host, the selectors act only while its main window is disabled; without one they act at
// any time. Both selector handlers ask this before they move or rebuild the lists.
bool MyCalendar::selectorsActive() const { return !host_ || !host_->isMainWindowEnabled(); }

int MyCalendar::shownMonth() const {
    const int i = Combo1->listIndex();
    // 0 stands for no selection. No month has that number, so moveToMonthStart finds no match for
    // it, and MyDay_MouseMove can test for it before looking up a row.
    return i < 0 ? 0 : Combo1->itemData(i).toInt();
}

void MyCalendar::ensureLoaded() {
    if (loaded_) return;
    // Set before the load, so that a show event arriving during Form_Load cannot start it a second
    // time.
    loaded_ = true;
    Form_Load();
}

void MyCalendar::Form_Load() {
    SetTopMost(this);
    setFixedSize(tw(WindowWidth), tw(WindowHeight));
    Shape5->setGeometry(rect());
    // The cells must exist before a selector changes, because syncCells skips those missing from
    // MyDay.
    Command1->click();   // ArrangeDays

    setCalendarSetting(CalendarSetting::Gregorian);
    const QDate today = currentDate();
    const Value todayValue = Value::date(today);
    TodayHijriDay = DayOfDate(todayValue, KindTableHijri);
    TodayHijriMonth = MonthOfDate(todayValue, KindTableHijri);
    TodayHijriYear = YearOfDate(todayValue, KindTableHijri);
    TodayCell = TodayHijriDay;

    // Today's month, then today's year: the year's change builds the lists
    // and writes today's month into the grid.
    for (int i = 0; i < Combo1->count(); ++i) {
        if (Combo1->itemData(i).toInt() == TodayHijriMonth) {
            Combo1->setListIndex(i);
            break;
        }
    }
    const int yearIndex = Combo2->findText(QString::number(TodayHijriYear));
    if (yearIndex >= 0) Combo2->setListIndex(yearIndex);

    // These three texts must be set before the click on MyToday, whose routine reads them back.
    Label4->setText(QString::number(TodayHijriDay));
    Label2->setText(QString::number(Combo1->listIndex()));
    Label9->setText(QString::number(Combo2->listIndex()));
    MyToday->click();

    // The weekday number comes from the date itself, not from a weekday name
    // (locale data spell Monday differently from the program's table).
    const int dayNumber = weekdayNumber(today);
    if (host_) host_->setDayNumber(dayNumber);
    Lab->setText(weekdayNameOfNumber(dayNumber));

    updateMonthFacts();
    // Month 9 uses the row of entry 8. A month outside 1..12 has no row, and both marks then stay
    // on the first row, where the constructor placed them.
    if (TodayHijriMonth >= 1 && TodayHijriMonth <= 12) {
        const int top = Image1.value(TodayHijriMonth - 1)->y();
        ShMonth->move(ShMonth->x(), top);
        Shape4->move(Shape4->x(), top);
    }
}

// Gets today's date by showing the window briefly: show() leads to showEvent, whose load runs
// MyToday_Click, and that fills Label5. On a window loaded earlier nothing is worked out again, so
// the text is whatever Label5 last held; the day number is taken afresh.
MyCalendar::StartupToday MyCalendar::showForStartup() {
    show();   // the load runs on the first show
    StartupToday result;
    result.hijriDate = Label5->text();
    result.dayNumber = weekdayNumber(currentDate());
    hide();
    return result;
}

void MyCalendar::ArrangeDays() {
    for (int i = 0; i < MonthGrid::CellCount; ++i) {
        // A second run adds only the cells that are missing, so no label or connection is doubled.
        if (MyDay.contains(i)) continue;
        auto* cell = new ui::HoverLabel(this);
        cell->setObjectName(QStringLiteral("MyDay_%1").arg(i));
        cell->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 18));
        cell->setAlignment(Qt::AlignCenter);
        cell->setGeometry(cellRect(i));
        cell->setText(grid_.cell(i).caption);
        connect(cell, &ui::HoverLabel::clicked, this,
                ui::guard(lcCalendar(), "MyCalendar::MyDay_Click", [this, i] { MyDay_Click(i); }));
        connect(cell, &ui::HoverLabel::pointerMoved, this,
                ui::guard(lcCalendar(), "MyCalendar::MyDay_MouseMove", [this, i] { MyDay_MouseMove(i); }));
        cell->show();
        // Raised above the marks, so that a fill such as that of Shape1[2] stays behind the day
        // number.
        cell->raise();
        MyDay.insert(i, cell);
    }
}

void MyCalendar::list3_c() {
    // Both lists share one position; moving them sets the Gregorian calendar.
    grid_.setListIndex(grid_.listIndex());
}

void MyCalendar::Command5_Click() { grid_.Command5(Combo2->listText()); }

// Brings the labels into line with grid_ and has to follow each change of its captions or
// visibility. Gregorian dates are not copied; the handlers read them from grid_ when they need
// them.
void MyCalendar::syncCells() {
    for (int i = 0; i < MonthGrid::CellCount; ++i) {
        ui::HoverLabel* cell = MyDay.value(i);
        if (!cell) continue;
        cell->setText(grid_.cell(i).caption);
        cell->setVisible(grid_.cell(i).visible);
    }
}

void MyCalendar::moveOntoCell(QWidget* mark, int index) {
    // An index outside 0..39, such as the -1 from cellOfDay, leaves the mark where it was.
    if (index < 0 || index >= MonthGrid::CellCount) return;
    mark->setGeometry(cellRect(index));
}

void MyCalendar::WriteDaysDate() {
    grid_.WriteDaysDate();
    syncCells();
    DateYearH->setText(grid_.DateYearH());
    // Today's mark shows only on today's month of today's year.
    Shape1[1]->setVisible(false);
    // The year compared is the one the grid was written with, not the text of the year selector.
    if (grid_.DateYearH().toInt() == TodayHijriYear && shownMonth() == TodayHijriMonth) {
        const int cell = grid_.cellOfDay(TodayHijriDay);
        if (cell >= 0) moveOntoCell(Shape1[1], cell);
        Shape1[1]->setVisible(true);
    }
}

void MyCalendar::Combo1_Click() {
    Day36->setVisible(false);
    // Emptied first because the writing touches only the cells the new month uses. Otherwise the
    // last days of a longer month would remain as captions, and holdsDay would accept them.
    grid_.emptyCells();
    syncCells();
    if (!selectorsActive()) return;
    grid_.moveToMonthStart(shownMonth());
    // Writes from the position moveToMonthStart has just set, so the two steps cannot be swapped.
    Command2->click();   // WriteDaysDate
    // Only a 30-day month starting on Saturday reaches cell 35, as it fills cells 6..35. In other
    // months the cell keeps the "*" from emptyCells and the extra background stays hidden.
    if (grid_.cell(35).caption != QLatin1String("*")) Day36->setVisible(true);
}

void MyCalendar::Combo2_Click() {
    if (!selectorsActive()) return;
    // Rebuilding sets the shared position to -1, so the month has to be looked up again through
    // Combo1_Click.
    Command5->click();
    Combo1_Click();
}

void MyCalendar::MyDay_Click(int index) {
    moveOntoCell(Shape1[2], index);
    SelectedCell = index;
    Label5->setVisible(true);
    Label6->setVisible(true);
    // Builds yyyy/mm/dd, for example "1445" + "/" + "09" + "/" + "17", ten characters.
    // Command6_Click cuts the text at fixed places, so the widths matter.
    Label5->setText(grid_.DateYearH() + QLatin1Char('/') + Combo1->listText().left(2) + QLatin1Char('/')
                    + grid_.cell(index).caption);
    Label6->setText(QString(grid_.cell(index).gregorian).replace(QLatin1Char('\\'), QLatin1Char('/')));
    Lab->setText(weekdayNameOfColumn(index));
}

void MyCalendar::MyDay_MouseMove(int index) {
    const int month = shownMonth();
    // Image1_MouseMove lets this frame follow the pointer over the months; moving over the days
    // brings it back to the month shown.
    if (month >= 1) Shape4->move(Shape4->x(), Image1.value(month - 1)->y());
    moveOntoCell(Shape1[0], index);
}

void MyCalendar::Image1_MouseMove(int index) {
    Shape4->move(Shape4->x(), Image1.value(index)->y());
    PointedMonth = index + 1;
}

void MyCalendar::Image1_Click(int index) {
    // Selecting the month rewrites the grid through Combo1_Click, so the labels are refreshed only
    // after it, from the new cells.
    Combo1->setListIndex(index);
    ShMonth->move(ShMonth->x(), Image1.value(index)->y());
    Label5->setVisible(true);
    Label6->setVisible(true);
    refreshPickedLabels();
}

void MyCalendar::refreshPickedLabels() {
    // After a month change the picked cell may hold a day of the new month;
    // otherwise the labels show the month's first day.
    int cell = SelectedCell;
    // Suppose cell 33 was picked and the new month fills cells 0..28: cell 33 now holds "*", so
    // the labels show cell 0. SelectedCell itself does not change.
    if (!grid_.holdsDay(cell)) cell = grid_.cellOfDay(1);
    if (!grid_.holdsDay(cell)) return;
    Label5->setText(grid_.DateYearH() + QLatin1Char('/') + Combo1->listText().left(2) + QLatin1Char('/')
                    + grid_.cell(cell).caption);
    Label6->setText(QString(grid_.cell(cell).gregorian).replace(QLatin1Char('\\'), QLatin1Char('/')));
    Lab->setText(weekdayNameOfColumn(cell));
}

void MyCalendar::MyToday_Click() {
    Combo1->setListIndex(Label2->text().toInt());
    Combo2->setListIndex(Label9->text().toInt());
    const int cell = grid_.cellOfDay(leadingNumber(Label4->text()));
    // When today is not in the grid, TodayCell keeps its earlier value and the mark Shape1[1] is
    // hidden below.
    if (cell >= 0) TodayCell = cell;
    moveOntoCell(Shape1[0], TodayCell);
    moveOntoCell(Shape1[1], TodayCell);
    Shape1[1]->setVisible(cell >= 0);
    Label5->setVisible(true);
    Label6->setVisible(true);
    // A clock past the table gives no Hijri date: the label stays empty
    // rather than showing 0000/00/00, and start-up keeps its own text.
    Label5->setText(TodayHijriYear == 0 ? QString()
                                        : hijriDateText(TodayHijriYear, TodayHijriMonth, TodayHijriDay));
    if (TodayCell >= 0 && TodayCell < MonthGrid::CellCount)
        Label6->setText(QString(grid_.cell(TodayCell).gregorian).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

MonthFacts MyCalendar::monthFacts() const { return grid_.monthFacts(); }

// Not run on a change of month: Form_Load and Command6_Click call it, so between those calls the
// hidden labels may describe a month shown earlier.
void MyCalendar::updateMonthFacts() {
    const MonthFacts f = grid_.monthFacts();
    DaySart->setText(f.DaySart);
    DayOfWeek->setText(QString::number(f.DayOfWeek));
    DayStartName->setText(f.DayStartName);
    DayLast->setText(f.DayLast);
}

void MyCalendar::Command6_Click() {
    Lab->setText(weekdayNameOfColumn(SelectedCell));
    updateMonthFacts();
    // A picked cell without a day leaves Label5 alone, so the date already shown, for instance the
    // first day set by refreshPickedLabels, is the one confirmed.
    if (grid_.holdsDay(SelectedCell))
        Label5->setText(grid_.DateYearH() + QLatin1Char('/') + Combo1->listText().left(2) + QLatin1Char('/')
                        + grid_.cell(SelectedCell).caption);
    // A date lacking its day, such as "1445/09/", has 8 characters and becomes "1445/09/01".
    if (Label5->text().size() < 10) Label5->setText(Label5->text() + QStringLiteral("01"));
    // The weekday handed back is the picked date's own, also when the picked
    // cell holds no day and the date is the one shown before.
    const QString picked = Label5->text();
    // The digits sit at places 0..3, 5..6 and 8..9: "1445/09/17" gives 1445, 9 and 17. A part that
    // is not a number becomes 0.
    const int y = picked.left(4).toInt(), m = picked.mid(5, 2).toInt(), d = picked.mid(8, 2).toInt();
    // This check has to come first, because the result of HijriToSerial is dereferenced without a
    // test of its own.
    if (IsValidHijriDate(d, m, y)) {
        const QDate g = serialToDate(*HijriToSerial(d, m, y));
        Lab->setText(weekdayNameOfNumber(weekdayNumber(g)));
    }
    hide();

    // The notice for a Friday or Saturday does not hold the pick back: its result is not used, and
    // the same day is passed on below.
    if (Lab->text() == QStringLiteral("الجمعة") || Lab->text() == QStringLiteral("السبت"))
        ShowMessage(QStringLiteral(" تنبيه "), QStringLiteral(" لقد اخترت يوم ") + Lab->text(), 1, 0);

    // The target is null when no register is set or its window is gone. Command7's click is passed
    // along as a callback and not made here.
    handBackPick(PickedDay{Label5->text(), Lab->text()}, registerTarget(), [this] { Command7->click(); });
    enableOpener();
}

void MyCalendar::Command7_Click() {
    // Acts only on a register that is visible: Label11 receives the week start worked out from the
    // text of Label8, and then the register is enabled.
    if (RegisterPickTarget* reg = registerTarget(); reg && reg->isRegisterVisible()) {
        reg->setFieldText(RegisterField::Label11, weekStartText(reg->fieldText(RegisterField::Label8)));
        reg->enableRegister();
    }
    hide();
}

// Gives up the pick: no date is passed on, and the register learns of it through pickClosed. The
// register, main window and openers are enabled before the calendar hides.
void MyCalendar::Image2_Click() {
    if (RegisterPickTarget* reg = registerTarget()) {
        reg->enableRegister();
        reg->pickClosed();
    }
    if (host_) host_->enableMainWindow();
    enableOpener();
    hide();
}

void MyCalendar::setRegister(RegisterPickTarget* target) {
    register_ = target;
    // Finds the QObject behind the interface, if there is one, so that its destruction can be
    // noticed. registerIsObject_ tells a destroyed QObject from a target that never was one; a
    // target of the second kind must stay alive until it is replaced here.
    registerObject_ = dynamic_cast<QObject*>(target);
    registerIsObject_ = registerObject_ != nullptr;
}

RegisterPickTarget* MyCalendar::registerTarget() const {
    if (registerIsObject_ && !registerObject_) return nullptr;   // its window is gone
    return register_;
}

void MyCalendar::setOpener(QWidget* opener) {
    // Null and repeated openers are dropped. New ones go to the end, an order that opener() relies
    // on.
    if (opener && !openers_.contains(opener)) openers_.append(opener);
}

// Searches from the newest entry back and passes over windows destroyed since they were recorded.
QWidget* MyCalendar::opener() const {
    for (auto it = openers_.crbegin(); it != openers_.crend(); ++it)
        if (*it) return *it;
    return nullptr;
}

void MyCalendar::enableOpener() {
    // The loop works on a copy and the list is cleared first, so an opener recorded by a handler
    // that setEnabled sets off is kept and does not disturb the loop.
    const QList<QPointer<QWidget>> openers = openers_;
    openers_.clear();
    for (const QPointer<QWidget>& w : openers)
        if (w) w->setEnabled(true);
}

void MyCalendar::placeOverMainWindow() {
    if (!host_) return;
    const QRect main = host_->mainWindowGeometry();
    if (!main.isValid()) return;
    // Centred across the main window: with its left at 100, its width 1000 and a calendar 400
    // wide, the new left is 100 + 300 = 400.
    move(main.left() + (main.width() - width()) / 2, main.top() + tw(600));
}

void MyCalendar::showEvent(QShowEvent* event) {
    ui::guarded(lcCalendar(), "MyCalendar::showEvent", [&] {
        // The load runs once but the placing runs on each show, so the calendar follows a main
        // window moved between picks.
        ensureLoaded();
        placeOverMainWindow();
        QWidget::showEvent(event);
    });
}

// hide(), used by the close mark and by Command6_Click, sends no close event, so the steps below
// do not run a second time after those.
void MyCalendar::closeEvent(QCloseEvent* event) {
    ui::guarded(lcCalendar(), "MyCalendar::closeEvent", [&] {
        // Closing by the window manager gives up the pick as the close mark
        // does: the register, the main window and the opener must not stay
        // disabled (the register's own openers leave their enabling to the
        // calendar).
        desktop::beep();
        if (RegisterPickTarget* reg = registerTarget()) {
            reg->enableRegister();
            reg->pickClosed();
        }
        if (host_) host_->enableMainWindow();
        enableOpener();
        QWidget::closeEvent(event);
    });
}

// Worked out at the first call and then kept. Since fitted only shrinks a font, passing the names
// through it in turn leaves one size that suits the widest, down to its limit of 6 points.
const MyCalendar::PaintedFonts& MyCalendar::paintedFonts() {
    if (!paintedFonts_) {
        PaintedFonts fonts{ui::vbFont(QStringLiteral("Tahoma"), 9, true), ui::vbFont(QStringLiteral("Tahoma"), 9.75, true)};
        for (int c = 0; c < 7; ++c) fonts.weekdays = fitted(fonts.weekdays, weekdayNameOfColumn(c), tw(CellSize) - 4);
        // Must equal nameRight - nameLeft in paintEvent, or the names would be fitted to a width
        // other than the one they are drawn in.
        const int nameWidth = tw(6240) - 4 - (tw(4950) + 3);
        for (int k = 0; k < 12; ++k)
            fonts.months = fitted(fonts.months, QString::fromUtf16(MonthNames[k]).mid(4), nameWidth);
        paintedFonts_ = fonts;
    }
    return *paintedFonts_;
}

void MyCalendar::paintEvent(QPaintEvent*) {
    ui::guarded(lcCalendar(), "MyCalendar::paintEvent", [&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const QColor ink(0x1F, 0x3A, 0x5F);
        // The words painted here, kept with the window.
        QList<ui::PaintedText> captions;
        // Takes the painter's font at the moment of the call, so p.setFont has to come before it.
        // The list captions is passed along for keepCaptions below.
        const auto words = [&](const QString& text, const QRect& r, int flags, const QColor& color) {
            ui::drawCaption(p, {text, r, flags, p.font(), color, p.layoutDirection()}, &captions);
        };

        // Window and title strip with the close mark at the top left.
        p.fillRect(rect(), QColor(0xF7, 0xF4, 0xEC));
        const QRect title = ui::twRect(0, 0, WindowWidth, 330);
        QLinearGradient tg(title.topLeft(), title.bottomLeft());
        tg.setColorAt(0, QColor(0x2F, 0x5E, 0x93));
        tg.setColorAt(1, QColor(0x1F, 0x45, 0x72));
        p.fillRect(title, tg);
        p.setFont(ui::vbFont(QStringLiteral("Tahoma"), 10, true));
        // The 600 twips taken off at the left keep the title clear of the close mark, which ends
        // at 435.
        words(windowTitle(), title.adjusted(tw(600), 0, -tw(150), 0), Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
              Qt::white);
        const QRect close = ui::twRect(90, 45, 345, 240);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC8, 0x3C, 0x32));
        p.drawRoundedRect(close, 3, 3);
        p.setPen(QPen(Qt::white, 2));
        // Cuts a centred square of about 10 pixels for the cross: a mark of 24 by 16 loses 7 at
        // each side and 3 at top and bottom, leaving 10 by 10.
        const QRect x = close.adjusted(close.width() / 2 - 5, close.height() / 2 - 5,
                                       -(close.width() / 2 - 5), -(close.height() / 2 - 5));
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());

        // The note strip for the opener's prompt.
        p.setPen(QPen(QColor(0xE0, 0xD2, 0x8A), 1));
        p.setBrush(QColor(0xFF, 0xF8, 0xC8));
        p.drawRoundedRect(ui::twRect(165, 420, 4470, 555), 4, 4);

        // Weekday header: Sunday in the rightmost column, Saturday in the leftmost.
        p.setFont(paintedFonts().weekdays);
        for (int c = 0; c < 7; ++c) {
            // Uses the same step of 650 as cellRect, so that each name stands above its column of
            // cells.
            const QRect h = ui::twRect(FirstCellLeft - 650 * c, 1035, CellSize, 360);
            const bool weekend = c == 5 || c == 6;
            p.setPen(Qt::NoPen);
            p.setBrush(weekend ? QColor(0x8A, 0x3B, 0x3B) : QColor(0x2F, 0x5E, 0x93));
            p.drawRoundedRect(h, 3, 3);
            words(weekdayNameOfColumn(c), h, Qt::AlignCenter, Qt::white);
        }
        // Five painted rows of cells.
        p.setRenderHint(QPainter::Antialiasing, false);
        // Only cell 35 of the sixth row can ever hold a day, and Day36 supplies its background, so
        // 0..34 are enough here. Antialiasing is off to keep the one-pixel borders sharp.
        for (int i = 0; i < 35; ++i) paintCellBackground(p, cellRect(i), i % 7);
        p.setRenderHint(QPainter::Antialiasing, true);

        // The column of month names.
        const QRect column = ui::twRect(4755, MonthRowTop - 45, 1905, MonthRowHeight * 12 + 90);
        p.setPen(QPen(QColor(0xB8, 0xC4, 0xD2), 1));
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawRoundedRect(column, 4, 4);
        // Each name between today's month mark (ShMonth, to 4950 twips) and the
        // right edge of the chosen month's frame (Shape4, to 6240 twips), clear
        // of both.
        const int nameRight = tw(6240) - 4, nameLeft = tw(4950) + 3;
        p.setFont(paintedFonts().months);
        for (int k = 0; k < 12; ++k) {
            const QRect row = ui::twRect(4770, MonthRowTop + MonthRowHeight * k, 1845, MonthRowHeight);
            if (k % 2) p.fillRect(row.adjusted(1, 0, -1, 0), QColor(0xF0, 0xF4, 0xF8));
            const QString name = QString::fromUtf16(MonthNames[k]).mid(4);
            const QString number = QString::number(k + 1);
            words(name, QRect(nameLeft, row.top(), nameRight - nameLeft, row.height()),
                  Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, ink);
            // Starts near 6285 twips, to the right of the frame's edge at 6240, so the frame does
            // not cut through the number.
            words(number, QRect(row.right() - tw(330), row.top(), tw(270), row.height()),
                  Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, ink);
        }

        // Bottom strip: weekday, Hijri date with its mark, Gregorian date with its mark.
        p.setPen(QPen(QColor(0xB8, 0xC4, 0xD2), 1));
        p.setBrush(QColor(0xEA, 0xF0, 0xF6));
        p.drawRoundedRect(ui::twRect(165, 4560, 4035 - 165, 510), 4, 4);   // Lab ends at 4005
        p.setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12, true));
        words(QStringLiteral("هـ"), ui::twRect(1650, 4590, 330, 450), Qt::AlignCenter, ink);
        words(QStringLiteral("م"), ui::twRect(195, 4590, 225, 450), Qt::AlignCenter, ink);
        // Comes after the last use of words, so that the list is complete; the drawing below adds
        // no text.
        ui::keepCaptions(this, captions);

        // The desk calendar at the bottom right.
        const QRect desk = ui::twRect(4785, 4620, 1875, 1170);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6B, 0x4A, 0x2F));
        QPainterPath stand;
        stand.moveTo(desk.left() + tw(60), desk.bottom());
        stand.lineTo(desk.right() - tw(60), desk.bottom());
        stand.lineTo(desk.right() - tw(180), desk.bottom() - tw(150));
        stand.lineTo(desk.left() + tw(180), desk.bottom() - tw(150));
        stand.closeSubpath();
        p.drawPath(stand);
        for (int side = 0; side < 2; ++side) {
            // The pages start at 4815 and 4815 + 930 = 5745, the left edges of TMonth and TDay,
            // whose numbers lie over them.
            const QRect page = ui::twRect(4815 + 930 * side, 4710, 900, 960);
            p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(page, 3, 3);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xC8, 0x3C, 0x32));
            // The band ends near 4710 + 180 = 4890 twips, above the number labels, which start at
            // 4965.
            p.drawRect(QRect(page.left() + 1, page.top() + 1, page.width() - 2, tw(180)));
            p.setBrush(QColor(0x50, 0x50, 0x50));
            // Two rings, at one third and two thirds of the width: 20 and 40 on a page 60 pixels
            // wide.
            for (int r = 0; r < 2; ++r)
                p.drawEllipse(QPoint(page.left() + page.width() * (r + 1) / 3, page.top() + tw(20)), 2, 2);
        }
    }, ui::Tell::Never);
}

} // namespace velmora::calendar
