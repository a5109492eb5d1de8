/*
 * Shows a frameless window in which the user picks a class or course section and moves, copies,
 * adds, edits, deletes and renumbers its students. instance() builds and loads one shared window,
 * and busy_ is held while it is open. The choice in Sho3bah_1 sets mode_: a track class fills the
 * list directly, while a course section first fills Sho3bah_2, whose choice fills the list. Clicks
 * reach their handlers through run(), which counts them in depth_ so that a close can wait for
 * them. Database writes go through StudentListOps on a connection opened for that one operation,
 * then the list is reloaded and dataChanged_ is set for closeEvent.
 */
#include "students/StudentsReorder.h"
#include "platform/Seams.h"

#include "platform/ui/Guard.h"
#include "students/ClassEntries.h"
#include "students/SchoolInfoIni.h"

#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/db/Connection.h"
#include "platform/log/Log.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <exception>

namespace velmora::students {

namespace {

// Null while no editor is open. Both closeEvent and the destructor clear it, and each first checks
// that it still points to its own window, so an old window on its way out cannot wipe the pointer
// to a newer one.
seams::Window<StudentsReorder> g_instance("students: StudentsReorder");
seams::Seam<double> g_pauseScale("students: the editor's pauses", 1.0);

const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");

// Geometry, in twips.
constexpr int WindowWidth = 6810;
// Form_Load falls back on this height only when there is no main window to measure.
constexpr int DefaultHeight = 10520; // the main window's height
constexpr int PanelWidth = 6600;
constexpr int PanelLeft = 45;
// makePanel puts each panel here first. Form_Load then moves the delete and add-student panels so
// that they end near the bottom edge of the window instead.
constexpr int UpperPanelTop = 8085;
constexpr int MovePanelHeight = 1500;
constexpr int AddClassHeight = 1950;
constexpr int EditPanelHeight = 2000;
constexpr int AddStudentHeight = 2400;
constexpr int DeletePanelHeight = 2400;

// Colours (&H00BBGGRR&).
constexpr quint32 WindowBack = 0x00603818;  // dark blue
constexpr quint32 BarBack = 0x00804A20;
constexpr quint32 PanelBack = 0x00F0E8E0;
constexpr quint32 PanelTitleBack = 0x00A0602C;
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 TaskText = 0x00C0FFFF;   // light yellow

// Item data of a list row.
constexpr int RowidRole = Qt::UserRole;
// fillList writes these roles and itemAt reads them back, so an operation gets the rowid and the
// separate fields without taking the visible text apart. The four values must stay distinct, or
// one field would overwrite another.
constexpr int RecordRole = Qt::UserRole + 1;
constexpr int OrderRole = Qt::UserRole + 2;
constexpr int NameRole = Qt::UserRole + 3;

// Texts of the refusals.
const QString NothingSelected = QStringLiteral("حدد الطالب أولاً");
const QString NoTarget = QStringLiteral("اختر الفصل الذي تريد نقل الطلاب إليه");
const QString TargetOfOtherKind = QStringLiteral("لا يمكن النقل بين شعب المقررات وفصول المسارات");
const QString SameTarget = QStringLiteral("الطلاب في هذا الفصل، اختر فصلاً آخر");
const QString NoCourse = QStringLiteral("اختر المادة أولاً");
const QString NoClass = QStringLiteral("اختر الفصل أولاً");
const QString NoName = QStringLiteral("اكتب اسم الطالب");
const QString EmptyList = QStringLiteral("لا يوجد طلاب في القائمة");
const QString DbFailed = QStringLiteral("تعذر تنفيذ العملية على قاعدة البيانات");
const QString StudentGone = QStringLiteral("لم يعد هذا الطالب في القائمة، اختره من جديد");

// The stored value has blue in its high byte, while a style sheet wants red first: 0x00603818
// comes out as "#183860".
QString colorCss(quint32 vb) { return ui::vbColor(vb).name(); }

// Sets FillingLists for as long as it lives.
struct FillingGuard {
    // The flag is a plain bool and not a counter. The end of an inner guard would clear it for the
    // outer one too, so guards must not be nested.
    FillingGuard() { data::FillingLists = true; }
    ~FillingGuard() { data::FillingLists = false; }
};

// Called inside the try block of each operation, so that a DbError from opening is reported in the
// same way as one from the query that follows.
void openMain(db::Connection& c) { c.Open(data::connectionText()); }

} // namespace

// The pointer is stored before Form_Load runs, so a call of instance() or existing() made during
// the load gets this window and does not build a second one.
StudentsReorder* StudentsReorder::instance() {
    if (!g_instance) {
        g_instance = new StudentsReorder();
        g_instance->Form_Load();
    }
    return g_instance;
}

// Returns null when no editor is open. Unlike instance(), it does not build one.
StudentsReorder* StudentsReorder::existing() { return g_instance; }

// Raising and activating matter when the editor is already open behind another window, since
// show() alone does nothing for a visible one.
StudentsReorder* StudentsReorder::showEditor() {
    StudentsReorder* w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void StudentsReorder::setPauseScale(double scale) { g_pauseScale.set(scale); }

// Only builds the controls. The selectors and the final geometry come from Form_Load, which
// instance() calls once the pointer is stored.
StudentsReorder::StudentsReorder() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("StudentsReorder"));
    // Closing destroys the window, so a pointer got from instance() must not be kept across a
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("توزيع الطلاب"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::vbColor(WindowBack));
    setPalette(pal);
    setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12));
    // The main window stays disabled while the editor is open.
    busy_.acquire();
    buildControls();
}

// Covers a window that is destroyed without passing through closeEvent. After an ordinary close
// both steps have already been done there, so release() has to tolerate a second call.
StudentsReorder::~StudentsReorder() {
    if (g_instance == this) g_instance = nullptr;
    busy_.release();
}

void StudentsReorder::closeEvent(QCloseEvent* event) {
    ui::guarded(lcStudents(), "StudentsReorder::closeEvent", [&] {
        // A close that arrives while a routine runs (its pauses let events in)
        // waits until the routine has finished, so that the window is never
        // destroyed under it.
        if (depth_ > 0) {
            // The window stays open. When depth_ is back at 0, run() sees closePending_ and calls
            // close() again, and that second close gets past this test.
            event->ignore();
            closePending_ = true;
            return;
        }
        // Unload: the main window comes back, enabled, and lists any class that
        // students were added or moved into here.
        busy_.release();
        if (data::MainShell* shell = data::mainShell()) {
            if (dataChanged_) {
                // Reached only after a database write went through, as dataChanged_ is not set by
                // adding or removing a class entry. An empty result means that everything was
                // read; otherwise the text is shown to the user.
                const QString notRead = shell->rebuildSectionList();
                if (!notRead.isEmpty())
                    ShowMessage(QStringLiteral("تنبيه"), data::SectionListNotReadText + QStringLiteral("\n") + notRead, 1, 1);
            }
            if (QWidget* main = shell->mainWidget()) main->show();
        }
        // Cleared here without waiting for the destructor, because Qt deletes a window closed with
        // WA_DeleteOnClose later, from the event loop. An instance() call in between then builds a
        // fresh window instead of returning the closed one.
        if (g_instance == this) g_instance = nullptr;
        QWidget::closeEvent(event);
    });
}

// ---------------------------------------------------------------- controls

QFrame* StudentsReorder::makePanel(const char* name, const QString& title, int height, ui::HoverLabel** closeImage,
                                   QLabel** titleLabel) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Box);
    // The #name selector limits the border and background to the panel itself. QLabel derives from
    // QFrame, so a bare QFrame rule would also draw a box round each label inside.
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; }")
                             .arg(QString::fromLatin1(name), colorCss(PanelBack), colorCss(White)));
    ui::place(panel, PanelLeft, UpperPanelTop, PanelWidth, height);
    auto* strip = new QLabel(title, panel);
    strip->setObjectName(QString::fromLatin1(name) + QStringLiteral("Title"));
    strip->setAlignment(Qt::AlignCenter);
    strip->setStyleSheet(
        QStringLiteral("background: %1; color: %2;").arg(colorCss(PanelTitleBack), colorCss(White)));
    strip->setFont(ui::vbFont(QStringLiteral("AL OnWan Far"), 12));
    ui::place(strip, 15, 15, PanelWidth - 30, 390);
    // Created after the strip, so it stacks above it and receives the clicks on that corner. The
    // caller connects it, because the panels have different things to put back when they close.
    auto* close = new ui::HoverLabel(QStringLiteral("✕"), panel);
    close->setAlignment(Qt::AlignCenter);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colorCss(White)));
    close->setFont(ui::vbFont(QStringLiteral("Arial"), 11, true));
    ui::place(close, 60, 45, 330, 330);
    *closeImage = close;
    // Optional: only the move panel asks for its title label, because Image5_Click changes that
    // title later.
    if (titleLabel) *titleLabel = strip;
    // Panels start hidden and are brought up by showPanel.
    panel->hide();
    return panel;
}

// Builds a clickable caption and files it in Label4 under its index, which is how later code
// reaches it (the delete panel writes the student's name into Label4[2]). The indexes must
// therefore be distinct across all panels.
ui::HoverLabel* StudentsReorder::makeCaption(QWidget* panel, int index, const QString& text, double left, double top,
                                             double width) {
    auto* label = new ui::HoverLabel(text, panel);
    label->setObjectName(QStringLiteral("Label4(%1)").arg(index));
    // The window is laid out right to left, where Qt mirrors AlignRight to the left. AlignAbsolute
    // stops that, so the text really stands at the right edge, next to its input box.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(label, left, top, width, 420);
    Label4.insert(index, label);
    connect(label, &ui::HoverLabel::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Label4_Click",
                      [this, index] { run([this, index] { Label4_Click(index); }); }));
    return label;
}

// Creates the widgets once and connects them. The parent widgets own them, so nothing is deleted
// by hand, and the selectors stay empty until Form_Load. The creation order of siblings decides
// which one lies on top.
void StudentsReorder::buildControls() {
    const auto lineEdit = [](QWidget* parent, const QString& name, double l, double t, double w) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        ui::place(e, l, t, w, 420);
        ui::keepTextWhole(e);
        return e;
    };
    const auto button = [](QWidget* parent, const QString& name, const QString& caption, double l, double t,
                           double w, double h) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name);
        ui::place(b, l, t, w, h);
        return b;
    };

    // Title strip with the close image.
    top_bar = new QFrame(this);
    top_bar->setObjectName(QStringLiteral("top_bar"));
    top_bar->setStyleSheet(QStringLiteral("QFrame#top_bar { background: %1; }").arg(colorCss(BarBack)));
    auto* title = new QLabel(QStringLiteral("تحرير بيانات الطلاب"), top_bar);
    title->setObjectName(QStringLiteral("TopTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(White)));
    title->setFont(ui::vbFont(QStringLiteral("AL OnWan Far"), 14));
    // Form_Load stretches this label over the whole bar, so the pointer must pass through it to
    // reach the bar underneath, which drags the window.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImNew = new ui::HoverLabel(QStringLiteral("✕"), top_bar);
    ImNew->setObjectName(QStringLiteral("ImNew"));
    ImNew->setAlignment(Qt::AlignCenter);
    ImNew->setCursor(Qt::PointingHandCursor);
    ImNew->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(White)));
    ImNew->setFont(ui::vbFont(QStringLiteral("Arial"), 12, true));
    // The connections below follow the same pattern, and its order matters: run() inside counts
    // the handler and rethrows what it threw, and the guard outside receives that exception before
    // it can reach Qt's event loop.
    connect(ImNew, &ui::HoverLabel::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::ImNew_Click", [this] { run([this] { ImNew_Click(); }); }));
    ui::makeDragHandle(top_bar, this);
    ui::makeDragHandle(title, this);

    // The working panel.
    PicNew = new QFrame(this);
    PicNew->setObjectName(QStringLiteral("PicNew"));
    Sho3bah_1 = new ui::SelectorCombo(PicNew);
    Sho3bah_1->setObjectName(QStringLiteral("Sho3bah_1"));
    ui::place(Sho3bah_1, 120, 120, 6270, 435);
    connect(Sho3bah_1, &ui::SelectorCombo::listClick, this,
            ui::guard(lcStudents(), "StudentsReorder::Sho3bah_1_Click",
                      [this] { run([this] { Sho3bah_1_Click(); }); }));
    Sho3bah_2 = new ui::SelectorCombo(PicNew);
    Sho3bah_2->setObjectName(QStringLiteral("Sho3bah_2"));
    ui::place(Sho3bah_2, 120, 630, 6270, 435);
    connect(Sho3bah_2, &ui::SelectorCombo::listClick, this,
            ui::guard(lcStudents(), "StudentsReorder::Sho3bah_2_Click",
                      [this] { run([this] { Sho3bah_2_Click(); }); }));
    Sho3bah_2->hide();

    Picture2 = new QFrame(PicNew);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::place(Picture2, 0, 1170, 6510, 900);
    // The index is the value lab_move_Click switches on, so the two must change together. The
    // captions form a grid of three columns, each 2170 wide (3 x 2170 = 6510, the width of
    // Picture2), and two rows 450 apart.
    const struct {
        int index;
        const char* caption;
        int left, top;
    } tasks[] = {
        {0, "نقل طالب/ طلاب", 4340, 0},   {1, "إضافة فصل", 2170, 0},         {2, "إضافة طالب", 0, 0},
        {4, "حذف طالب", 4340, 450},       {5, "تعديل بيانات طالب", 2170, 450}, {6, "إعادة ضبط الأرقام", 0, 450},
    };
    for (const auto& t : tasks) {
        auto* label = new ui::HoverLabel(QString::fromUtf8(t.caption), Picture2);
        label->setObjectName(QStringLiteral("lab_move(%1)").arg(t.index));
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(TaskText)));
        ui::place(label, t.left, t.top, 2170, 420);
        // Copied into a local and captured by value, because the handler outlives both the loop
        // variable and the table.
        const int index = t.index;
        connect(label, &ui::HoverLabel::clicked, this,
                ui::guard(lcStudents(), "StudentsReorder::lab_move_Click",
                          [this, index] { run([this, index] { lab_move_Click(index); }); }));
        lab_move.insert(t.index, label);
    }
    for (int index : {3, 4}) {
        auto* image = new ui::HoverLabel(Picture2);
        image->setObjectName(QStringLiteral("Image5(%1)").arg(index));
        image->hide();
        connect(image, &ui::HoverLabel::clicked, this,
                ui::guard(lcStudents(), "StudentsReorder::Image5_Click",
                          [this, index] { run([this, index] { Image5_Click(index); }); }));
        Image5.insert(index, image);
    }

    SelectList = new QListWidget(PicNew);
    SelectList->setObjectName(QStringLiteral("SelectList"));
    // Each click toggles one row, so several students can be picked for a move or copy. Edit and
    // delete go by the current row instead, which is the one clicked last.
    SelectList->setSelectionMode(QAbstractItemView::MultiSelection);
    ui::place(SelectList, 120, 2130, 6270, 7750);
    connect(SelectList, &QListWidget::itemClicked, this,
            ui::guard(lcStudents(), "StudentsReorder::SelectList_Click",
                      [this](QListWidgetItem*) { run([this] { SelectList_Click(); }); }));

    Command8 = button(PicNew, QStringLiteral("Command8"), QStringLiteral("حذف جميع الطلاب"), 120, 9000, 2000, 420);
    Command8->hide();
    connect(Command8, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Command8_Click", [this] { run([this] { Command8_Click(); }); }));
    // Never shown: it serves as a flag. SaveIt_Click checks it while it writes the class lines,
    // and Sho3bah_2_Click returns at once as long as it is checked.
    Check1 = new QCheckBox(PicNew);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->hide();
    // Hidden, but its handler is still in use: Command2_Click calls SaveIt_Click directly after
    // removing a class entry.
    SaveIt = button(PicNew, QStringLiteral("SaveIt"), QStringLiteral("Save it"), 2200, 9000, 1200, 420);
    SaveIt->hide();
    connect(SaveIt, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::SaveIt_Click", [this] { run([this] { SaveIt_Click(); }); }));

    // Move panel.
    Picture1 = makePanel("Picture1", QStringLiteral("نقل طالب/ طلاب"), MovePanelHeight, &Image4, &Picture1Title);
    Image4->setObjectName(QStringLiteral("Image4"));
    connect(Image4, &ui::HoverLabel::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Image4_Click", [this] { run([this] { Image4_Click(); }); }));
    Command1 = button(Picture1, QStringLiteral("Command1"), QStringLiteral("انقل الطالب إلى"), 4200, 690, 2190, 480);
    connect(Command1, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Command1_Click", [this] { run([this] { Command1_Click(); }); }));
    // Lies exactly over Command1. Image5_Click shows the one and hides the other, so that the same
    // panel serves for moving students and for removing a class entry.
    Command2 = button(Picture1, QStringLiteral("Command2"), QStringLiteral("حذف "), 4200, 690, 2190, 480);
    Command2->hide();
    connect(Command2, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Command2_Click", [this] { run([this] { Command2_Click(); }); }));
    Combo1 = new ui::SelectorCombo(Picture1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    ui::place(Combo1, 210, 705, 3840, 450);
    connect(Combo1, &ui::SelectorCombo::listClick, this,
            ui::guard(lcStudents(), "StudentsReorder::Combo1_Click", [this] { run([this] { Combo1_Click(); }); }));
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();

    // Add-class panel.
    PicAddClass = makePanel("PicAddClass", QStringLiteral("إضافة فصل"), AddClassHeight, &Image1);
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &ui::HoverLabel::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Image1_Click", [this] { run([this] { Image1_Click(); }); }));
    makeCaption(PicAddClass, 0, QStringLiteral("اسم الفصل:"), 4950, 540, 1500);
    // text7 is shared by two panels: 0 and 1 are the name and number of a new class here, while 4
    // and 5 are the name and record number of a student in the edit panel.
    text7.insert(0, lineEdit(PicAddClass, QStringLiteral("text7(0)"), 300, 540, 4560));
    makeCaption(PicAddClass, 1, QStringLiteral("رقم الفصل:"), 4950, 1050, 1500);
    text7.insert(1, lineEdit(PicAddClass, QStringLiteral("text7(1)"), 3660, 1050, 1200));
    // Prefilled because Command9_Click does nothing while either box is empty.
    text7[1]->setText(QStringLiteral("1"));
    Command9 = button(PicAddClass, QStringLiteral("Command9"), QStringLiteral("أضف"), 300, 1050, 1500, 480);
    connect(Command9, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Command9_Click", [this] { run([this] { Command9_Click(); }); }));

    // Add-student panel, bottom-aligned.
    PicAddStudent = makePanel("PicAddStudent", QStringLiteral("إضافة طالب"), AddStudentHeight, &Image2);
    Image2->setObjectName(QStringLiteral("Image2"));
    connect(Image2, &ui::HoverLabel::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Image2_Click", [this] { run([this] { Image2_Click(); }); }));
    makeCaption(PicAddStudent, 3, QStringLiteral("الاسم:"), 4950, 540, 1500);
    // Command4_Click reads these boxes by index: 0 is the name, 1 the record number, 2 the order
    // number.
    txAddNewName.insert(0, lineEdit(PicAddStudent, QStringLiteral("txAddNewName(0)"), 300, 540, 4560));
    makeCaption(PicAddStudent, 4, QStringLiteral("السجل :"), 4950, 1050, 1500);
    txAddNewName.insert(1, lineEdit(PicAddStudent, QStringLiteral("txAddNewName(1)"), 2460, 1050, 2400));
    makeCaption(PicAddStudent, 5, QStringLiteral("الترتيب:"), 4950, 1560, 1500);
    txAddNewName.insert(2, lineEdit(PicAddStudent, QStringLiteral("txAddNewName(2)"), 3660, 1560, 1200));
    Command4 = button(PicAddStudent, QStringLiteral("Command4"), QStringLiteral("أضف"), 300, 1560, 1500, 480);
    connect(Command4, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Command4_Click", [this] { run([this] { Command4_Click(); }); }));

    // Delete panel, bottom-aligned.
    Picture3 = makePanel("Picture3", QStringLiteral("حذف طالب"), DeletePanelHeight, &Image6);
    Image6->setObjectName(QStringLiteral("Image6"));
    connect(Image6, &ui::HoverLabel::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Image6_Click", [this] { run([this] { Image6_Click(); }); }));
    makeCaption(Picture3, 2, QString(), 300, 600, 6000);
    Label4[2]->setAlignment(Qt::AlignCenter);
    Label4[2]->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 14));
    // The indexes are the values of DeleteScope (0 course, 1 section, 2 school). StuDelete_Click
    // casts them to that type, so renumbering either side alone would delete from the wrong scope.
    const struct {
        int index;
        const char* caption;
        int left;
    } deletes[] = {{0, "حذف من المادة", 4380}, {1, "حذف من الشعبة", 2340}, {2, "حذف من المدرسة", 300}};
    for (const auto& d : deletes) {
        auto* b = button(Picture3, QStringLiteral("StuDelete(%1)").arg(d.index), QString::fromUtf8(d.caption), d.left,
                         1380, 1920, 540);
        const int index = d.index;
        connect(b, &QPushButton::clicked, this,
                ui::guard(lcStudents(), "StudentsReorder::StuDelete_Click",
                          [this, index] { run([this, index] { StuDelete_Click(index); }); }));
        StuDelete.insert(d.index, b);
    }

    // Edit panel.
    PicRearrange = makePanel("PicRearrange", QStringLiteral("تعديل بيانات طالب"), EditPanelHeight, &Image3);
    Image3->setObjectName(QStringLiteral("Image3"));
    connect(Image3, &ui::HoverLabel::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Image3_Click", [this] { run([this] { Image3_Click(); }); }));
    makeCaption(PicRearrange, 6, QStringLiteral("الاسم:"), 4950, 540, 1500);
    text7.insert(4, lineEdit(PicRearrange, QStringLiteral("text7(4)"), 300, 540, 4560));
    makeCaption(PicRearrange, 7, QStringLiteral("الرقم:"), 4950, 1050, 1500);
    student_order = lineEdit(PicRearrange, QStringLiteral("student_order"), 3660, 1050, 1200);
    // Receives the record number when the panel opens but stays hidden. Command6_Click takes the
    // record from editItem_, so the content of this box does not affect the edit.
    text7.insert(5, lineEdit(PicRearrange, QStringLiteral("text7(5)"), 2300, 1050, 1200));
    text7[5]->hide();
    Command6 = button(PicRearrange, QStringLiteral("Command6"), QStringLiteral("تعديل بيانات الطالب"), 300, 1500,
                      2900, 480);
    connect(Command6, &QPushButton::clicked, this,
            ui::guard(lcStudents(), "StudentsReorder::Command6_Click", [this] { run([this] { Command6_Click(); }); }));

    // The white frame round the window, above everything and letting the
    // pointer through.
    MyBorder = new QFrame(this);
    MyBorder->setObjectName(QStringLiteral("MyBorder"));
    MyBorder->setStyleSheet(
        QStringLiteral("QFrame#MyBorder { border: 1px solid %1; background: transparent; }").arg(colorCss(White)));
    MyBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// ---------------------------------------------------------------- load

void StudentsReorder::Form_Load() {
    // May be null. The window then opens at the default place and height with empty selectors.
    data::MainShell* shell = data::mainShell();
    {
        // Held while the selectors are stepped through below, so that Sho3bah_1_Click returns at
        // once and does not query the database for each entry. The block ends before the first
        // entry is chosen, because that choice has to load the list.
        FillingGuard filling;

        // Place the window beside the main window's left edge, as tall as it.
        QWidget* main = shell ? shell->mainWidget() : nullptr;
        const int left = main ? main->x() + ui::tw(1800) : ui::tw(1800);
        const int top = main ? main->y() : 0;
        const int height = main ? main->height() : ui::tw(DefaultHeight);
        setGeometry(left, top, ui::tw(WindowWidth), height);
        setFixedSize(ui::tw(WindowWidth), height);
        MyBorder->setGeometry(0, 0, width(), height);
        top_bar->setGeometry(0, 0, width(), ui::tw(435));
        if (auto* t = top_bar->findChild<QLabel*>(QStringLiteral("TopTitle"))) t->setGeometry(top_bar->rect());
        ImNew->setGeometry(ui::twRect(90, 60, 315, 315));

        // Panels: the working panel, then the task panels over the lower part
        // of the list.
        ui::place(PicNew, 90, 435, 6510, 10000);
        const int heightTw = ui::toTwips(height);
        for (QFrame* p : {Picture1, PicRearrange, PicAddClass})
            ui::place(p, PanelLeft, UpperPanelTop, PanelWidth, ui::toTwips(p->height()));
        for (QFrame* p : {Picture3, PicAddStudent}) {
            const int h = ui::toTwips(p->height());
            // Keeps a margin of 50 twips at the bottom. With the default height of 10520 and the
            // add-student panel of 2400, the top is 10520 - (2400 + 50) = 8070, before rounding to
            // pixels.
            ui::place(p, PanelLeft, heightTw - (h + 50), PanelWidth, h);
        }

        // Copy the main window's section list by stepping its selector.
        Sho3bah_1->clearEntries();
        if (shell) {
            ui::SelectorCombo* mainSections = shell->sectionSelector();
            // listText() gives only the chosen entry, so each one is chosen in turn. This leaves
            // the main window's selector on its last entry. A null selector simply ends the loop
            // before it starts.
            for (int i = 0; mainSections && i < mainSections->count(); ++i) {
                mainSections->setListIndex(i);
                Sho3bah_1->addEntry(mainSections->listText());
            }
            Sho3bah_2->clearEntries();
            ui::SelectorCombo* mainSubjects = shell->subjectSelector();
            // A starting content only: as soon as a course section is loaded, Sho3bah_1_Click
            // replaces it with the courses of that section.
            for (int i = 0; mainSubjects && i < mainSubjects->count(); ++i) {
                mainSubjects->setListIndex(i);
                Sho3bah_2->addEntry(mainSubjects->listText());
            }
        }
        Combo1->clearEntries();
        // Combo1 gets the same entries in the same order as Sho3bah_1. Command2_Click relies on
        // this when it removes one index from both.
        for (int i = 0; i < Sho3bah_1->count(); ++i) {
            Sho3bah_1->setListIndex(i);
            Combo1->addEntry(Sho3bah_1->listText());
        }
        MyBorder->raise();
    }
    // The copying above left Sho3bah_1 on its last entry. With the filling flag cleared again,
    // choosing entry 0 goes through Sho3bah_1_Click and loads the first list.
    if (Sho3bah_1->count() > 0) {
        Sho3bah_1->setListIndex(0);
    } else {
        // Nothing to list: no class is chosen and the operations refuse.
        Sho3bah_1->setCurrentIndex(-1);
        clearList();
    }
}

// ---------------------------------------------------------------- lists

void StudentsReorder::pause(double seconds) {
    // With a scale of 0.5, a pause of 0.5 seconds lasts 0.25; at 0 or below there is no wait.
    // Other handlers can run during the wait, so a caller must check afterwards whether the state
    // it read before still holds.
    if (g_pauseScale.get() > 0) WaitSeconds(seconds * g_pauseScale.get());
}

// Runs one handler and counts it in depth_. A flag would not do, since a pause in one handler lets
// another start: depth_ then goes 1, 2, 1, 0, and a pending close must wait for the 0, not for the
// end of the inner handler.
void StudentsReorder::run(const std::function<void()>& routine) {
    ++depth_;
    // A routine that fails has finished all the same: a close that came
    // meanwhile still happens, and the failure goes on to the guard around
    // the routine, which tells it.
    std::exception_ptr failure;
    try {
        routine();
    } catch (...) {
        // Held back so that the count still goes down. If the exception left from here, depth_
        // would stay above 0 and the window could not be closed any more.
        failure = std::current_exception();
    }
    --depth_;
    if (depth_ == 0 && closePending_) {
        // Reset before closing, so that one request leads to one close.
        closePending_ = false;
        // depth_ is 0 here, so closeEvent lets it through. Qt deletes the window later from the
        // event loop, which keeps this object valid until the function returns.
        close();
    }
    if (failure) std::rethrow_exception(failure);
}

void StudentsReorder::clearList() { SelectList->clear(); }

// Replaces the whole list. The text of a row depends on mode_, so mode_ must already match the
// students passed in. Each row is owned by SelectList through its constructor, and clear() deletes
// it.
void StudentsReorder::fillList(const QList<StudentItem>& items) {
    SelectList->clear();
    for (const StudentItem& s : items) {
        auto* item = new QListWidgetItem(s.listText(mode_), SelectList);
        item->setData(RowidRole, s.rowid);
        item->setData(RecordRole, s.record);
        item->setData(OrderRole, s.order);
        item->setData(NameRole, s.name);
    }
}

// A row that does not exist gives a default StudentItem with rowid -1, the value the edit and
// delete handlers take as "nobody chosen".
StudentItem StudentsReorder::itemAt(int row) const {
    StudentItem s;
    const QListWidgetItem* item = SelectList->item(row);
    if (!item) return s;
    s.rowid = item->data(RowidRole).toLongLong();
    s.record = item->data(RecordRole).toString();
    s.order = item->data(OrderRole).toString();
    s.name = item->data(NameRole).toString();
    return s;
}

// Goes from top to bottom. Renumber depends on that order, as the numbers are given out in it.
QList<StudentItem> StudentsReorder::listedItems() const {
    QList<StudentItem> items;
    for (int row = 0; row < SelectList->count(); ++row) items << itemAt(row);
    return items;
}

// Tests the current row, not the selection. A row clicked a second time is no longer selected but
// stays current, so edit and delete still accept it.
bool StudentsReorder::hasCurrentRow() const { return SelectList->currentRow() >= 0 && SelectList->count() > 0; }

void StudentsReorder::refuse(const QString& text) { ShowMessage(Title, text, 1, 0); }

// The operation named in what goes to the log only. The user sees the general failure text
// followed by the reason.
void StudentsReorder::reportDbError(const char* what, const QString& reason) {
    log::failure(lcStudents(), QLatin1String(what), reason);
    ShowMessage(Title, DbFailed + CrLf + reason, 1, 1);
}

// Loads the chosen entry: a track class gives its students at once, a course section first gives
// its courses. The course selector is hidden at the start and comes back only once the entry
// proves to be a course section.
void StudentsReorder::Sho3bah_1_Click() {
    if (data::FillingLists) return;
    Sho3bah_2->hide();
    if (Sho3bah_1->listIndex() < 0) {
        clearList();
        return;
    }
    const QString entry = Sho3bah_1->listText();
    mode_ = modeOfEntry(entry);
    // An open delete panel keeps the buttons of the student it names.
    if (Picture3->isHidden()) {
        StuDelete[0]->setVisible(mode_ == ListMode::Course);
        StuDelete[1]->setVisible(mode_ == ListMode::Course);
    }
    // A reload started while this one pauses (the user picked another
    // entry meanwhile) is the one that counts: this one stops, so the list
    // always shows the students of the chosen entry in its own mode.
    const quint64 reload = ++reloadSerial_;
    try {
        db::Connection c;
        openMain(c);
        pause(0.5);
        // If this load took number 5 and another entry was picked during the pause, reloadSerial_
        // is now 6. This load then leaves without touching the list, which belongs to number 6.
        if (reload != reloadSerial_) return;
        if (mode_ == ListMode::Track) {
            fillList(StudentListOps::trackStudents(c, entry));
            return;
        }
        Sho3bah_2->show();
        const QStringList courses = StudentListOps::coursesOfSection(c, entry);
        // Closed before a course is chosen below, because Sho3bah_2_Click opens a connection of
        // its own to read the students.
        c.Close();
        Sho3bah_2->clearEntries();
        for (const QString& course : courses) Sho3bah_2->addEntry(course);
        // Choosing course 0 fills the list through Sho3bah_2_Click. A section without courses
        // raises no such click, so the rows of the previous class have to be cleared explicitly.
        if (Sho3bah_2->count() > 0)
            Sho3bah_2->setListIndex(0);
        else
            clearList();
    } catch (const db::DbError& e) {
        // Without this, the students of the previously chosen class would remain listed under the
        // new entry.
        clearList();
        reportDbError("reading the subjects or names of the chosen class", e.message());
    }
}

void StudentsReorder::Sho3bah_2_Click() {
    // Checked only while SaveIt_Click is writing, when the list must not be reloaded.
    if (Check1->isChecked()) return;
    if (Sho3bah_1->listIndex() < 0 || Sho3bah_2->listIndex() < 0) {
        clearList();
        return;
    }
    try {
        db::Connection c;
        openMain(c);
        fillList(StudentListOps::courseStudents(c, Sho3bah_1->listText(), Sho3bah_2->listText()));
    } catch (const db::DbError& e) {
        clearList();
        reportDbError("reading the names of the chosen subject", e.message());
    }
}

// Reloads after a write. The course is noted first because Sho3bah_1_Click refills Sho3bah_2 and
// goes back to its first course.
void StudentsReorder::reloadKeepingCourse() {
    const QString course = Sho3bah_2->listText();
    const bool wasCourse = mode_ == ListMode::Course;
    Sho3bah_1_Click();
    // mode_ is tested again after the reload, because another entry may have been picked during
    // its pause. A course of the old section must not be applied to a track class.
    if (wasCourse && mode_ == ListMode::Course && !course.isEmpty()) {
        const int i = Sho3bah_2->findText(course, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Index 0 is already chosen by the reload, and -1 means that the section no longer has
        // this course, for instance after its last student left. In both cases the first course
        // stays.
        if (i > 0) Sho3bah_2->setListIndex(i);
    }
}

// ---------------------------------------------------------------- panels

void StudentsReorder::showPanel(QFrame* panel) {
    // Panels overlap each other and the list, so the one opened last goes to the front. That would
    // also cover the window's frame, which is therefore raised again afterwards.
    panel->show();
    panel->raise();
    MyBorder->raise();
}

void StudentsReorder::lab_move_Click(int index) {
    switch (index) {
    case 0:
        showPanel(Picture1);
        break;
    case 1:
        showPanel(PicAddClass);
        break;
    case 2:
        showPanel(PicAddStudent);
        // Ends with the last entry chosen. When orderFromTarget_ is set, each step also writes
        // into the order box, so the box keeps the value belonging to the last entry.
        for (int i = 0; i < Combo1->count(); ++i) Combo1->setListIndex(i);
        break;
    case 4: {
        if (!hasCurrentRow()) {
            refuse(NothingSelected);
            return;
        }
        // Locked so that the rows cannot be clicked while the panel names one student.
        // Image6_Click unlocks the list, and so does a finished delete.
        SelectList->setEnabled(false);
        // The student, mode, section and course are noted together when the panel opens.
        // StuDelete_Click works from these copies, so a different choice in the selectors
        // afterwards does not change what is deleted.
        deleteItem_ = itemAt(SelectList->currentRow());
        deleteMode_ = mode_;
        deleteSection_ = Sho3bah_1->listText();
        deleteCourse_ = mode_ == ListMode::Course ? Sho3bah_2->listText() : QString();
        ui::setWholeText(Label4[2], QStringLiteral(" ") + deleteItem_.name);
        showPanel(Picture3);
        Sho3bah_2->hide();
        StuDelete[0]->setVisible(mode_ == ListMode::Course);
        StuDelete[1]->setVisible(mode_ == ListMode::Course);
        break;
    }
    case 5: {
        if (!hasCurrentRow()) {
            refuse(NothingSelected);
            return;
        }
        showPanel(PicRearrange);
        const int row = SelectList->currentRow();
        editItem_ = itemAt(row);
        // Kept with the item because its rowid means a row of one table only, and mode_ may change
        // while the panel is open.
        editMode_ = mode_;
        text7[5]->setText(editItem_.record.trimmed());
        // Offers the place in the list, not the stored order number: the first row gives "01", the
        // twelfth "12". The stored number can differ until the class is renumbered.
        student_order->setText(StudentListOps::padOrder(QString::number(row + 1)));
        text7[4]->setText(editItem_.name.trimmed());
        break;
    }
    case 6:
        Renumber();
        break;
    default:
        break;
    }
}

// The edit panel holds the data of the row that was current when it opened, so it is put away as
// soon as another row is clicked.
void StudentsReorder::SelectList_Click() { PicRearrange->hide(); }

void StudentsReorder::Label4_Click(int) { showPanel(PicAddClass); }

void StudentsReorder::Combo1_Click() {
    // The order box follows the target class only after Image5_Click(3) has switched this on.
    // Otherwise the user's own text in the box stays untouched.
    if (!orderFromTarget_ || Combo1->listIndex() < 0) return;
    txAddNewName[2]->setText(ClassEntries::classEntryParts(Combo1->listText()).value(0));
}

// Index 4 turns the move panel into the one that removes a class entry; index 3 opens the
// add-class panel and makes the order box follow Combo1.
void StudentsReorder::Image5_Click(int index) {
    if (index == 4) {
        // The move panel becomes the remove-entry panel until the next load.
        Picture1Title->setText(QStringLiteral("حذف فصل"));
        Command2->show();
        Command1->hide();
        Label1->hide();
        SelectList->setEnabled(false);
        showPanel(Picture1);
    } else if (index == 3) {
        showPanel(PicAddClass);
        if (Sho3bah_1->count() > 1) Sho3bah_1->setListIndex(1);
        orderFromTarget_ = true;
    }
}

// This handler itself runs inside run(), so depth_ is at least 1 and closeEvent puts the close
// off. The window really closes when run() has counted back to 0.
void StudentsReorder::ImNew_Click() { close(); }
void StudentsReorder::Image1_Click() { PicAddClass->hide(); }
void StudentsReorder::Image2_Click() { PicAddStudent->hide(); }
void StudentsReorder::Image3_Click() { PicRearrange->hide(); }

void StudentsReorder::Image4_Click() {
    Picture1->hide();
    // Needed because Image5_Click(4) disables the list when it opens this panel.
    SelectList->setEnabled(true);
}

void StudentsReorder::Image6_Click() {
    // With rowid back at -1, StuDelete_Click refuses until the panel has been opened for a student
    // again.
    deleteItem_ = StudentItem();
    Picture3->hide();
    SelectList->setEnabled(true);
}

// ---------------------------------------------------------------- operations

void StudentsReorder::Command4_Click() {
    const QString name = txAddNewName[0]->text().trimmed();
    const QString record = txAddNewName[1]->text().trimmed();
    const QString order = txAddNewName[2]->text().trimmed();
    // Returns without a message when the name or the record number is blank. The order number may
    // be left blank.
    if (name.isEmpty() || record.isEmpty()) return;
    if (Sho3bah_1->listIndex() < 0) {
        refuse(NoClass);
        return;
    }
    const bool course = mode_ == ListMode::Course;
    if (course && Sho3bah_2->listIndex() < 0) {
        refuse(NoCourse);
        return;
    }
    const QString section = Sho3bah_1->listText();
    const QString courseText = course ? Sho3bah_2->listText() : QString();
    ShowMessage(Title,
                QStringLiteral("هل تريد إضافة الطالب") + CrLf + name + QStringLiteral(" إلى ") + CrLf + section + CrLf +
                    courseText + CrLf,
                2, 0, ui::Focus::Safe);
    // ShowMessage leaves the answer in shared flags, so they have to be read before another
    // message is shown.
    if (MsgAnswerCancel) return;
    Sho3bah_2->hide();
    try {
        db::Connection c;
        openMain(c);
        StudentListOps::addStudent(c, mode_, name, record, order, section, courseText);
    } catch (const db::DbError& e) {
        reportDbError("adding a student", e.message());
        return;
    }
    dataChanged_ = true;
    pause(0.5);
    // For a course section only the students of the chosen course are read again, which keeps the
    // course choice. A track class has no course and reloads through its entry.
    if (course)
        Sho3bah_2_Click();
    else
        Sho3bah_1_Click();
    ShowMessage(Title, QStringLiteral("تمت الإضافة"), 1, 0);
    // Cleared only after success. When the write fails, the function has already returned and the
    // typed text is still there for another try.
    for (QLineEdit* box : txAddNewName) box->clear();
}

void StudentsReorder::Command6_Click() {
    // True before a student has been chosen for editing and again after his row was found to be
    // gone.
    if (editItem_.rowid < 0) {
        refuse(NothingSelected);
        return;
    }
    const QString name = text7[4]->text().trimmed();
    if (name.isEmpty()) {
        refuse(NoName);
        return;
    }
    // The padded number is written back into the box, so the user sees the form that is passed on:
    // "5" becomes "05".
    const QString order = StudentListOps::padOrder(student_order->text());
    student_order->setText(order);
    int changed = 0;
    try {
        db::Connection c;
        openMain(c);
        // Uses the item and mode noted when the panel opened, not the current row, because the
        // list may show another class by now.
        changed = StudentListOps::editStudent(c, editMode_, editItem_, name, order);
    } catch (const db::DbError& e) {
        reportDbError("editing a student", e.message());
        return;
    }
    if (changed == 0) {
        // The row was deleted (or moved out of reach) since the panel opened.
        editItem_ = StudentItem();
        PicRearrange->hide();
        reloadKeepingCourse();
        refuse(StudentGone);
        return;
    }
    dataChanged_ = true;
    // Hidden until the refill is done. The reload reports a DbError itself and does not pass it
    // on, so the show() below is still reached. The edit panel and editItem_ stay as they are, and
    // the same row can be edited again.
    SelectList->hide();
    pause(0.1);
    reloadKeepingCourse();
    SelectList->show();
    ShowMessage(Title, QStringLiteral(" تم تعديل البيانات "), 1, 0);
}

void StudentsReorder::Command1_Click() {
    // Takes the selected rows in list order; the current row plays no part here, unlike in edit
    // and delete.
    QList<StudentItem> selected;
    for (int row = 0; row < SelectList->count(); ++row)
        if (SelectList->item(row)->isSelected()) selected << itemAt(row);
    if (selected.isEmpty()) {
        refuse(NothingSelected);
        return;
    }
    const QString target = Combo1->listText();
    if (Combo1->listIndex() < 0 || target.isEmpty()) {
        refuse(NoTarget);
        return;
    }
    // Course sections and track classes are kept in different tables, so a row cannot change from
    // one kind to the other by getting a new class name.
    if (modeOfEntry(target) != mode_) {
        refuse(TargetOfOtherKind);
        return;
    }
    // Compared as exact text. A copy into the same class would only give each student a second row
    // there.
    if (target == Sho3bah_1->listText()) {
        refuse(SameTarget);
        return;
    }
    ShowMessage(Title,
                QStringLiteral("هل تريد عمل نسخة إضافية من بيانات الطالب?") + CrLf + QStringLiteral(" ") + CrLf +
                    QStringLiteral("اختيار (نعم) يعني ابقاء بيانات الطالب في فصله ") +
                    QStringLiteral("وعمل نسخة إضافية") + CrLf +
                    QStringLiteral("اختيار (لا) يعني نقل الطال إلى الفصل الجديد "),
                3, 1, ui::Focus::Safe);
    if (MsgAnswerCancel) {
        Picture1->hide();
        SelectList->setEnabled(true);
        return;
    }
    // The question has three answers: Yes copies, No moves, and Cancel has already left above.
    const bool copy = MsgAnswerYes;
    try {
        db::Connection c;
        openMain(c);
        // A copy needs the course because it adds a new row for that course in the target section.
        // A move keeps the existing rows and changes only their class or section.
        if (copy)
            StudentListOps::copyStudents(c, mode_, selected, Sho3bah_2->listText(), target);
        else
            StudentListOps::moveStudents(c, mode_, selected, target);
    } catch (const db::DbError& e) {
        reportDbError("moving the chosen students", e.message());
        return;
    }
    dataChanged_ = true;
    reloadKeepingCourse();
    ShowMessage(Title, QStringLiteral("تم نقل الطلاب"), 1, 0);
}

void StudentsReorder::StuDelete_Click(int index) {
    // Refuses when no student is noted: the panel was closed, or the previous delete has already
    // used up the item.
    if (deleteItem_.rowid < 0) {
        refuse(NothingSelected);
        return;
    }
    // Only the whole-school delete is offered for a track class.
    if (deleteMode_ == ListMode::Track && index != 2) return;
    const StudentItem item = deleteItem_;
    // This text and tail are built before deleteItem_ is reset, since the closing message repeats
    // them after the delete.
    const QString secondPart = QStringLiteral(" ") + item.name;
    QString tail;
    if (index == 0)
        tail = QStringLiteral("من ") + deleteSection_ + QStringLiteral(" ") + deleteCourse_;
    else if (index == 1)
        tail = QStringLiteral("من ") + deleteSection_;
    else
        tail = QStringLiteral("من المدرسة");
    ShowMessage(Title, QStringLiteral("هل تريد حذف بيانات الطالب:") + CrLf + secondPart + CrLf + tail, 2, 1,
                ui::Focus::Safe);
    if (MsgAnswerCancel) return;
    int changed = 0;
    try {
        db::Connection c;
        openMain(c);
        // The cast is valid because the buttons carry the indexes 0 to 2. Mode, section and course
        // are those noted when the panel opened.
        changed = StudentListOps::deleteStudent(c, deleteMode_, static_cast<DeleteScope>(index), item,
                                                deleteSection_, deleteCourse_);
    } catch (const db::DbError& e) {
        reportDbError("deleting a student", e.message());
        return;
    }
    // Used up whether or not a row was found, so a second click cannot repeat the delete. After a
    // DbError the function has already returned, and the item is kept for another try.
    deleteItem_ = StudentItem();
    if (changed == 0) {
        // Nothing of him was left where the panel was opened.
        Picture3->hide();
        SelectList->setEnabled(true);
        reloadKeepingCourse();
        refuse(StudentGone);
        return;
    }
    dataChanged_ = true;
    reloadKeepingCourse();
    ShowMessage(Title, QStringLiteral("تم حذف بيانات الطالب") + CrLf + secondPart + CrLf + tail, 2, 0);
    Picture3->hide();
    SelectList->setEnabled(true);
}

void StudentsReorder::Renumber() {
    if (SelectList->count() == 0) {
        refuse(EmptyList);
        return;
    }
    ShowMessage(Title, QStringLiteral("هل تريد إعادة ضبط ترتيب طلاب الفصل") + CrLf + Sho3bah_1->listText() + CrLf, 2,
                0, ui::Focus::Safe);
    if (MsgAnswerCancel) return;
    try {
        db::Connection c;
        openMain(c);
        // Passes the whole list as shown, not just the selected rows: the first row gets 01, the
        // second 02, and so on.
        StudentListOps::renumber(c, mode_, listedItems());
    } catch (const db::DbError& e) {
        reportDbError("renumbering the class", e.message());
        return;
    }
    dataChanged_ = true;
    reloadKeepingCourse();
    ShowMessage(Title, QStringLiteral(" تم تعديل البيانات "), 1, 0);
}

void StudentsReorder::Command8_Click() {
    // The list only decides whether the question is asked. The delete itself covers all student
    // rows of T1, not just the class on display.
    if (SelectList->count() == 0) return;
    ShowMessage(Title, QStringLiteral(" هل تريد مسح جميع بيانات الطلاب "), 5, 1, ui::Focus::Safe);
    // Goes on only after an explicit Yes, whereas the other deletes merely check that the answer
    // was not Cancel.
    if (!MsgAnswerYes) return;
    try {
        db::Connection c;
        openMain(c);
        StudentListOps::deleteAllStudents(c);
    } catch (const db::DbError& e) {
        reportDbError("deleting the names of the class", e.message());
        return;
    }
    dataChanged_ = true;
    reloadKeepingCourse();
}

// ---------------------------------------------------------------- class entries

void StudentsReorder::Command9_Click() {
    // Chosen again at the end, which also reloads its students, so the user stays in the class he
    // was working on.
    const int remembered = Sho3bah_1->listIndex();
    // Returns without a message if either box is empty. Blanks count as text here, since nothing
    // is trimmed.
    if (text7[0]->text().isEmpty() || text7[1]->text().isEmpty()) return;
    const QString rewritten = ClassEntries::rewriteClassName(text7[0]->text());
    text7[0]->setText(rewritten);
    const QString entry = ClassEntries::makeEntry(rewritten, text7[1]->text());
    // Added to both selectors so that their indexes stay in step. Nothing is written to the
    // database or the class file at this point: the entry exists only in this window until
    // students are put into it.
    Sho3bah_1->addEntry(entry);
    Combo1->addEntry(entry);
    ShowMessage(Title,
                QStringLiteral(" تم إضافة فصل جدبد ") + CrLf + QStringLiteral("إذا لم يتم نقل طلاب لهذا الفصل فسيتم حذفه"),
                1, 0);
    if (remembered >= 0) Sho3bah_1->setListIndex(remembered);
}

void StudentsReorder::Command2_Click() {
    // One entry has to remain, because entry 0 is chosen in both selectors after the removal.
    if (Combo1->count() < 2) {
        ShowMessage(Title, QStringLiteral(" لا يمكن حذف هذا الصف لأنه الصف الأخير "), 1, 0);
        return;
    }
    const int index = Combo1->listIndex();
    if (index < 0) return;
    const QString text = Combo1->listText();
    if (ClassEntries::isAllNamesGroup(text)) {
        ShowMessage(Title, QStringLiteral(" لا يمكن حذف مجموعة جميع الأسماء "), 1, 0);
        return;
    }
    ShowMessage(Title, QStringLiteral(" سيتم حذف جميع الطلاب الذين في ") + text, 2, 0, ui::Focus::Safe);
    if (MsgAnswerCancel) return;
    // The index comes from Combo1 but fits Sho3bah_1 as well, because both hold the same entries
    // in the same order. Removing it from just one would shift all later entries against each
    // other.
    Sho3bah_1->removeEntry(index);
    Combo1->removeEntry(index);
    Combo1->setListIndex(0);
    Sho3bah_1->setListIndex(0);
    SaveIt_Click();
}

void StudentsReorder::SaveIt_Click() {
    // Makes Sho3bah_2_Click return at once during the save. A failed save is told by the return
    // value, so the flag is cleared again in that case too, before the message appears.
    Check1->setChecked(true);
    QString error;
    // Entry 0 of the section list is not written.
    const bool ok =
        SchoolInfoIni::saveClassLines(Sho3bah_1->entries().mid(1), data::schoolData().school(), &error);
    Check1->setChecked(false);
    // A failed write is logged and shown, but the function goes on: the main window's course
    // selector is emptied in either case.
    if (!ok) {
        log::failure(lcStudents(), QStringLiteral("writing the class lines of SchoolInfo.ini"), error);
        ShowMessage(Title, QStringLiteral("تعذر حفظ ملف الفصول") + CrLf + error, 1, 1);
    }
    // The main window's LoadFile: its course selector is emptied.
    if (data::MainShell* shell = data::mainShell())
        if (ui::SelectorCombo* subjects = shell->subjectSelector()) subjects->clearEntries();
}

} // namespace velmora::students
