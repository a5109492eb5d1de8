// The register window: construction, the menu, the load and unload, the
// openers of the main window and the date pickers through the calendar.
#include "register/StudentsSelect.h"

#include "data/RegisterWindow.h"

#include "calendar/MyCalendar.h"
#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "platform/Seams.h"
#include "platform/db/Collation.h"
#include "platform/log/Log.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace velmora::reg {

using calendar::RegisterField;

namespace {

// Holds the one register window, or null when none is open. instance() fills it; closeEvent and
// the destructor clear it.
seams::Window<StudentsSelect> g_instance("register: StudentsSelect");

// The three colours are raw numbers meant for ui::vbColor. MainSelect_MouseMove also keeps them
// raw in a label property, and menuColor converts them on reading.
constexpr quint32 WindowBack = 0x00C8D0D4;
constexpr quint32 MenuBack = 0x00DEDEDE;
constexpr quint32 MenuHover = 0x00ECC7A7;
// In twips, so it has to pass through ui::tw before it is used as a width; at 15 twips a pixel it
// makes 454 pixels.
constexpr int WindowWidth = 6810;

const QString Friday = QStringLiteral("الجمعة");
const QString Saturday = QStringLiteral("السبت");
const QString PickPrompt = QStringLiteral("حدد اليوم");
// The start and end prompts repeat the texts of the same names in RegisterSummaries.h, where a
// list request takes either a date or its prompt. Change both places together.
const QString StartPrompt = QStringLiteral("اضغط لتحديد التاريخ");
const QString EndPrompt = QStringLiteral("اضغط للتحديد التاريخ");
const QString EditPrompt = QStringLiteral(" اضغط لاختيار التاريخ ");

// Compares the whole name, so an empty text or another spelling counts as a school day. Callers
// that must rule out an empty day test for it themselves.
bool isWeekend(const QString& day) { return day == Friday || day == Saturday; }

calendar::MyCalendar* pickerCalendar() {
    calendar::MyCalendar* cal = calendar::MyCalendar::instance();
    // Without a main window (a test, a harness) the register brings its own.
    if (!cal) cal = new calendar::MyCalendar(nullptr);
    return cal;
}

} // namespace

// ---------------------------------------------------------------- openers

StudentsSelect* StudentsSelect::instance() {
    if (!g_instance) {
        // The pointer is stored before Form_Load runs, because the load clicks buttons and steps
        // the main window's selectors. Code reached that way which asks for the register gets this
        // window instead of building a second one.
        g_instance = new StudentsSelect();
        g_instance->Form_Load();
    }
    return g_instance;
}

// Unlike instance(), this never creates the window; the result is null while no register is open.
StudentsSelect* StudentsSelect::existing() { return g_instance; }

void StudentsSelect::openFromMainMenu() {
    StudentsSelect* w = instance();
    w->show();
    w->raise();
    w->Picture6->show();
    data::MainShell* shell = data::mainShell();
    if (!shell || !shell->subjectSelector() || shell->subjectSelector()->entryCount() == 0) {
        ShowMessage(QStringLiteral("تنبيه"), QStringLiteral("لا يوجد بيانات للصفوف"), 1, 0);
        // The window can be closed while the message is up, and closing deletes it. Comparing with
        // g_instance first keeps w from being used after that.
        if (g_instance == w) w->close();
    }
}

// Opens the panel directly, without the resets of MainSelect_Click(2), so the choices and dates
// already in it stay as they are.
void StudentsSelect::openFromPrintMenu() {
    StudentsSelect* w = instance();
    w->PicFind->show();
    w->PicFind->raise();
    w->show();
    w->raise();
}

void RegisterWindowOpener::openForMonthlyForm() { StudentsSelect::openForMonthlyForm(); }

void StudentsSelect::openForMonthlyForm() {
    // The class chosen in the main window, taken before the register's load
    // steps the main window's selectors through every entry.
    QString section, subject;
    if (data::MainShell* shell = data::mainShell()) {
        if (ui::SelectorCombo* s = shell->sectionSelector()) section = s->listText();
        if (ui::SelectorCombo* s = shell->subjectSelector()) subject = s->listText();
    }
    StudentsSelect* w = instance();
    w->chooseClass(section, subject);
    w->PicFind->show();
    w->PicFind->raise();
    w->Picture6->hide();
    // MainSelect_Click(2) shows these four again and gives Command10 its other caption, unless
    // DayName is a weekend day. A control hidden here needs its counterpart there.
    for (QWidget* c : {static_cast<QWidget*>(w->Combo2), static_cast<QWidget*>(w->Combo3),
                       static_cast<QWidget*>(w->Command3), static_cast<QWidget*>(w->Check3)})
        c->hide();
    w->Command10->setText(QStringLiteral("نموذج متابعة الغياب لشهر"));
    // The day of the month goes to the period start; the register shows
    // itself when the calendar hands it back.
    w->requestPick(RegisterField::Label5, QStringLiteral("حدد الشهر وأي يوم ثم اضغط تم"));
}

// ---------------------------------------------------------------- window

StudentsSelect::StudentsSelect() : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("StudentsSelect"));
    // Closing destroys the object, so a pointer kept from instance() is no longer valid after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("غياب وتأخر الطلاب"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::vbColor(WindowBack));
    setPalette(pal);
    setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12));
    setMouseTracking(true);
    // The main window stays disabled while the register is open.
    busy_.acquire();
    store_ = std::make_unique<RegisterStore>();
    buildWindow();
}

StudentsSelect::~StudentsSelect() {
    // By now a newer register may already be open, since closeEvent clears the pointer before the
    // deletion. The comparison keeps this destructor from wiping the newer one's pointer.
    if (g_instance == this) g_instance = nullptr;
    // Covers a window destroyed without a close event. After an ordinary close this is the second
    // call, so release() has to tolerate being repeated.
    busy_.release();
}

void StudentsSelect::closeEvent(QCloseEvent* event) {
    ui::guarded(lcRegister(), "StudentsSelect::closeEvent", [&] {
        // Unload: no pick is pending any more, and the main window comes back.
        if (pending_) {
            // The calendar is shared, so it is hidden only when this window is still its target; a
            // calendar serving another register is left alone.
            calendar::CalendarForPeriodEnd = false;
            if (calendar::MyCalendar* cal = calendar::MyCalendar::instance(); cal && cal->registerTarget() == this)
                cal->hide();
        }
        pending_.reset();
        calendar::CalendarForAttendance = false;
        // Released before the main window is shown, so that it does not come back still held by
        // this register.
        busy_.release();
        if (data::MainShell* shell = data::mainShell())
            if (QWidget* main = shell->mainWidget()) main->show();
        // Qt deletes a window closed this way later, from the event loop. Clearing the pointer now
        // makes an instance() call in between build a fresh window instead of returning the dying
        // one.
        if (g_instance == this) g_instance = nullptr;
        QWidget::closeEvent(event);
    });
}

// Runs body and returns true when it finishes. Any exception is logged under what and shown as
// lead, a line break and the reason, and the result is false, so callers can stop without a try
// block of their own.
bool StudentsSelect::guarded(const char* what, const QString& lead, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        // Takes no argument and so depends on the exception being handled; keep the call inside
        // the catch block.
        const QString reason = log::currentReason();
        log::failure(lcRegister(), QLatin1String(what), reason);
        ShowMessage(QStringLiteral("تنبيه"), lead + QStringLiteral("\r\n") + reason, 1, 1);
        return false;
    }
}

// ---------------------------------------------------------------- load

void StudentsSelect::cmdAddIdToEmploee_Click() {
    // A school that lacks the file gets a fresh one; a damaged file is left
    // as it is, and every failure here is passed over (and logged): the
    // window loads all the same and the commands that need the file say
    // what is wrong.
    QString error;
    if (!RegisterStore::ensureFile(&error)) {
        log::failure(lcRegister(), QStringLiteral("making Employee.mdb"), error);
        // Without the file there is no table to add columns to.
        return;
    }
    try {
        RegisterStore::addIdColumns();
    } catch (const db::DbError& e) {
        log::failure(lcRegister(), QStringLiteral("adding the Id columns to Employee.mdb"), e.message());
    }
}

void StudentsSelect::Form_Load() {
    // click() runs the connected slots before it returns, so this step is over before the lines
    // below start. It does nothing on a disabled button.
    cmdAddIdToEmploee->click();

    if (data::MainShell* shell = data::mainShell(); shell && shell->mainWidget()) {
        const QRect main = shell->mainWidget()->geometry();
        // Sits 1800 twips to the right of the main window's left edge, with its top and height.
        // Without a main window the size is 6810 by 10515 twips, which is 454 by 701 pixels at 15
        // twips a pixel.
        setGeometry(main.left() + ui::tw(1800), main.top(), ui::tw(WindowWidth), main.height());
    } else {
        resize(ui::tw(WindowWidth), ui::tw(10515));
    }
    // Has to follow the sizing above, because it freezes whatever size the window has at this
    // moment.
    setFixedSize(size());

    ItemsLoad->click();
    Excuse[0]->setChecked(true);

    Sho3bah_1->clearEntries();
    Sho3bah_2->clearEntries();
    QStringList sections;
    if (data::MainShell* shell = data::mainShell()) {
        // Stepping the main window's selector runs its own routine, which
        // refills its subject list for each section.
        if (ui::SelectorCombo* main = shell->sectionSelector())
            for (int i = 0; i < main->entryCount(); ++i) {
                // The selector is left on its last section, which is why openForMonthlyForm reads
                // the chosen class before calling instance().
                main->setListIndex(i);
                sections << main->listText();
            }
        // After the loop above, the subject selector lists the subjects of the last section
        // stepped through, and those are the entries copied here.
        if (ui::SelectorCombo* subjects = shell->subjectSelector())
            for (int i = 0; i < subjects->entryCount(); ++i) {
                subjects->setListIndex(i);
                Sho3bah_2->addEntry(subjects->listText());
            }
    }
    // The register's section list is sorted.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const QString& a, const QString& b) { return db::compareArabic(a, b) < 0; });
    // Sorting can change the order, so a position in Sho3bah_1 need not match the main window's
    // selector. Carry a section over by its text, as openForMonthlyForm does with chooseClass.
    for (const QString& s : sections) Sho3bah_1->addEntry(s);
    Sho3bah_1->setListIndex(0);
    Sho3bah_2->setListIndex(0);

    placePanels();
    Kind[0]->setChecked(true);
    // setChecked emits toggled but not clicked, so the click routine is called by hand.
    Kind_Click(0);
    Period[0]->setChecked(true);

    if (data::MainShell* shell = data::mainShell()) {
        const QString weekday = shell->todayWeekdayName();
        // On a Friday or Saturday, or when the main window gives no weekday, both fields keep what
        // they held and no school day is preset.
        if (!isWeekend(weekday) && !weekday.isEmpty()) {
            DayName->setText(weekday);
            Today->setText(shell->todayText());
        }
    }
    // Set last, so it is still false during every change the load itself makes to the controls.
    loaded_ = true;
}

void StudentsSelect::placePanels() {
    // The panels overlap, so the one raised last is the one seen. Picture2 starts at 6195, inside
    // PicNew's span of 435 to 11190, and would be covered whenever PicNew is raised.
    ui::place(PicNew, 90, 435, 6510, 10755);
    ui::place(Picture2, 90, 6195, 6690, 4320);
    ui::place(PicEdit, 90, 435, 9630, 9630);
    ui::place(PicFind, 90, 480, 6510, 9630);
    ui::place(PicConfig, 90, 435, 6510, 9630);
    ui::place(Picture1, 0, 495, 26250, 9630);
    for (QFrame* p : {PicNew, Picture2, PicEdit, PicFind, PicConfig, Picture1, Picture7})
        p->setFrameShape(QFrame::NoFrame);
}

// ---------------------------------------------------------------- menu

void StudentsSelect::MainSelect_Click(int index) {
    // Opening a panel hides none of the others; earlier ones stay shown underneath.
    auto open = [](QWidget* panel) {
        panel->show();
        panel->raise();
    };
    switch (index) {
    case 0:
        open(PicNew);
        // open() has just put PicNew on top, so a visible Picture2 must be lifted over it again.
        if (Picture2->isVisible()) Picture2->raise();
        break;
    case 1:
        Option3[0]->setChecked(true);
        ui::setWholeText(Labedit[0], QStringLiteral("* لم يتم تحديد تاريخ"));
        Label8->setText(EditPrompt);
        LabDate[0]->clear();
        Stu_Abcet_del->show();
        open(PicEdit);
        // Clicked last, so that its slots find the date fields already reset and the panel open.
        ComEdit->click();
        break;
    case 2:
        // An empty DayName passes this test too and leaves Label7 blank. On a weekend day the
        // presets and the Command4 click are skipped, but the panel still opens.
        if (!isWeekend(DayName->text())) {
            Label7->setText(DayName->text());
            Period[3]->setChecked(true);
            Excuse[0]->setChecked(true);
            Kind[1]->setChecked(true);
            for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                               static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Combo3),
                               static_cast<QWidget*>(Command3), static_cast<QWidget*>(Check3)})
                w->show();
            Command10->setText(QStringLiteral("إحصائية بأيام التأخر خلال شهر"));
            Command4->click();
        }
        open(PicFind);
        // The prompts go back after Command4's click, so that click still meets the earlier texts,
        // while the user finds no date chosen.
        Label5->setText(StartPrompt);
        Label6->setText(EndPrompt);
        if (Picture7->isVisible()) Picture7->raise();
        break;
    case 3:
        open(PicConfig);
        break;
    case 4:
        open(Picture1);
        break;
    default:
        break;
    }
}

void StudentsSelect::MainSelect_MouseMove(int index) {
    // Every label is first set back to the plain colour and then one is highlighted, so no earlier
    // highlight remains. An index without a label simply clears the highlight.
    for (ui::HoverLabel* l : MainSelect) l->setStyleSheet(QStringLiteral("background: %1;").arg(ui::vbColor(MenuBack).name()));
    if (ui::HoverLabel* l = MainSelect.value(index))
        l->setStyleSheet(QStringLiteral("background: %1;").arg(ui::vbColor(MenuHover).name()));
    // Keeps the raw colour beside the style sheet so that menuColor can answer without parsing the
    // style text.
    for (ui::HoverLabel* l : MainSelect) l->setProperty("back", l == MainSelect.value(index) ? MenuHover : MenuBack);
}

QColor StudentsSelect::menuColor(int index) const {
    const ui::HoverLabel* l = MainSelect.value(index);
    return l ? ui::vbColor(l->property("back").toUInt()) : QColor();
}

void StudentsSelect::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }

void StudentsSelect::Image8_Click() { PicFind->hide(); }

// ---------------------------------------------------------------- pickers

void StudentsSelect::requestPick(RegisterField field, const QString& prompt) {
    calendar::MyCalendar* cal = pickerCalendar();
    // Must be set before the calendar can answer, since setFieldText, showRegister and
    // isEditPanelVisible all depend on it. A new request replaces one still pending.
    pending_ = field;
    // Only the flag of this request is set: a request left over by a closed
    // picker never routes this pick.
    calendar::CalendarForPeriodEnd = field == RegisterField::Label13;
    calendar::CalendarForAttendance = field != RegisterField::Label13;
    // Tells the calendar, through isCheck2Ticked, that the period end is wanted. Any other request
    // clears a tick left from before.
    Check2->setChecked(field == RegisterField::Label6);
    cal->setRegister(this);
    cal->show();
    cal->raise();
    cal->MyNote->setVisible(true);
    cal->MyNote->setText(prompt.isEmpty() ? PickPrompt : prompt);
    // While a pick is pending the user cannot change the fields or start another; endPick enables
    // the window again. For the monthly form the window may still be hidden and is then left
    // enabled.
    if (isVisible()) setEnabled(false);
}

void StudentsSelect::Command9_Click() {
    // The date of a walk in progress cannot change.
    if (Picture2->isVisible()) return;
    requestPick(RegisterField::Today);
}

void StudentsSelect::Label5_Click() { requestPick(RegisterField::Label5); }
void StudentsSelect::Label6_Click() { requestPick(RegisterField::Label6); }
void StudentsSelect::Label8_Click() { requestPick(RegisterField::Label8); }
void StudentsSelect::Label13_Click() { requestPick(RegisterField::Label13); }

namespace {
// The fields one request may write: its own and the weekday that goes with it.
bool belongsTo(RegisterField written, RegisterField requested) {
    // A request for Label5, for example, lets Label5 and its weekday Label7 be written but refuses
    // Today. Label5 and Label6 share Label7, so it shows the weekday of whichever was picked last.
    switch (requested) {
    case RegisterField::Today:
        return written == RegisterField::Today || written == RegisterField::DayName;
    case RegisterField::Label5:
        return written == RegisterField::Label5 || written == RegisterField::Label7;
    case RegisterField::Label6:
        return written == RegisterField::Label6 || written == RegisterField::Label7;
    case RegisterField::Label8:
        return written == RegisterField::Label8 || written == RegisterField::Label11;
    case RegisterField::Label13:
        return written == RegisterField::Label13;
    // DayName, Label7 and Label11 are written along with a date and are not requested themselves;
    // a request for one would accept no write at all.
    default:
        return false;
    }
}
} // namespace

// Reading needs no pending request, unlike setFieldText.
QString StudentsSelect::fieldText(RegisterField field) const {
    switch (field) {
    case RegisterField::Label13: return Label13->text();
    case RegisterField::Label8: return Label8->text();
    case RegisterField::Label11: return Label11->text();
    case RegisterField::Today: return Today->text();
    case RegisterField::DayName: return DayName->text();
    case RegisterField::Label7: return Label7->text();
    case RegisterField::Label5: return Label5->text();
    case RegisterField::Label6: return Label6->text();
    }
    return {};
}

void StudentsSelect::setFieldText(RegisterField field, const QString& text) {
    // A write that arrives after the pick has ended, or that is meant for another field, is
    // dropped silently, so a late answer cannot overwrite a date.
    if (!pending_ || !belongsTo(field, *pending_)) return;
    switch (field) {
    case RegisterField::Label13: Label13->setText(text); break;
    case RegisterField::Label8: Label8->setText(text); break;
    case RegisterField::Label11: Label11->setText(text); break;
    case RegisterField::Today: Today->setText(text); break;
    case RegisterField::DayName: DayName->setText(text); break;
    case RegisterField::Label7: Label7->setText(text); break;
    case RegisterField::Label5: Label5->setText(text); break;
    case RegisterField::Label6: Label6->setText(text); break;
    }
}

// The calendar routes by these answers; they follow the pending request, so
// the pick takes the way to the field that asked for it.
bool StudentsSelect::isEditPanelVisible() const { return pending_ == RegisterField::Label8; }
// An index without a button answers false.
bool StudentsSelect::isKindSelected(int index) const { return Kind.value(index) && Kind.value(index)->isChecked(); }
bool StudentsSelect::isCheck2Ticked() const { return Check2->isChecked(); }
void StudentsSelect::setCheck2Ticked(bool ticked) { Check2->setChecked(ticked); }
bool StudentsSelect::isRegisterVisible() const { return isVisible(); }

void StudentsSelect::showRegister() {
    // The calendar has to call this before pickHandedBack, because endPick clears the request and
    // the window would then stay hidden.
    if (!pending_) return;
    show();
}

void StudentsSelect::enableRegister() { setEnabled(true); }

void StudentsSelect::focusRegister() {
    raise();
    activateWindow();
}

// Undoes what requestPick set, for a finished and an abandoned pick alike. It leaves the date
// fields and the calendar window untouched, and a repeated call does no harm.
void StudentsSelect::endPick() {
    pending_.reset();
    calendar::CalendarForAttendance = false;
    calendar::CalendarForPeriodEnd = false;
    Check2->setChecked(false);
    setEnabled(true);
}

void StudentsSelect::pickHandedBack() { endPick(); }
void StudentsSelect::pickClosed() {
    // Ends the pick before a possible close(), so closeEvent finds no pending request and does not
    // hide the calendar a second time.
    endPick();
    // Opened only for this pick (the monthly form) and never shown: without
    // a day there is nothing to show, and the main window must come back.
    if (isHidden()) close();
}

} // namespace velmora::reg
