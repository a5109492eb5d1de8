/*
 * Runs the repair window on top of RecordRepair. Get_Currnt_Ids fills List2 with the missing rows
 * and the hidden List1 with the known pairs; the data roles of the items carry the raw values that
 * the handlers later read back. A click in List2 opens the hand-repair panel, whose button repairs
 * that entry, while Command1 passes the whole of List1 to the automatic repair. Each handler opens
 * its own connection and rereads the lists after a repair has run, so the window shows what T1
 * holds.
 */
#include "students/Reset_ids.h"

#include "platform/Seams.h"
#include "platform/ui/Guard.h"
#include "students/RecordRepair.h"

#include "data/DataRoot.h"
#include "platform/db/Connection.h"
#include "platform/log/Log.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace velmora::students {

namespace {

seams::Window<Reset_ids> g_instance("students: Reset_ids");

const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");

// The shown text joins name and number with a comma, which a name may contain itself, so the parts
// are stored under separate roles and never split out of the text.
constexpr int NameRole = Qt::UserRole;
constexpr int NumberRole = Qt::UserRole + 1;
constexpr int RowidRole = Qt::UserRole + 2;

void reportDbError(const char* what, const db::DbError& e) {
    log::failure(lcStudents(), QLatin1String(what), e.message());
    ShowMessage(Title, QStringLiteral("تعذر تنفيذ العملية على قاعدة البيانات") + CrLf + e.message(), 1, 1);
}

} // namespace

Reset_ids* Reset_ids::instance() {
    if (!g_instance) {
        // The pointer is set before Form_Load, so a call of instance() during the load gets this
        // window and not a second one.
        g_instance = new Reset_ids();
        g_instance->Form_Load();
    }
    return g_instance;
}

// Null while no window is open; unlike instance() it never creates one.
Reset_ids* Reset_ids::existing() { return g_instance; }

Reset_ids* Reset_ids::showRepair() {
    Reset_ids* w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

Reset_ids::Reset_ids() : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Reset_ids"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("تحديث السجلات الأكاديمية"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(ui::vbFont(QStringLiteral("MS Sans Serif"), 12));
    // Taken for the life of the window and given back in closeEvent, or in the destructor when the
    // window is destroyed without being closed.
    busy_.acquire();
    buildControls();
}

Reset_ids::~Reset_ids() {
    // By the time a closed window is destroyed, g_instance may already point to a newer one, which
    // must stay registered.
    if (g_instance == this) g_instance = nullptr;
    busy_.release();
}

void Reset_ids::closeEvent(QCloseEvent* event) {
    ui::guarded(lcStudents(), "Reset_ids::closeEvent", [&] {
        // WA_DeleteOnClose deletes the window only after this event, so the token and the pointer
        // are given up here: the main window is usable at once and the next instance() builds a
        // new window. The destructor releases the token again, so release() has to accept a second
        // call.
        busy_.release();
        if (g_instance == this) g_instance = nullptr;
        QWidget::closeEvent(event);
    });
}

void Reset_ids::buildControls() {
    const QFont listFont = ui::vbFont(QStringLiteral("Al Murn Cool"), 14.25);

    Command1 = new QPushButton(QStringLiteral("إعادة ضبط السجلات الذاتي"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12));
    ui::place(Command1, 2040, 120, 2895, 585);
    connect(Command1, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Reset_ids::Command1_Click", this, &Reset_ids::Command1_Click));

    lab_count = new QLabel(this);
    lab_count->setObjectName(QStringLiteral("lab_count"));
    lab_count->setAlignment(Qt::AlignCenter);
    lab_count->setFont(listFont);
    ui::place(lab_count, 480, 840, 5865, 420);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    ui::place(Line1, 120, 1440, 6600, 15);

    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setFont(listFont);
    ui::place(List2, 120, 1560, 6645, 2640);
    connect(List2, &QListWidget::itemClicked, this,
            ui::guard(lcStudents(), "Reset_ids::List2_Click", [this] { List2_Click(); }));

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    ui::place(Picture1, 120, 4320, 6615, 1935);
    // Label1, lab_to_edit, stu_new_id and cmd_update are children of Picture1: their positions
    // count from its corner, and they appear and vanish with it.
    Label1 = new QLabel(QStringLiteral("تعديل يدوي للسجل الأكاديمي"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(listFont);
    ui::place(Label1, 0, 0, 6585, 435);
    lab_to_edit = new QLabel(Picture1);
    lab_to_edit->setObjectName(QStringLiteral("lab_to_edit"));
    lab_to_edit->setAlignment(Qt::AlignCenter);
    lab_to_edit->setFont(listFont);
    ui::place(lab_to_edit, 240, 480, 5985, 435);
    stu_new_id = new QLineEdit(Picture1);
    stu_new_id->setObjectName(QStringLiteral("stu_new_id"));
    ui::place(stu_new_id, 2520, 960, 1695, 420);
    ui::keepTextWhole(stu_new_id);
    cmd_update = new QPushButton(QStringLiteral("تحديث"), Picture1);
    cmd_update->setObjectName(QStringLiteral("cmd_update"));
    cmd_update->setFont(listFont);
    ui::place(cmd_update, 2880, 1440, 990, 420);
    connect(cmd_update, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "Reset_ids::cmd_update_Click", this, &Reset_ids::cmd_update_Click));
    // Hidden until List2_Click has put an entry into lab_to_edit.
    Picture1->hide();

    // The known list is kept outside the window, never shown.
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(ui::vbFont(QStringLiteral("Arial"), 12));
    ui::place(List1, 7680, 4320, 6645, 1650);
    List1->hide();

    // The window opens on the missing list, which writes nothing: on the
    // automatic repair one Space would rewrite stored record numbers without
    // a question. Tab goes on to the hand repair, then to the automatic one.
    setTabOrder(List2, stu_new_id);
    setTabOrder(stu_new_id, cmd_update);
    setTabOrder(cmd_update, Command1);
    List2->setFocus(Qt::OtherFocusReason);
}

void Reset_ids::Form_Load() {
    // The size comes first because the centring below uses rect(). At a width of 7000, List1 with
    // its left edge at 7680 lies outside.
    setFixedSize(ui::tw(7000), ui::tw(6360));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out the taskbar, so the window is centred in the space that
        // can be seen.
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    Get_Currnt_Ids();
}

QString Reset_ids::Get_Currnt_Ids() {
    // Cleared before the read, so a failure cannot leave old entries that the handlers would act
    // on. This also deletes the items, so no pointer to one may be used after a refresh.
    List2->clear();
    List1->clear();
    try {
        db::Connection c;
        c.Open(data::connectionText());
        const QList<MissingRow> missing = RecordRepair::missingRows(c);
        lab_count->setText(RecordRepair::countText(int(missing.size())));
        for (const MissingRow& row : missing) {
            // Giving the list as parent appends the item and hands over its ownership.
            auto* item = new QListWidgetItem(row.listText(), List2);
            item->setData(NameRole, row.name);
            item->setData(RowidRole, row.rowid);
        }
        for (const KnownPair& pair : RecordRepair::knownPairs(c)) {
            auto* item = new QListWidgetItem(pair.listText(), List1);
            item->setData(NameRole, pair.name);
            item->setData(NumberRole, pair.number);
        }
    } catch (const db::DbError& e) {
        // An empty label marks a failed read, and Command1_Click tests for it. List2 may still be
        // filled when only the second query failed.
        lab_count->clear();
        reportDbError("reading the entries without a record number", e);
    }
    return QString();
}

void Reset_ids::List2_Click() {
    QListWidgetItem* item = List2->currentItem();
    if (!item) return;
    ui::setWholeText(lab_to_edit, item->text());
    Picture1->show();
}

void Reset_ids::cmd_update_Click() {
    QListWidgetItem* item = List2->currentItem();
    const QString number = stu_new_id->text().trimmed();
    // In Qt an item can be current without being selected, so both are required before a number is
    // written to it.
    if (number.isEmpty() || !item || !item->isSelected()) {
        ShowMessage(Title, QStringLiteral("حدد الطالب واكتب سجله الأكاديمي"), 1, 0);
        return;
    }
    // Copied out of the item now, since Get_Currnt_Ids deletes it.
    const MissingRow row{item->data(RowidRole).toLongLong(), item->data(NameRole).toString()};
    int changed = 0;
    try {
        db::Connection c;
        c.Open(data::connectionText());
        changed = RecordRepair::repairEntry(c, row, number);
    } catch (const db::DbError& e) {
        reportDbError("writing a record number", e);
        // The list, the panel and the typed number stay, so the user can try again.
        return;
    }
    if (changed == 0) {
        // The entry was filled or changed elsewhere since the list was read:
        // show the list as it is now and keep the typed number.
        Get_Currnt_Ids();
        Picture1->hide();
        ShowMessage(Title, QStringLiteral("لم يُحدَّث أي سجل لأن بيانات هذا الطالب تغيرت، وقد أُعيد عرض القائمة"), 1,
                    0);
        return;
    }
    stu_new_id->clear();
    Get_Currnt_Ids();
    Picture1->hide();
}

void Reset_ids::Command1_Click() {
    QList<KnownPair> known;
    // Uses the pairs of the last refresh, not a fresh query.
    for (int row = 0; row < List1->count(); ++row) {
        const QListWidgetItem* item = List1->item(row);
        known << KnownPair{item->data(NameRole).toString(), item->data(NumberRole).toString()};
    }
    AutoRepairResult result;
    try {
        db::Connection c;
        c.Open(data::connectionText());
        result = RecordRepair::repairAutomatically(c, known);
    } catch (const db::DbError& e) {
        reportDbError("filling the record numbers automatically", e);
        Get_Currnt_Ids();
        return;
    }
    Get_Currnt_Ids();
    // Skipped names are reported first, even if other rows were filled. With none skipped, zero
    // updates bring a message only if the refresh worked, as its failure has already been
    // reported. A pass that filled rows and skipped nobody ends silently, with the shorter list as
    // its result.
    if (!result.skippedNames.isEmpty())
        ShowMessage(Title,
                    QStringLiteral("لم تُحدَّث سجلات الأسماء الآتية لأن لكل اسم منها أكثر من سجل أكاديمي،") + CrLf +
                        QStringLiteral("حدّثها يدوياً:") + CrLf + result.skippedNames.join(CrLf),
                    1, 0);
    else if (result.rowsUpdated == 0 && !lab_count->text().isEmpty())
        // A pass that changed nothing says so, so it is not taken for done.
        ShowMessage(Title,
                    List2->count() == 0
                        ? RecordRepair::countText(0)
                        : QStringLiteral("لم يُحدَّث أي سجل لأن أسماء الطلاب المفقودة سجلاتهم لا تحمل سجلاً أكاديمياً "
                                         "في صفوف أخرى، فأدخلها يدوياً"),
                    1, 0);
}

} // namespace velmora::students
