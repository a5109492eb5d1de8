// The register window's controls: the menu and the seven panels, placed in
// twips as the window was designed (positions are not mirrored).
#include "register/StudentsSelect.h"

#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace velmora::reg {

namespace {

constexpr quint32 PanelBack = 0x00C8D0D4;
constexpr quint32 MenuBack = 0x00DEDEDE;
constexpr quint32 CaptionBack = 0x00C0C0C0;
const QString Font = QStringLiteral("Al Murn Cool");

QString css(quint32 vb) { return ui::vbColor(vb).name(); }

QString arrayName(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

QFrame* panel(QWidget* parent, const char* name) {
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, ui::vbColor(PanelBack));
    p->setPalette(pal);
    p->setFrameShape(QFrame::NoFrame);
    p->hide();
    return p;
}

// A small frame with a caption strip on top, standing for a framed group.
QFrame* group(QWidget* parent, const char* name, const QString& caption, double l, double t, double w, double h) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Box);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #8c96a0; }").arg(QLatin1String(name)));
    ui::place(f, l, t, w, h);
    if (!caption.isEmpty()) {
        auto* c = new QLabel(caption, f);
        c->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
        c->setAlignment(Qt::AlignCenter);
        c->setStyleSheet(QStringLiteral("background: %1;").arg(css(CaptionBack)));
        ui::place(c, 15, 15, w - 30, 360);
    }
    return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, double l, double t, double w, double h,
              Qt::Alignment align = Qt::AlignRight) {
    auto* x = new QLabel(text, parent);
    x->setObjectName(name);
    x->setAlignment(Qt::AlignAbsolute | align | Qt::AlignVCenter);
    ui::place(x, l, t, w, h);
    return x;
}

ui::HoverLabel* clickLabel(QWidget* parent, const QString& name, const QString& text, double l, double t, double w,
                           double h, Qt::Alignment align = Qt::AlignCenter) {
    auto* x = new ui::HoverLabel(text, parent);
    x->setObjectName(name);
    x->setAlignment(Qt::AlignAbsolute | align | Qt::AlignVCenter);
    x->setCursor(Qt::PointingHandCursor);
    ui::place(x, l, t, w, h);
    return x;
}

// A date field: a label the user clicks to pick a date.
ui::HoverLabel* dateField(QWidget* parent, const char* name, const QString& text, double l, double t, double w) {
    ui::HoverLabel* x = clickLabel(parent, QLatin1String(name), text, l, t, w, 420);
    x->setStyleSheet(QStringLiteral("background: white; border: 1px solid #8c96a0; color: #000080;"));
    return x;
}

// The close image in a panel's top-left corner.
ui::HoverLabel* closeImage(QWidget* parent, const char* name, const QString& mark = QStringLiteral("✕")) {
    ui::HoverLabel* x = clickLabel(parent, QLatin1String(name), mark, 15, 30, 390, 375);
    x->setStyleSheet(QStringLiteral("background: #b03030; color: white; border-radius: 4px;"));
    x->setFont(ui::vbFont(QStringLiteral("Arial"), 11, true));
    return x;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, double l, double t, double w,
                    double h, bool visible = true) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(ui::vbFont(Font, 12));
    ui::place(b, l, t, w, h);
    b->setVisible(visible);
    return b;
}

QLineEdit* textBox(QWidget* parent, const char* name, double l, double t, double w, double h, bool visible = true) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(e, l, t, w, h);
    e->setVisible(visible);
    ui::keepTextWhole(e);
    return e;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, double l, double t, double w) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    ui::place(r, l, t, w, 375);
    return r;
}

QCheckBox* hiddenCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->hide();
    return c;
}

ui::SelectorCombo* selector(QWidget* parent, const char* name, double l, double t, double w) {
    auto* c = new ui::SelectorCombo(parent);
    c->setObjectName(QLatin1String(name));
    ui::place(c, l, t, w, 420);
    return c;
}

QListWidget* listBox(QWidget* parent, const char* name, double l, double t, double w, double h) {
    auto* x = new QListWidget(parent);
    x->setObjectName(QLatin1String(name));
    ui::place(x, l, t, w, h);
    return x;
}

} // namespace

void StudentsSelect::buildWindow() {
    cmdAddIdToEmploee = button(this, QStringLiteral("cmdAddIdToEmploee"), QStringLiteral("AddIdToEmploee"), 0, 0, 1500,
                               400, false);
    connect(cmdAddIdToEmploee, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::cmdAddIdToEmploee_Click", [this] { cmdAddIdToEmploee_Click(); }));

    auto* heading = label(this, QStringLiteral("MenuHeading"), QStringLiteral("غياب وتأخر الطلاب"), 930, 0, 4695,
                          420, Qt::AlignHCenter);
    heading->setFont(ui::vbFont(Font, 12, true));
    const QStringList captions = {QStringLiteral("إضافة غياب أو سلوكية"), QStringLiteral("تعديل "),
                                  QStringLiteral("استعلام"), QStringLiteral("رموز سلوكية"),
                                  QStringLiteral("مسح البيانات")};
    const int tops[] = {705, 1140, 1575, 2010, 2460};
    for (int i = 0; i < captions.size(); ++i) {
        ui::HoverLabel* item = clickLabel(this, arrayName("MainSelect", i), captions[i], 930, tops[i], 4695, 405);
        item->setStyleSheet(QStringLiteral("background: %1;").arg(css(MenuBack)));
        item->setProperty("back", MenuBack);
        MainSelect.insert(i, item);
        connect(item, &ui::HoverLabel::clicked, this,
                ui::guard(lcRegister(), "StudentsSelect::MainSelect_Click", [this, i] { MainSelect_Click(i); }));
        connect(item, &ui::HoverLabel::pointerMoved, this,
                ui::guard(lcRegister(), "StudentsSelect::MainSelect_MouseMove",
                          [this, i] { MainSelect_MouseMove(i); }));
    }

    buildEntryPanel();
    buildEditPanel();
    buildEntryStudentPanel();
    buildFindPanel();
    buildConfigPanel();
    buildClearPanel();
    buildDatesPanel();
}

void StudentsSelect::buildEntryPanel() {
    PicNew = panel(this, "PicNew");
    ImNew = closeImage(PicNew, "ImNew");
    connect(ImNew, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::ImNew_Click", [this] { ImNew_Click(); }));

    Picture3 = new QFrame(PicNew);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    ui::place(Picture3, 450, 0, 6060, 1380);
    QLabel* hint = label(Picture3, arrayName("Label1", 0),
                         QStringLiteral("اختر أسماء الموظفين ثم اضغط إضافة تأخر أو إضافة غياب"), 0, 60, 5940, 450,
                         Qt::AlignHCenter);
    hint->setWordWrap(true);
    Label1.insert(0, hint);
    Today = clickLabel(Picture3, QStringLiteral("Today"), QStringLiteral("-"), 3000, 660, 2400, 480);
    DayName = clickLabel(Picture3, QStringLiteral("DayName"), QStringLiteral("-"), 1500, 660, 1400, 480);
    for (QLabel* x : {static_cast<QLabel*>(Today), static_cast<QLabel*>(DayName)}) {
        x->setStyleSheet(QStringLiteral("color: #c00000;"));
        x->setFont(ui::vbFont(Font, 13, true));
    }
    ChooseDate = clickLabel(Picture3, QStringLiteral("ChooseDate"), QStringLiteral("التقويم"), 450, 660, 900, 480);
    ChooseDate->setToolTip(QStringLiteral("حدد التاريخ"));
    ChooseDate->setStyleSheet(QStringLiteral("border: 1px solid #8c96a0; background: white;"));
    Command9 = button(Picture3, QStringLiteral("Command9"), QStringLiteral("Command9"), 0, 0, 600, 300, false);
    connect(Command9, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command9_Click", [this] { Command9_Click(); }));
    for (ui::HoverLabel* x : {Today, DayName, ChooseDate})
        connect(x, &ui::HoverLabel::clicked, Command9, &QPushButton::click);

    label(PicNew, QStringLiteral("lblSection"), QStringLiteral("الشعبة"), 5000, 1500, 1300, 420);
    Sho3bah_1 = selector(PicNew, "Sho3bah_1", 450, 1500, 4450);
    label(PicNew, QStringLiteral("lblClass"), QStringLiteral("المادة"), 5000, 2010, 1300, 420);
    Sho3bah_2 = selector(PicNew, "Sho3bah_2", 450, 2010, 4450);
    connect(Sho3bah_1, &ui::SelectorCombo::listClick, this,
            ui::guard(lcRegister(), "StudentsSelect::Sho3bah_1_Click", [this] { Sho3bah_1_Click(); }));
    connect(Sho3bah_2, &ui::SelectorCombo::listClick, this,
            ui::guard(lcRegister(), "StudentsSelect::Sho3bah_2_Click", [this] { Sho3bah_2_Click(); }));

    SelectList = listBox(PicNew, "SelectList", 450, 2550, 5850, 2700);
    SelectList->setSelectionMode(QAbstractItemView::MultiSelection);
    connect(SelectList, &QListWidget::itemClicked, this,
            ui::guard(lcRegister(), "StudentsSelect::SelectList_Click", [this] { SelectList_Click(); }));
    List1 = listBox(PicNew, "List1", 0, 0, 600, 600);
    List1->hide();

    AddAbcent.insert(0, button(PicNew, arrayName("AddAbcent", 0), QStringLiteral("إضافة غياب"), 3450, 5310, 2850, 450));
    AddAbcent.insert(1, button(PicNew, arrayName("AddAbcent", 1), QStringLiteral("سلوكيات"), 450, 5310, 2850, 450));
    for (int i : {0, 1})
        connect(AddAbcent[i], &QPushButton::clicked, this,
                ui::guard(lcRegister(), "StudentsSelect::AddAbcent_Click", [this, i] { AddAbcent_Click(i); }));
}

void StudentsSelect::buildEntryStudentPanel() {
    Picture2 = panel(this, "Picture2");
    Picture2->setStyleSheet(
        QStringLiteral("QFrame#Picture2 { border: 2px solid #5a6a7a; background: %1; }").arg(css(PanelBack)));
    Picture2->setFrameShape(QFrame::Box);
    Image2 = closeImage(Picture2, "Image2");
    connect(Image2, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Image2_Click", [this] { Image2_Click(); }));
    Label10 = label(Picture2, QStringLiteral("Label10"), QString(), 480, 60, 2400, 375, Qt::AlignLeft);
    Label10->setStyleSheet(QStringLiteral("color: #800000;"));
    Label3 = label(Picture2, QStringLiteral("Label3"), QString(), 480, 480, 5900, 450, Qt::AlignHCenter);
    Label3->setFont(ui::vbFont(Font, 13, true));
    Label3->setStyleSheet(QStringLiteral("color: #000080; background: white; border: 1px solid #8c96a0;"));
    Label2 = label(Picture2, QStringLiteral("Label2"), QString(), 0, 0, 600, 300);
    Label2->hide();

    Option2.insert(0, option(Picture2, arrayName("Option2", 0), QStringLiteral("بدون عذر"), 4100, 1080, 2000));
    Option2.insert(1, option(Picture2, arrayName("Option2", 1), QStringLiteral("بعذر"), 2300, 1080, 1600));
    for (int i : {0, 1})
        connect(Option2[i], &QRadioButton::toggled, this,
                ui::guard(lcRegister(), "StudentsSelect::Option2_Click",
                          [this, i](bool on) { if (on) Option2_Click(i); }));
    Check1 = hiddenCheck(Picture2, "Check1", QStringLiteral("بعذر"));
    connect(Check1, &QCheckBox::toggled, this,
            ui::guard(lcRegister(), "StudentsSelect::Check1_Click", [this] { Check1_Click(); }));

    Label4.insert(0, label(Picture2, arrayName("Label4", 0), QStringLiteral("العذر :"), 3800, 1605, 1400, 420));
    Combo6 = selector(Picture2, "Combo6", 960, 1605, 2745);
    connect(Combo6, &ui::SelectorCombo::listClick, this,
            ui::guard(lcRegister(), "StudentsSelect::Combo6_Click", [this] { Combo6_Click(); }));

    PicTime = new QFrame(Picture2);
    PicTime->setObjectName(QStringLiteral("PicTime"));
    ui::place(PicTime, 960, 2130, 4250, 450);
    Text2 = textBox(PicTime, "Text2", 0, 0, 1100, 450);
    Text2->setPlaceholderText(QStringLiteral("ساعة"));
    Label4.insert(1, label(PicTime, arrayName("Label4", 1), QStringLiteral(":"), 1150, 0, 420, 450, Qt::AlignHCenter));
    Text1 = textBox(PicTime, "Text1", 1620, 0, 1100, 450);
    Text1->setPlaceholderText(QStringLiteral("دقيقة"));
    Text2->setText(QStringLiteral("0"));
    Text1->setText(QStringLiteral("0"));
    label(PicTime, QStringLiteral("lblTime"), QStringLiteral("الوقت :"), 2840, 0, 1400, 450);

    Text3 = textBox(Picture2, "Text3", 0, 0, 600, 300, false);
    Text5 = textBox(Picture2, "Text5", 0, 0, 600, 300, false);
    Text6 = textBox(Picture2, "Text6", 0, 0, 600, 300, false);
    Text6->setText(QStringLiteral("0"));
    Label4.insert(3, label(Picture2, arrayName("Label4", 3), QStringLiteral("الخصم"), 0, 0, 600, 300));
    Label4[3]->hide();

    Command6 = button(Picture2, QStringLiteral("Command6"), QStringLiteral("حفظ"), 4500, 2655, 1600, 450);
    Command1 = button(Picture2, QStringLiteral("Command1"), QStringLiteral("حفظ"), 4500, 2655, 1600, 450);
    Command2 = button(Picture2, QStringLiteral("Command2"), QStringLiteral("التالي"), 0, 0, 600, 300, false);
    Command5 = button(Picture2, QStringLiteral("Command5"), QStringLiteral("Command5"), 0, 0, 600, 300, false);
    Command11 = button(Picture2, QStringLiteral("Command11"), QStringLiteral("تغيير"), 2700, 2655, 1600, 450);
    Stu_Abcet_del = button(Picture2, QStringLiteral("Stu_Abcet_del"), QStringLiteral("حذف"), 195, 2655, 675, 405);
    connect(Command6, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command6_Click", [this] { Command6_Click(); }));
    connect(Command1, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command1_Click", [this] { Command1_Click(); }));
    connect(Command2, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command2_Click", [this] { Command2_Click(); }));
    connect(Command11, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command11_Click", [this] { Command11_Click(); }));
    connect(Stu_Abcet_del, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Stu_Abcet_del_Click", [this] { Stu_Abcet_del_Click(); }));
}

void StudentsSelect::buildEditPanel() {
    PicEdit = panel(this, "PicEdit");
    PicEdit->setMouseTracking(true);
    PicEdit->installEventFilter(this);
    ImEdit = closeImage(PicEdit, "ImEdit");
    connect(ImEdit, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::ImEdit_Click", [this] { ImEdit_Click(); }));

    Frame4 = group(PicEdit, "Frame4", QString(), 450, 60, 6000, 1500);
    Label9 = label(Frame4, QStringLiteral("Label9"), QStringLiteral("البيانات الأقرب لليوم:"), 3400, 90, 2500, 420);
    Label8 = dateField(Frame4, "Label8", QStringLiteral(" اضغط لاختيار التاريخ "), 450, 90, 2850);
    connect(Label8, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Label8_Click", [this] { Label8_Click(); }));
    Option1.insert(0, option(Frame4, arrayName("Option1", 0), QStringLiteral("غياب"), 4300, 600, 1600));
    Option1.insert(1, option(Frame4, arrayName("Option1", 1), QStringLiteral("سلوكيات"), 2500, 600, 1700));
    Option1[0]->setChecked(true);
    for (int i : {0, 1})
        connect(Option1[i], &QRadioButton::toggled, this,
                ui::guard(lcRegister(), "StudentsSelect::Option1_Click",
                          [this, i](bool on) { if (on) Option1_Click(i); }));
    Picture4 = new QFrame(Frame4);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    ui::place(Picture4, 450, 1020, 5450, 420);
    Option3.insert(0, option(Picture4, arrayName("Option3", 0), QStringLiteral("بدون عذر"), 3850, 0, 1600));
    Option3.insert(1, option(Picture4, arrayName("Option3", 1), QStringLiteral("بعذر"), 2050, 0, 1600));
    Option3[0]->setChecked(true);
    for (int i : {0, 1})
        connect(Option3[i], &QRadioButton::toggled, this,
                ui::guard(lcRegister(), "StudentsSelect::Option3_Click",
                          [this, i](bool on) { if (on) Option3_Click(i); }));

    Label11 = label(PicEdit, QStringLiteral("Label11"), QStringLiteral("Label11"), 0, 0, 900, 300);
    Label11->hide();
    Check6 = hiddenCheck(PicEdit, "Check6", QStringLiteral("بعذر"));
    connect(Check6, &QCheckBox::toggled, this,
            ui::guard(lcRegister(), "StudentsSelect::Check6_Click", [this] { Check6_Click(); }));
    ComEdit = button(PicEdit, QStringLiteral("ComEdit"), QStringLiteral("عرض"), 0, 0, 600, 300, false);
    connect(ComEdit, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::ComEdit_Click", [this] { ComEdit_Click(); }));

    // The rows scroll, so that every entry of the window can be reached.
    EditRows = new QScrollArea(PicEdit);
    EditRows->setObjectName(QStringLiteral("EditRows"));
    EditRows->setFrameShape(QFrame::NoFrame);
    EditRows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditRows->setLayoutDirection(Qt::LeftToRight);   // the bar on the left, rows placed as designed
    ui::place(EditRows, 150, 1650, 6450, 7800);
    auto* rows = new QWidget;
    rowsBody_ = rows;
    rows->setObjectName(QStringLiteral("EditRowsBody"));
    rows->setLayoutDirection(Qt::RightToLeft);
    rows->setMouseTracking(true);
    rows->installEventFilter(this);
    rows->resize(ui::tw(6200), ui::tw(400));
    EditRows->setWidget(rows);
    EditRows->setWidgetResizable(false);
    EditRows->viewport()->setAutoFillBackground(false);
    rows->setAutoFillBackground(false);
    addRowLabels(0);
}

void StudentsSelect::buildFindPanel() {
    PicFind = panel(this, "PicFind");
    Image8 = closeImage(PicFind, "Image8");
    connect(Image8, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Image8_Click", [this] { Image8_Click(); }));
    auto* title = label(PicFind, QStringLiteral("PicFindTitle"), QStringLiteral("استعلام"), 450, 45, 5700, 420,
                        Qt::AlignHCenter);
    title->setFont(ui::vbFont(Font, 13, true));

    label(PicFind, QStringLiteral("lblStart"), QStringLiteral("تاريخ البداية:"), 4650, 600, 1700, 420);
    Label5 = dateField(PicFind, "Label5", QStringLiteral("اضغط لتحديد التاريخ"), 1800, 600, 2750);
    Combo2 = selector(PicFind, "Combo2", 1800, 1080, 2750);
    label(PicFind, QStringLiteral("lblEnd"), QStringLiteral("تاريخ النهاية:"), 4650, 1620, 1700, 420);
    Label6 = dateField(PicFind, "Label6", QStringLiteral("اضغط للتحديد التاريخ"), 1800, 1620, 2750);
    Combo3 = selector(PicFind, "Combo3", 1800, 2100, 2750);
    Label7 = label(PicFind, QStringLiteral("Label7"), QStringLiteral("..."), 150, 600, 1550, 420, Qt::AlignHCenter);
    Label7->setStyleSheet(QStringLiteral("color: #ff0000;"));
    Check2 = hiddenCheck(PicFind, "Check2", QStringLiteral("Check2"));
    connect(Label5, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Label5_Click", [this] { Label5_Click(); }));
    connect(Label6, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Label6_Click", [this] { Label6_Click(); }));
    connect(Combo2, &ui::SelectorCombo::listClick, this,
            ui::guard(lcRegister(), "StudentsSelect::Combo2_Click", [this] { Combo2_Click(); }));
    connect(Combo3, &ui::SelectorCombo::listClick, this,
            ui::guard(lcRegister(), "StudentsSelect::Combo3_Click", [this] { Combo3_Click(); }));

    Check3 = new QCheckBox(QStringLiteral("إشعار لطالب محدد"), PicFind);
    Check3->setObjectName(QStringLiteral("Check3"));
    ui::place(Check3, 2550, 2700, 3800, 420);
    Command3 = button(PicFind, QStringLiteral("Command3"), QStringLiteral("احصائية بمجموع  تأخر طلاب فصل محدد"), 300,
                      3210, 6000, 480);
    Command10 = button(PicFind, QStringLiteral("Command10"), QStringLiteral("إحصائية بأيام التأخر خلال شهر"), 300,
                       3780, 6000, 480);

    Picture6 = new QFrame(PicFind);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    ui::place(Picture6, 0, 4410, 6510, 5100);
    Frame1 = group(Picture6, "Frame1", QStringLiteral("المدة"), 4380, 0, 1950, 1650);
    Period.insert(0, option(Frame1, arrayName("Period", 0), QStringLiteral("يوم"), 150, 450, 1650));
    Period.insert(2, option(Frame1, arrayName("Period", 2), QStringLiteral("شهر"), 150, 840, 1650));
    Period.insert(3, option(Frame1, arrayName("Period", 3), QStringLiteral("فترة"), 150, 1230, 1650));
    Frame2 = group(Picture6, "Frame2", QStringLiteral("النوع"), 2280, 0, 1950, 1650);
    Kind.insert(0, option(Frame2, arrayName("Kind", 0), QStringLiteral("غياب"), 150, 450, 1650));
    Kind.insert(1, option(Frame2, arrayName("Kind", 1), QStringLiteral("سلوكية"), 150, 840, 1650));
    for (int i : {0, 1})
        connect(Kind[i], &QRadioButton::toggled, this,
                ui::guard(lcRegister(), "StudentsSelect::Kind_Click", [this, i](bool on) { if (on) Kind_Click(i); }));
    Frame3 = group(Picture6, "Frame3", QStringLiteral("العذر"), 180, 0, 1950, 1650);
    Excuse.insert(0, option(Frame3, arrayName("Excuse", 0), QStringLiteral("بدون عذر"), 150, 450, 1650));
    Excuse.insert(1, option(Frame3, arrayName("Excuse", 1), QStringLiteral("بعذر"), 150, 840, 1650));
    Excuse.insert(2, option(Frame3, arrayName("Excuse", 2), QStringLiteral("الجميع"), 150, 1230, 1650));
    Command7 = button(Picture6, QStringLiteral("Command7"), QStringLiteral("عرض"), 1800, 1950, 3240, 495);
    Command8 = button(Picture6, QStringLiteral("Command8"), QStringLiteral("+"), 0, 0, 450, 300, false);
    Command18 = button(Picture6, QStringLiteral("Command18"), QStringLiteral("مسح جميع البيانات"), 1800, 3300, 3240, 495);
    Command18->setStyleSheet(QStringLiteral("background: %1;").arg(css(0x00C0C0FF)));
    connect(Command18, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command18_Click", [this] { Command18_Click(); }));
    connect(Command7, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command7_Click", [this] { Command7_Click(); }));
    connect(Command8, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command8_Click", [this] { Command8_Click(); }));
    connect(Check3, &QCheckBox::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Check3_Click", [this] { Check3_Click(); }));
    connect(Command3, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command3_Click", [this] { Command3_Click(); }));
    connect(Command10, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command10_Click", [this] { Command10_Click(); }));
}

void StudentsSelect::buildConfigPanel() {
    PicConfig = panel(this, "PicConfig");
    ImClass = closeImage(PicConfig, "ImClass", QStringLiteral("✓"));
    ImClass->setToolTip(QStringLiteral("حفظ وإغلاق"));
    connect(ImClass, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::ImClass_Click", [this] { ImClass_Click(); }));
    QLabel* code = label(PicConfig, arrayName("Label1", 1), QStringLiteral("الرمز"), 960, 585, 675, 360, Qt::AlignHCenter);
    QLabel* desc = label(PicConfig, arrayName("Label1", 5), QStringLiteral("التصنيف"), 1740, 585, 3420, 360, Qt::AlignHCenter);
    for (QLabel* x : {code, desc}) x->setStyleSheet(QStringLiteral("background: %1;").arg(css(CaptionBack)));
    Label1.insert(1, code);
    Label1.insert(5, desc);
    Text4 = textBox(PicConfig, "Text4", 945, 975, 705, 495);
    ClAdd = textBox(PicConfig, "ClAdd", 1740, 975, 3420, 495);
    ItemsAdd = button(PicConfig, QStringLiteral("ItemsAdd"), QStringLiteral("+"), 315, 960, 495, 495);
    ItemsAdd->setToolTip(QStringLiteral("إضافة"));
    connect(ItemsAdd, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::ItemsAdd_Click", [this] { ItemsAdd_Click(); }));
    QLabel* listCaption = label(PicConfig, arrayName("Label1", 6), QStringLiteral("التصنيفات الحالية"), 5310, 1635,
                                1035, 945, Qt::AlignHCenter);
    listCaption->setWordWrap(true);
    Label1.insert(6, listCaption);
    Clasfi = listBox(PicConfig, "Clasfi", 285, 1530, 4890, 1470);
    connect(Clasfi, &QListWidget::itemDoubleClicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Clasfi_DblClick", [this] { Clasfi_DblClick(); }));
    RemoveIt = clickLabel(PicConfig, QStringLiteral("RemoveIt"), QStringLiteral("✕"), 4860, 3105, 345, 285);
    RemoveIt->setToolTip(QStringLiteral("حذف"));
    RemoveIt->setStyleSheet(QStringLiteral("color: #b03030; font-weight: bold;"));
    connect(RemoveIt, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::RemoveIt_Click", [this] { RemoveIt_Click(); }));
    ItemsLoad = button(PicConfig, QStringLiteral("ItemsLoad"), QStringLiteral("ItemsLoad"), 4110, 4215, 990, 360, false);
    connect(ItemsLoad, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::ItemsLoad_Click", [this] { ItemsLoad_Click(); }));
}

void StudentsSelect::buildClearPanel() {
    Picture1 = panel(this, "Picture1");
    Image1 = closeImage(Picture1, "Image1");
    ui::place(Image1, 90, 45, 390, 375);
    connect(Image1, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Image1_Click", [this] { Image1_Click(); }));
    auto* title = label(Picture1, QStringLiteral("Picture1Title"), QStringLiteral("مسح البيانات"), 600, 1200, 5600,
                        450, Qt::AlignHCenter);
    title->setFont(ui::vbFont(Font, 13, true));
    Command13 = button(Picture1, QStringLiteral("Command13"), QStringLiteral("مسح بيانات الغياب"), 2085, 2025, 2595, 510);
    Command12 = button(Picture1, QStringLiteral("Command12"), QStringLiteral("مسح بيانات السلوكيات"), 2085, 2625, 2595, 510);
    connect(Command13, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command13_Click", [this] { Command13_Click(); }));
    connect(Command12, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command12_Click", [this] { Command12_Click(); }));
}

void StudentsSelect::buildDatesPanel() {
    Picture7 = panel(this, "Picture7");
    Picture7->setFrameShape(QFrame::Box);
    // It ends above the find panel's frames, whose captions stay in sight.
    ui::place(Picture7, 0, 0, 6810, 4830);
    Image3 = closeImage(Picture7, "Image3", QStringLiteral("✓"));
    Image3->setToolTip(QStringLiteral("حفظ وإغلاق"));
    Image5 = clickLabel(Picture7, QStringLiteral("Image5"), QStringLiteral("حذف"), 480, 30, 700, 375);
    Image5->setStyleSheet(QStringLiteral("color: #b03030; border: 1px solid #b03030;"));
    connect(Image3, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Image3_Click", [this] { Image3_Click(); }));
    connect(Image5, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Image5_Click", [this] { Image5_Click(); }));
    auto* title = label(Picture7, QStringLiteral("Picture7Title"), QStringLiteral("التواريخ المحفوظة"), 1350, 30,
                        4200, 420, Qt::AlignHCenter);
    title->setFont(ui::vbFont(Font, 13, true));
    QLabel* c1 = label(Picture7, QStringLiteral("lblTitle"), QStringLiteral("الوصف"), 3450, 600, 3000, 360, Qt::AlignHCenter);
    QLabel* c2 = label(Picture7, QStringLiteral("lblDate"), QStringLiteral("التاريخ"), 900, 600, 2450, 360, Qt::AlignHCenter);
    for (QLabel* x : {c1, c2}) x->setStyleSheet(QStringLiteral("background: %1;").arg(css(CaptionBack)));
    Text8 = textBox(Picture7, "Text8", 3450, 1005, 3000, 450);
    Label13 = dateField(Picture7, "Label13", QStringLiteral("اضغط لتحديد التاريخ"), 900, 1020, 2450);
    connect(Label13, &ui::HoverLabel::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Label13_Click", [this] { Label13_Click(); }));
    Command14 = button(Picture7, QStringLiteral("Command14"), QStringLiteral("+"), 300, 1005, 510, 450);
    Command14->setToolTip(QStringLiteral("إضافة"));
    connect(Command14, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command14_Click", [this] { Command14_Click(); }));
    List2 = listBox(Picture7, "List2", 300, 1620, 6150, 2700);
    label(Picture7, QStringLiteral("lblList2"), QStringLiteral("التصنيفات الحالية"), 300, 4380, 6150, 360,
          Qt::AlignHCenter);
    Command4 = button(Picture7, QStringLiteral("Command4"), QStringLiteral("ItemsLoad"), 0, 0, 600, 300, false);
    connect(Command4, &QPushButton::clicked, this,
            ui::guard(lcRegister(), "StudentsSelect::Command4_Click", [this] { Command4_Click(); }));
}

} // namespace velmora::reg
