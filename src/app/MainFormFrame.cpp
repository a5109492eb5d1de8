// The main window's frame: every control at its place, with its caption,
// colour and font. The behaviour of the frame (hover colours, panels, tabs,
// dragging) is in MainFormPanels.cpp.
#include "app/MainForm.h"

#include "app/MainFormImages.h"
#include "platform/log/Log.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/ProgramName.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>

namespace velmora {

namespace {

using ui::HoverLabel;
using ui::place;

// The committee panel's two line edits and Check1 spell the same family name out instead of using
// this constant, so a change of font has to be made there as well.
const QString MenuFont = QStringLiteral("Al Murn Cool");

// Takes a colour number for ui::vbColor, not a Qt colour value. The palette is copied from the
// widget and handed back, so its other roles stay as they were. A child label or frame leaves its
// background unpainted by default; without setAutoFillBackground the parent would show through and
// the colour would have no effect.
void setBack(QWidget* w, quint32 vb) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ui::vbColor(vb));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Unlike setBack this takes a finished QColor, so callers holding a stored colour number convert
// it with ui::vbColor first. Labels draw with the WindowText role, while Text is set along with it
// for widgets that draw their content with that role.
void setFore(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

// Position and size are in twips, the units of the window's own 15390 x 10520. The new frame is
// owned by its parent. A panel made with visible = false stays hidden when the window is shown,
// because an explicit hide outlasts the parent's show; it needs its own show().
QFrame* makePanel(QWidget* parent, const QString& name, quint32 back, double l, double t, double w, double h,
                  bool visible) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    setBack(f, back);
    place(f, l, t, w, h);
    f->setVisible(visible);
    return f;
}

// Plain text is forced because a QLabel otherwise guesses the format, and a caption that looks
// like markup would be rendered as such. The label comes out visible; callers that want it hidden
// call setVisible(false) afterwards.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, double l, double t, double w,
                  double h, const QFont& font, Qt::Alignment align = Qt::AlignCenter) {
    auto* lab = new QLabel(caption, parent);
    lab->setObjectName(name);
    lab->setTextFormat(Qt::PlainText);
    lab->setFont(font);
    lab->setAlignment(align);
    place(lab, l, t, w, h);
    return lab;
}

// Builds one member of a control array: array "PrNames" with index 3 gets the object name
// "PrNames(3)" and the property index = 3. The caller still has to put the result in the array's
// map and connect clicked and pointerMoved; without that the row shows but does nothing.
HoverLabel* makeItem(QWidget* parent, const QString& array, int index, const QString& caption, double l, double t,
                     double w, double h, const QFont& font, bool visible, quint32 back) {
    auto* item = new HoverLabel(caption, parent);
    item->setObjectName(QStringLiteral("%1(%2)").arg(array).arg(index));
    item->setProperty("index", index);
    item->setFont(font);
    item->setAlignment(Qt::AlignCenter);
    setBack(item, back);
    setFore(item, Qt::black);
    place(item, l, t, w, h);
    item->setVisible(visible);
    item->setCursor(Qt::PointingHandCursor);
    return item;
}

// A command without a face: click() on a hidden button still emits clicked, which is how
// Image5_Click runs Command6 and Command9. A disabled button ignores click(), so disabling one
// also cuts off the bars that press it. Since these start hidden, several may share one position.
QPushButton* makeHiddenButton(QWidget* parent, const QString& name, const QString& caption, double l, double t) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    place(b, l, t, 1200, 375);
    b->setVisible(false);
    return b;
}

// A picture at (l, t) twips, of its own size, with the captions drawn into it.
QLabel* makeImage(QWidget* parent, const QString& name, const QPixmap& pm, double l, double t,
                  const QList<ui::PaintedText>& captions = {}) {
    auto* lab = new QLabel(parent);
    lab->setObjectName(name);
    ui::setCaptionedPixmap(lab, pm, captions);
    // The position is converted from twips, but a pixmap's width and height are pixels already;
    // passing them through ui::tw would scale them a second time.
    lab->setGeometry(ui::tw(l), ui::tw(t), pm.width(), pm.height());
    return lab;
}

// Same placing as makeImage, but on a HoverLabel, so the picture can be connected through clicked.
// The label is exactly as large as the pixmap, which makes the picture's size the click area too.
HoverLabel* makeClickImage(QWidget* parent, const QString& name, const QPixmap& pm, double l, double t,
                           const QList<ui::PaintedText>& captions = {}) {
    auto* lab = new HoverLabel(parent);
    lab->setObjectName(name);
    ui::setCaptionedPixmap(lab, pm, captions);
    lab->setGeometry(ui::tw(l), ui::tw(t), pm.width(), pm.height());
    lab->setCursor(Qt::PointingHandCursor);
    return lab;
}

} // namespace

// Builds the whole window by absolute placing, without layouts, so a control that changes size
// moves none of its neighbours. Positions count from the left edge even though the window reads
// right to left: the direction is inherited by the children and flips text alignment, but not
// geometry. Labels that need a true left or right therefore add Qt::AlignAbsolute.
void MainForm::buildFrame() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(ui::ProgramName);
    // Without a system frame there is no title bar and no system buttons; Image10 and Image11 in
    // the top bar take the place of minimise and close. Changing window flags hides a window that
    // is already shown, so this belongs before the first show.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setLayoutDirection(Qt::RightToLeft);
    setBack(this, 0x0073582C);
    // Without tracking, Qt reports pointer moves only while a mouse button is held down.
    setMouseTracking(true);
    // The same 15390 and 10520 are written out again in buildStatusBar, for the bar's place and
    // width, and in buildOtherPanels, for the controls parked past the right edge. A new window
    // size has to be carried over to both.
    resize(ui::tw(15390), ui::tw(10520));

    // The home picture and the version over it.
    QList<ui::PaintedText> captions;
    // The call fills captions through the pointer, so it must be finished before the list is
    // passed on to makeImage. The committee bars, the panel title and the credits picture below
    // follow the same two steps.
    const QPixmap home = images::homePicture(QSize(ui::tw(3315), ui::tw(5820)), &captions);
    Image3 = makeImage(this, QStringLiteral("Image3"), home, 11970, 2655, captions);
    // The version over the picture, sized to its text.
    Ver = makeLabel(this, QStringLiteral("Ver"), QString(), 13410, 5175, 600, 330, ui::vbFont(MenuFont, 11, true),
                    Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    setFore(Ver, Qt::white);

    // The order matters twice. buildListsPanel creates PicPrint and the StuNames pages, which
    // buildSheetCommands and buildOtherPanels use as parents. The raise() calls at the end of the
    // later builders also set the stacking: the panels first, the menus over them in buildMenus,
    // and the status bar on top in buildStatusBar.
    buildTopBar();
    buildListsPanel();
    buildSheetCommands();
    buildSheetButtons();
    buildNoticeCommand();
    buildOtherPanels();
    buildMenus();
    buildStatusBar();

    // The tray menu: stored with the window, popped up by nothing.
    auto* tray = new QMenu(this);
    tray->setObjectName(QStringLiteral("mnuTray"));
    connect(tray->addAction(QStringLiteral("فتح")), &QAction::triggered, this,
            ui::guard(lcApp(), "MainForm::showNormal", [this] { showNormal(); }));
    connect(tray->addAction(QStringLiteral("إخفاء")), &QAction::triggered, this,
            ui::guard(lcApp(), "MainForm::hide", [this] { hide(); }));
    tray->addSeparator();
    tray->addAction(QStringLiteral("إغلاق"));
}

// Each row of the table becomes one BarTop label. The index is the key in the map and the argument
// of the click and move handlers, and does not follow the order on screen: from left to right the
// tabs are 0, 2, 3 and 1, at 1500, 3195, 6090 and 12465.
void MainForm::buildTopBar() {
    struct Tab {
        int index;
        QString caption;
        double left, width;
        bool visible;
    };
    const QList<Tab> tabs = {
        {0, QStringLiteral("بيانات المدرسة"), 1500, 1515, true},
        {1, QStringLiteral("الرئيسة"), 12465, 2655, true},
        {2, QStringLiteral("الكشوفات"), 3195, 2415, true},
        {3, QStringLiteral("إداري"), 6090, 2415, false},
    };
    const QFont font = ui::vbFont(MenuFont, 12, true);
    for (const Tab& t : tabs) {
        HoverLabel* item = makeItem(this, QStringLiteral("BarTop"), t.index, t.caption, t.left, 150, t.width, 405, font,
                                    t.visible, 0x00C0C0C0);
        BarTop.insert(t.index, item);
        // The index is copied into the lambda because t refers to a row of a local list that is
        // gone once this method returns. ui::guard wraps the handler under its name, as for the
        // other connections here; Qt does not support an exception leaving a slot.
        connect(item, &HoverLabel::clicked, this,
                ui::guard(lcApp(), "MainForm::BarTop_Click", [this, i = t.index] { BarTop_Click(i); }));
        connect(item, &HoverLabel::pointerMoved, this,
                ui::guard(lcApp(), "MainForm::BarTop_MouseMove", [this, i = t.index] { BarTop_MouseMove(i); }));
    }
    Image11 = makeClickImage(this, QStringLiteral("Image11"), images::closeMark(24), 180, 165);
    Image11->setToolTip(QStringLiteral("إغلاق"));
    connect(Image11, &HoverLabel::clicked, this,
            ui::guard(lcApp(), "MainForm::Image11_Click", [this] { Image11_Click(); }));
    Image10 = makeClickImage(this, QStringLiteral("Image10"), images::minimiseMark(24), 585, 180);
    Image10->setToolTip(QStringLiteral("تصغير"));
    connect(Image10, &HoverLabel::clicked, this,
            ui::guard(lcApp(), "MainForm::Image10_Click", [this] { Image10_Click(); }));
}

// Creates the three menu panels first and then fills them. Panels 1 and 3 put their rows into the
// one MainSelect map, so an index must be unique across both tables: together they use 0 to 14
// once each. A repeated index would replace the earlier pointer in the map while its label stayed
// on screen, still answering clicks.
void MainForm::buildMenus() {
    struct Item {
        int index;
        QString caption;
        double top;
        bool visible;
    };
    const QFont font = ui::vbFont(MenuFont, 12);
    const QFont headingFont = ui::vbFont(MenuFont, 12, true);

    // The top tabs reach from 150 to 555 and panels 1 and 3 start at 540, so the pointer passes
    // from tab to menu without crossing a gap. Moving either one down or up can open such a gap.
    PicMenu.insert(1, makePanel(this, QStringLiteral("PicMenu(1)"), 0x00C8D0D4, 12330, 540, 3075, 4485, false));
    PicMenu.insert(2, makePanel(this, QStringLiteral("PicMenu(2)"), 0x00C8D0D4, 20160, 240, 3075, 3765, false));
    PicMenu.insert(3, makePanel(this, QStringLiteral("PicMenu(3)"), 0x00C8D0D4, 5730, 540, 3075, 5145, false));
    for (auto it = PicMenu.begin(); it != PicMenu.end(); ++it) {
        QFrame* panel = it.value();
        panel->setMouseTracking(true);
        panel->setFrameShape(QFrame::Box);
        panel->setProperty("index", it.key());
        // The main window sees the panel's events before the panel does, and the index property
        // set above tells the panels apart. The filter covers the panel itself, not the labels
        // inside it; those report through their own pointerMoved signal.
        panel->installEventFilter(this);
    }

    // Capturing by reference is fine here because the lambda is called within this method alone.
    // The handlers it connects live on, so they copy the index instead. A row runs from -30 to
    // 3090 in a panel 3075 wide, so it covers the full width with no strip of the panel beside it.
    auto addMainSelect = [&](QWidget* panel, const Item& it) {
        HoverLabel* item =
            makeItem(panel, QStringLiteral("MainSelect"), it.index, it.caption, -30, it.top, 3120, 405, font,
                     it.visible, 0x00DEDEDE);
        MainSelect.insert(it.index, item);
        connect(item, &HoverLabel::clicked, this,
                ui::guard(lcApp(), "MainForm::MainSelect_Click", [this, i = it.index] { MainSelect_Click(i); }));
        connect(item, &HoverLabel::pointerMoved, this,
                ui::guard(lcApp(), "MainForm::hoverArray",
                          [this, i = it.index] { hoverArray(QStringLiteral("MainSelect"), i); }));
    };

    // The main menu.
    const QList<Item> mainItems = {
        {7, QStringLiteral("جلب بيانات طلاب المقررات"), 90, true},
        {13, QStringLiteral("جلب بيانات طلاب المسارات"), 495, true},
        {8, QStringLiteral("تحرير بيانات الطلاب قيد التطوير"), 900, true},
        {1, QStringLiteral("كشف بتوزيع الدرجات"), 1305, true},
        {2, QStringLiteral("إعادة ضبط الأرقام"), 1710, true},
        {14, QStringLiteral("مسح جميع الأسماء"), 2115, true},
        {0, QStringLiteral("صفحة البرنامج"), 2640, true},
        {6, QStringLiteral("طريقة الاستخدام"), 3120, true},
        {9, QStringLiteral("حذف جميع فصول المدرسة"), 5130, false}, // below the panel's bottom edge
    };
    for (const Item& it : mainItems) addMainSelect(PicMenu[1], it);

    // The administrative menu.
    QFrame* admin = PicMenu[3];
    MenuHeadings.insert(30, makeLabel(admin, QStringLiteral("lblAbsenceHeading"), QStringLiteral("الغياب والتأخر"), 0,
                                      0, 3075, 405, headingFont));
    // The separator picture and the heading below take the same rectangle, 0, 1320, 3075 x 405.
    // The heading must be created second: later siblings are stacked above earlier ones, and its
    // unfilled background lets the picture show behind the white text.
    Image9 = makeImage(admin, QStringLiteral("Image9(2)"), images::menuSeparator(QSize(ui::tw(3075), ui::tw(405))), 0,
                       1320);
    QLabel* control = makeLabel(admin, QStringLiteral("lblبياناتالبرنامج(3)"), QStringLiteral("الكنترول"), 0, 1320,
                                3075, 405, headingFont);
    setFore(control, Qt::white);
    MenuHeadings.insert(3, control);
    // The tops leave room for the heading: rows 3 and 4 at 510 and 915 end at 1320, where it
    // starts, and the next group begins at 1800. Row 5 is the one built visible; the others exist
    // in MainSelect but stay hidden until they are shown by index.
    const QList<Item> adminItems = {
        {3, QStringLiteral("الغياب والسلوكيات"), 510, false},
        {4, QStringLiteral("إدارة الموظفين"), 915, false},
        {5, QStringLiteral("قوائم الكنترول"), 1800, true},
        {10, QStringLiteral("توزيع الصفوف على اللجان"), 2220, false},
        {11, QStringLiteral("  كل صف لجنة مستقلة"), 2625, false},
        {12, QStringLiteral("بنود الدليل الإجرائي"), 3075, false},
    };
    for (const Item& it : adminItems) addMainSelect(admin, it);

    // The print menu (its panel lies beyond the window's right edge).
    QFrame* print = PicMenu[2];
    MenuHeadings.insert(20, makeLabel(print, QStringLiteral("lblPrintHeading"), QStringLiteral("طباعة الكشوف"), 0, 0,
                                      3075, 405, headingFont));
    const QList<Item> printItems = {
        {0, QStringLiteral("كشوف"), 510, true},
        {1, QStringLiteral("رصد وإشعار"), 945, false},
        {4, QStringLiteral("مدارس تحفيظ القرآن الكريم"), 1395, false},
        {2, QStringLiteral("غياب وتأخر الطلاب"), 2040, false},
        {3, QStringLiteral("غياب وتأخر الموظفين"), 2445, false},
    };
    for (const Item& it : printItems) {
        HoverLabel* item =
            makeItem(print, QStringLiteral("Label1"), it.index, it.caption, -30, it.top, 3120, 405, font, it.visible,
                     0x00DEDEDE);
        // These rows have a map of their own, so their indexes 0 to 4 may repeat those of
        // MainSelect. That is why hoverArray is given the array's name together with the index.
        Label1.insert(it.index, item);
        connect(item, &HoverLabel::clicked, this,
                ui::guard(lcApp(), "MainForm::Label1_Click", [this, i = it.index] { Label1_Click(i); }));
        connect(item, &HoverLabel::pointerMoved, this,
                ui::guard(lcApp(), "MainForm::hoverArray",
                          [this, i = it.index] { hoverArray(QStringLiteral("Label1"), i); }));
    }
    // raise() reorders a panel among the window's direct children, so the menus open above
    // PicPrint and the other panels that were raised before them.
    for (QFrame* panel : PicMenu) panel->raise();
}

// Builds the lists panel: tabs, class selectors, options and five empty pages, which
// buildSheetCommands fills later. Tab and page numbers belong together, with Label2 and StuNames
// both keyed 0 to 4.
void MainForm::buildListsPanel() {
    PicPrint = makePanel(this, QStringLiteral("PicPrint"), 0x0073582C, 225, 690, 8070, 9400, false);
    // A mouse event the panel does not handle would otherwise travel up to the main window and be
    // taken there as a press or move on the window itself.
    PicPrint->setAttribute(Qt::WA_NoMousePropagation);

    struct Tab {
        int index;
        QString caption;
        double left;
        bool visible;
    };
    // The tabs run from right to left, index 0 at 6900 and index 4 at 285. Each is 1605 wide with
    // about 1650 from one left edge to the next, so a wider tab would overlap its neighbour.
    const QList<Tab> tabs = {
        {0, QStringLiteral("عام"), 6900, true},
        {1, QStringLiteral("يومي"), 5250, true},
        {2, QStringLiteral("فترة - متعدد"), 3585, false},
        {3, QStringLiteral("درجات الفترة"), 1935, true},
        {4, QStringLiteral("تحفيظ القرآن"), 285, true},
    };
    const QFont tabFont = ui::vbFont(MenuFont, 12, true);
    for (const Tab& t : tabs) {
        HoverLabel* item =
            makeItem(PicPrint, QStringLiteral("Label2"), t.index, t.caption, t.left, 645, 1605, 405, tabFont,
                     t.visible, 0x00DEDEDE);
        Label2.insert(t.index, item);
        connect(item, &HoverLabel::clicked, this,
                ui::guard(lcApp(), "MainForm::Label2_Click", [this, i = t.index] { Label2_Click(i); }));
        connect(item, &HoverLabel::pointerMoved, this,
                ui::guard(lcApp(), "MainForm::hoverArray",
                          [this, i = t.index] { hoverArray(QStringLiteral("Label2"), i); }));
    }
    // The tab marker: a bar under the chosen tab.
    Shape1 = new QFrame(PicPrint);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The marker starts under tab 0: the same left and width, 6900 and 1605, and its top at 645 +
    // 405 = 1050, the tabs' lower edge. A change to the tab geometry has to be repeated here.
    place(Shape1, 6900, 1050, 1605, 60);
    // One arg() call is enough for both places, since it replaces every occurrence of %1. The
    // selector names the object, so the rule stops working if the object name changes.
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 1px solid %1; background: %1; }")
                              .arg(ui::vbColor(0x00A8D89B).name()));

    const QFont comboFont = ui::vbFont(MenuFont, 10);
    Sho3bah_1 = new ui::SelectorCombo(PicPrint);
    Sho3bah_1->setObjectName(QStringLiteral("Sho3bah_1"));
    Sho3bah_1->setFont(comboFont);
    // As wide as the panel allows: section names are long.
    place(Sho3bah_1, 5625, 1395, 2400, 420);
    Sho3bah_2 = new ui::SelectorCombo(PicPrint);
    Sho3bah_2->setObjectName(QStringLiteral("Sho3bah_2"));
    Sho3bah_2->setFont(comboFont);
    place(Sho3bah_2, 2745, 1380, 2700, 420);
    for (ui::SelectorCombo* c : {Sho3bah_1, Sho3bah_2}) {
        // Long section texts show whole in the open list.
        c->view()->setMinimumWidth(ui::tw(5200));
        // Keeps the box's size hint from growing with its longest entry, now that long texts are
        // handled by the wider list and the tip.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // A text too long for the box reads whole in its tip.
        connect(c, &QComboBox::currentTextChanged, c,
                ui::guard(lcApp(), "MainForm: a selector's tip", [c](const QString& text) { c->setToolTip(text); }));
    }
    connect(Sho3bah_1, &ui::SelectorCombo::listClick, this,
            ui::guard(lcApp(), "MainForm::Sho3bah_1_Click", [this] { Sho3bah_1_Click(); }));

    const QFont checkFont = ui::vbFont(MenuFont, 11);
    Final_Exam = new QCheckBox(QStringLiteral("معدل الفترات نهاية الفصل"), PicPrint);
    Final_Exam->setObjectName(QStringLiteral("Final_Exam"));
    Final_Exam->setFont(checkFont);
    setFore(Final_Exam, Qt::white);
    place(Final_Exam, 60, 1395, 2640, 390);
    Final_Exam->setVisible(false);
    h_print = new QCheckBox(QStringLiteral("طباعة عرضية"), PicPrint);
    h_print->setObjectName(QStringLiteral("h_print"));
    h_print->setFont(checkFont);
    setFore(h_print, Qt::white);
    place(h_print, 615, 1950, 1830, 390);
    h_print->setVisible(false);

    // The five pages lie on the same rectangle and start hidden, so two shown at once would cover
    // each other. Whoever shows a page has to hide the one before it.
    for (int i = 0; i <= 4; ++i) {
        QFrame* page = makePanel(PicPrint, QStringLiteral("StuNames(%1)").arg(i), 0x0073582C, 2500, 2500, 4230, 5900,
                                 false);
        page->setFrameShape(QFrame::Box);
        page->setAttribute(Qt::WA_NoMousePropagation);
        StuNames.insert(i, page);
    }

    Image4 = makeClickImage(PicPrint, QStringLiteral("Image4"), images::closeBar(QSize(ui::tw(3090), ui::tw(435))),
                            2910, 8580);
    connect(Image4, &HoverLabel::clicked, this,
            ui::guard(lcApp(), "MainForm::Image4_Click", [this] { Image4_Click(); }));
    Image4Caption = makeLabel(PicPrint, QStringLiteral("lblClosePanel"), QStringLiteral("إغلاق"), 2910, 8580, 3090, 435,
                              ui::vbFont(MenuFont, 12, true));
    // The caption lies exactly over the Image4 bar and would swallow its clicks. Being transparent
    // for the mouse, it lets them through to the bar, which carries the handler.
    Image4Caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    Header = makeHiddenButton(PicPrint, QStringLiteral("Header"), QStringLiteral("Header"), 120, 8580);
    Reports = makeHiddenButton(PicPrint, QStringLiteral("Reports"), QStringLiteral("Reports"), 120, 8580);
    ReportsMarks = makeHiddenButton(PicPrint, QStringLiteral("ReportsMarks"), QStringLiteral("ReportsMarks"), 120, 8580);
    // Pressed as buttons, their routines' errors stop here (a hidden button
    // pressed as a button has no presser to hand its failure to: the user is
    // told what failed and why); callers that handle the errors call the
    // routines directly.
    connect(Header, &QPushButton::clicked, this,
            ui::guard(lcApp(), "loading the roster (Header)", QStringLiteral("تعذر تحميل أسماء طلاب الفصل"),
                      [this] { Header_Click(); }));
    connect(Reports, &QPushButton::clicked, this,
            ui::guard(lcApp(), "preparing the list sheets (Reports)", QStringLiteral("تعذر تجهيز الكشوف"),
                      [this] { Reports_Click(); }));
    connect(ReportsMarks, &QPushButton::clicked, this,
            ui::guard(lcApp(), "preparing the marks sheets (ReportsMarks)", QStringLiteral("تعذر تجهيز كشوف الدرجات"),
                      [this] { ReportsMarks_Click(); }));
}

// Fills the StuNames pages from three tables, each with its own map, index range and click
// handler. PrNames goes on pages 0, 1 and 3, ToSave on 2 and 3, and TF on 4. Hidden rows are
// created like the others, so showing one later needs nothing but its index.
void MainForm::buildSheetCommands() {
    struct Item {
        int index;
        QString caption;
        int page;
        double left, top, width;
        bool visible;
    };
    const QFont font = ui::vbFont(MenuFont, 12);
    // One builder serves the three arrays: the map comes by reference and is filled, and the
    // handler comes as a pointer to a member function. The connected lambdas outlive this call, so
    // they copy the pointer, the array name and the index rather than refer to the parameters.
    auto addItems = [&](const QString& array, QMap<int, HoverLabel*>& map, const QList<Item>& items,
                        void (MainForm::*click)(int), const char* clickName) {
        for (const Item& it : items) {
            // The page must already exist. On a missing key, operator[] of the map adds a null
            // entry, and the label would be created without a parent, as a loose window of its
            // own.
            HoverLabel* item = makeItem(StuNames[it.page], array, it.index, it.caption, it.left, it.top, it.width, 405,
                                        font, it.visible, 0x00DEDEDE);
            map.insert(it.index, item);
            connect(item, &HoverLabel::clicked, this,
                    ui::guard(lcApp(), clickName, [this, click, i = it.index] { (this->*click)(i); }));
            connect(item, &HoverLabel::pointerMoved, this,
                    ui::guard(lcApp(), "MainForm::hoverArray", [this, array, i = it.index] { hoverArray(array, i); }));
        }
    };

    // Sheet commands of the lists panel.
    const QList<Item> prNames = {
        {0, QStringLiteral("عرض"), 3, 225, 700, 3780, true},
        {1, QStringLiteral("متابعة عام"), 1, 225, 700, 3780, true},
        {2, QStringLiteral("نموذج طولي"), 1, 225, 2055, 3780, true},
        {3, QStringLiteral("أربعة أسابيع"), 1, 225, 1605, 3780, true},
        {4, QStringLiteral("خمسة أسابيع"), 1, 225, 4050, 3780, false},
        {5, QStringLiteral("نموذج 30 "), 1, 225, 2505, 3780, true},
        {6, QStringLiteral("طباعة جميع مواد الشعبة"), 3, 225, 1605, 3780, true},
        {7, QStringLiteral("طباعة"), 3, 225, 1155, 3780, true},
        {8, QStringLiteral("المشاركة والواجب"), 1, 225, 4500, 3780, false},
        {9, QStringLiteral("دليل الهاتف"), 0, 225, 700, 3780, false},
        {10, QStringLiteral("متابعة الغياب الأسبوعي"), 0, 225, 1146, 3780, true},
        {11, QStringLiteral("متابعة موزع"), 1, 225, 1155, 3780, true},
        {12, QStringLiteral("لغتي وحدة مفرق"), 1, 225, 4950, 3780, false},
        {13, QStringLiteral("استلام الكتب"), 0, 225, 1592, 3780, true},
        {14, QStringLiteral("كشف عام"), 0, 225, 2040, 3780, true},
        {15, QStringLiteral("الغياب"), 0, 225, 2535, 3780, false},
        {16, QStringLiteral("الوكيل الفني  [تجريبي]"), 0, 225, 3705, 3780, true},
        {17, QStringLiteral(" إلى الوورد [ عامودي]"), 0, 225, 4185, 3780, true},
        {18, QStringLiteral(" إلى الوورد [ أفقي ]"), 0, 225, 4680, 3780, true},
        {19, QStringLiteral("طباعة جميع شعب المدرسة"), 3, 225, 2055, 3780, true},
        {20, QStringLiteral("الملصقات"), 0, 225, 5355, 3780, true},
    };
    // The top value sets the place on the page, not the index or the row's order in the table.
    // Page 3 reads 0, 7, 6, 19 from above, at 700, 1155, 1605 and 2055. Reordering the table moves
    // nothing on screen, while changing an index changes which command PrNames_Click receives.
    addItems(QStringLiteral("PrNames"), PrNames, prNames, &MainForm::PrNames_Click, "MainForm::PrNames_Click");
    // The heading takes 3150 to 3555, between the row at 2535 and the export rows that begin at
    // 3705. A new command on page 0 has to keep clear of that band.
    ExportHeading = makeLabel(StuNames[0], QStringLiteral("lblExportHeading"), QStringLiteral("تصدير الأسماء "), 225,
                              3150, 3780, 405, ui::vbFont(MenuFont, 12, true));
    setFore(ExportHeading, ui::vbColor(0x00A8D89B));

    // The marks menu (all stored hidden).
    const QList<Item> toSave = {
        {0, QStringLiteral(" متعدد المواد فترة "), 2, -15, 1139, 3795, false},
        {1, QStringLiteral(" متعدد المواد فترتين "), 2, -15, 700, 3800, false},
        {2, QStringLiteral("حاسب"), 3, -360, 3150, 3795, false},
        {3, QStringLiteral("لغتي ثلاث فترات"), 3, -360, 3600, 3795, false},
        {4, QStringLiteral("لغتي إشعار الدرجات"), 2, 585, 3840, 2655, false},
        {5, QStringLiteral("لغتي - إشعار الغياب"), 2, 585, 4290, 2655, false},
        {6, QStringLiteral("لغتي - وقت الاختبار"), 2, 615, 4845, 2655, false},
        {7, QStringLiteral("التربية [ الفنية - البدنية ]  - فترتين"), 3, -360, 2700, 3795, false},
        {8, QStringLiteral("-"), 3, -360, 4050, 3795, false},
        {9, QStringLiteral("نهائي"), 2, -15, 2017, 3795, false},
        {10, QStringLiteral("رصد درجات [فصلي]"), 2, -15, 1578, 3795, false},
        {11, QStringLiteral("حاسب [ فصلي ]"), 3, -360, 4500, 3795, false},
        {12, QStringLiteral("بدنية [ فصلي ]"), 3, -360, 4950, 3795, false},
    };
    // Page 3 is shared with PrNames: its last row there ends at 2055 + 405 = 2460 and the first
    // ToSave row starts at 2700, so the two groups can be visible together.
    addItems(QStringLiteral("ToSave"), ToSave, toSave, &MainForm::ToSave_Click, "MainForm::ToSave_Click");

    // The Quran-memorisation commands.
    const QList<Item> tf = {
        {0, QStringLiteral("القرآن الكريم - فترة"), 4, 225, 700, 3765, true},
        {1, QStringLiteral("خلاصة التلاوة"), 4, 225, 2977, 3765, false},
        {2, QStringLiteral("متابعة التلاوة"), 4, 225, 2523, 3765, false},
        {3, QStringLiteral("خلاصة الحفظ ثانوي"), 4, 225, 2069, 3765, false},
        {4, QStringLiteral("قراءات"), 4, 225, 1161, 3765, false},
        {5, QStringLiteral("خلاصة الحفظ متوسط"), 4, 225, 1615, 3765, false},
        {6, QStringLiteral("التقويم اليومي للحفظ"), 4, 225, 3431, 3765, true},
        {7, QStringLiteral("خلاصة التقويم الفتري تجويد وترتيل"), 4, 225, 3885, 3765, true},
        {8, QStringLiteral("قراءات"), 4, 225, 4335, 3765, false},
    };
    // Rows 4 and 8 carry the same caption, so a command here can be told apart by its index alone.
    addItems(QStringLiteral("TF"), TF, tf, &MainForm::TF_Click, "MainForm::TF_Click");
    QLabel* tfHeading = makeLabel(StuNames[4], QStringLiteral("lblQuranHeading"), QStringLiteral("تحفيظ القرآن"), 225,
                                  195, 3765, 405, ui::vbFont(MenuFont, 12, true));
    // No member keeps this heading. The page owns it, and code that wants to show it has to find
    // it by its object name.
    tfHeading->setVisible(false);
}

// Places the bar along the lower edge, its top at 10520 - 360 = 10160. The text labels are created
// empty, and the hidden LoadFile and EndIt buttons sit here merely as commands to be pressed from
// code.
void MainForm::buildStatusBar() {
    Picture1 = makePanel(this, QStringLiteral("Picture1"), 0x00DEDEDE, 0, 10520 - 360, 15390, 360, true);
    Picture1->setAttribute(Qt::WA_NoMousePropagation);
    const QFont bold = ui::vbFont(MenuFont, 11, true);
    const QColor blue(0, 0, 0xC0);
    Today = makeLabel(Picture1, QStringLiteral("Today"), QString(), 12690, 0, 1400, 360, bold);
    setFore(Today, blue);
    Label4 = makeLabel(Picture1, QStringLiteral("Label4"), QString(), 14160, 0, 1140, 360, bold);
    setFore(Label4, blue);
    DayNumber = makeLabel(Picture1, QStringLiteral("DayNumber"), QString(), 9000, 0, 600, 360, bold);
    DayNumber->setVisible(false);
    L1 = makeLabel(Picture1, QStringLiteral("L1"), QString(), 9600, 0, 600, 360, bold);
    L1->setVisible(false);
    L2 = makeLabel(Picture1, QStringLiteral("L2"), QString(), 10200, 0, 600, 360, bold);
    L2->setVisible(false);
    HoverLabel* credits = makeClickImage(Picture1, QStringLiteral("Image7(1)"), images::creditsIcon(20), 90, 45);
    credits->setToolTip(QStringLiteral("شكر وتقدير"));
    // The key 1 matches the number in the object name and the argument the click handler passes
    // on; the three have to change together.
    Image7.insert(1, credits);
    connect(credits, &HoverLabel::clicked, this,
            ui::guard(lcApp(), "MainForm::Image7_Click", [this] { Image7_Click(1); }));
    LoadFile = makeHiddenButton(Picture1, QStringLiteral("LoadFile"), QStringLiteral("LoadFile"), 3000, 0);
    EndIt = makeHiddenButton(Picture1, QStringLiteral("EndIt"), QStringLiteral("EndIt"), 4300, 0);
    connect(LoadFile, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::LoadFile_Click", [this] { LoadFile_Click(); }));
    connect(EndIt, &QPushButton::clicked, this, ui::guard(lcApp(), "MainForm::EndIt_Click", [this] { EndIt_Click(); }));
    Picture1->raise();
}

// Builds the committee, marks-distribution and credits panels, hidden, and the helper controls
// parked beyond the window's right edge. PicPrint must exist already, because Check1 is placed on
// it and it takes part in the stacking at the end.
void MainForm::buildOtherPanels() {
    const QFont font = ui::vbFont(MenuFont, 12);
    const QFont bold = ui::vbFont(MenuFont, 12, true);

    // Committee panel, stored hidden: the committee name and its second
    // line, the picture bars that run its commands, and the hidden commands
    // and check box the bars use.
    CommeteePic = makePanel(this, QStringLiteral("CommeteePic"), 0x00C8D0D4, 1935, 2955, 5010, 4485, false);
    CommeteePic->setFrameShape(QFrame::Box);
    CommeteePic->setAttribute(Qt::WA_NoMousePropagation);
    const QFont committeeFont = ui::vbFont(QStringLiteral("Al Murn Cool"), 12);
    // Both lines start with the same text. Command6_Click and Command9_Click read the fields as
    // they stand, without comparing them to this starting text, so a field left unchanged is
    // printed with it.
    auto committeeLine = [&](const QString& name, double top) {
        auto* edit = new QLineEdit(QStringLiteral("اسم اللجنة"), CommeteePic);
        edit->setObjectName(name);
        edit->setFont(committeeFont);
        // AlignAbsolute keeps the text at the right edge; in a right-to-left window a plain
        // AlignRight would be mirrored to the left.
        edit->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        place(edit, 315, top, 3750, 525);
        ui::keepTextWhole(edit);
        return edit;
    };
    Text1 = committeeLine(QStringLiteral("Text1"), 225);
    Text2 = committeeLine(QStringLiteral("Text2"), 855);
    struct Bar {
        int index;
        const char* caption;
        double top, width, height;
    };
    // The rows are in screen order, while the index selects the case in Image5_Click: 0 and 1
    // print stickers, 4 opens the label editor, 3 prints the receipts and 2 hides the panel. The
    // first four follow each other by their height of 420, at 1500, 1920, 2340 and 2760.
    const Bar bars[] = {{0, "ملصقات", 1500, 3015, 420},
                        {4, "ملصقات مخصصة", 1920, 3120, 420},
                        {1, "أسماء الطلاب", 2340, 3015, 420},
                        {3, "كشف التوقيع", 2760, 3015, 420},
                        {2, "إغلاق", 3375, 3090, 495}};
    for (const Bar& bar : bars) {
        const QString caption = QString::fromUtf8(bar.caption);
        // A fresh list for each bar, so that no bar is given the captions of the one before it.
        QList<ui::PaintedText> captions;
        const QPixmap face = images::committeeBar(QSize(ui::tw(bar.width), ui::tw(bar.height)), caption, bar.index == 2,
                                                  &captions);
        HoverLabel* image =
            makeClickImage(CommeteePic, QStringLiteral("Image5(%1)").arg(bar.index), face, 795, bar.top, captions);
        connect(image, &HoverLabel::clicked, this,
                ui::guard(lcApp(), "MainForm::Image5_Click", [this, index = bar.index] { Image5_Click(index); }));
        Image5.insert(bar.index, image);
    }
    Command6 = makeHiddenButton(CommeteePic, QStringLiteral("Command6"), QStringLiteral("الملصقات"), 300, 3975);
    Command9 = makeHiddenButton(CommeteePic, QStringLiteral("Command9"), QStringLiteral("اسماء"), 1600, 3975);
    connect(Command6, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::Command6_Click", [this] { Command6_Click(); }));
    connect(Command9, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::Command9_Click", [this] { Command9_Click(); }));
    // Unseen state rather than an option for the user: Image5_Click clears it for bar 0 and sets
    // it for bar 1 before it presses Command6.
    Check2 = new QCheckBox(CommeteePic);
    Check2->setObjectName(QStringLiteral("Check2"));
    place(Check2, 2900, 3975, 300, 300);
    Check2->setVisible(false);
    // The lists panel's "show the section" box, read by the receipts; stored
    // hidden beside the scope boxes.
    Check1 = new QCheckBox(QStringLiteral("اظهر القسم"), PicPrint);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 11));
    place(Check1, 1020, 1875, 1620, 270);
    // Hiding does not affect the state: Command9_Click still reads isChecked() and passes it on to
    // the receipt caption.
    Check1->setVisible(false);

    // Marks-distribution panel: 4755 x 1500 with its title strip across the
    // top, in the middle of the home page.
    pic_subject_list = makePanel(this, QStringLiteral("pic_subject_list"), 0x00C8D0D4, 5318, 3600, 4755, 1500, false);
    // The panel's left edge of 5318 centres it: (15390 - 4755) / 2 = 5317.5, rounded up. A new
    // width needs a new left edge.
    pic_subject_list->setFrameShape(QFrame::Box);
    pic_subject_list->setAttribute(Qt::WA_NoMousePropagation);
    QList<ui::PaintedText> titleCaptions;
    // The width is converted from twips, but the height of 35 is given in pixels directly.
    const QPixmap title = images::panelTitle(QSize(ui::tw(4755), 35), QStringLiteral("كشف بتوزيع الدرجات"), &titleCaptions);
    makeImage(pic_subject_list, QStringLiteral("lblSubjectList"), title, 0, 0, titleCaptions);
    Comb_subject_list = new QComboBox(pic_subject_list);
    Comb_subject_list->setObjectName(QStringLiteral("Comb_subject_list"));
    Comb_subject_list->setEditable(false);
    Comb_subject_list->setLayoutDirection(Qt::RightToLeft);
    Comb_subject_list->setFont(font);
    place(Comb_subject_list, 2295, 675, 2085, 360);
    ui::keepTextWhole(Comb_subject_list);
    Command2 = new QPushButton(QStringLiteral("عرض الجدول"), pic_subject_list);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(bold);
    place(Command2, 450, 675, 1665, 360);
    connect(Command2, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::Command2_Click", [this] { Command2_Click(); }));
    // Created after the title strip, which starts at 0, 0 and spans the whole width. In the
    // opposite order the strip would lie over the mark and take its clicks.
    close_subject_list =
        makeClickImage(pic_subject_list, QStringLiteral("close_subject_list"), images::closeMark(25), 45, 45);
    connect(close_subject_list, &HoverLabel::clicked, this,
            ui::guard(lcApp(), "MainForm::close_subject_list_Click", [this] { close_subject_list_Click(); }));

    // Credits panel.
    ThanksPic = makePanel(this, QStringLiteral("ThanksPic"), 0x00F4F1EA, 600, 960, 6540, 9135, false);
    ThanksPic->setFrameShape(QFrame::Box);
    ThanksPic->setAttribute(Qt::WA_NoMousePropagation);
    QList<ui::PaintedText> thanksCaptions;
    const QPixmap thanks = images::creditsPicture(QSize(ui::tw(6240), ui::tw(1500)), &thanksCaptions);
    Image2 = makeImage(ThanksPic, QStringLiteral("Image2"), thanks, 150, 450, thanksCaptions);
    Thanks = makeLabel(ThanksPic, QStringLiteral("Thanks"), QString(), 300, 2100, 5940, 6700, ui::vbFont(MenuFont, 12),
                       Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignTop);
    // The label is 5940 wide and has no scrolling, so a long line has to wrap; text that needs
    // more than its height of 6700 is cut off.
    Thanks->setWordWrap(true);
    setFore(Thanks, ui::vbColor(0x00522C1F));
    Image8 = makeClickImage(ThanksPic, QStringLiteral("Image8"), images::closeMark(22), 75, 75);
    Image8->setToolTip(QStringLiteral("إغلاق"));
    connect(Image8, &HoverLabel::clicked, this,
            ui::guard(lcApp(), "MainForm::Image8_Click", [this] { Image8_Click(); }));

    // The report logo, beyond the right edge.
    MinLogo = makeImage(this, QStringLiteral("MinLogo"), images::reportLogo(), 15390 + 600, 600);

    // At 15390 + 600 = 15990 these buttons lie outside the window as well as being hidden, so even
    // a stray show() would not bring them into view.
    StudentsCount = makeHiddenButton(this, QStringLiteral("StudentsCount"), QStringLiteral("StudentsCount"),
                                     15390 + 600, 2000);
    connect(StudentsCount, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::StudentsCount_Click", [this] { StudentsCount_Click(); }));
    Command8 = makeHiddenButton(this, QStringLiteral("Command8"), QStringLiteral("Command8"), 15390 + 600, 2500);
    connect(Command8, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::Command8_Click", [this] { Command8_Click(); }));
    Command1 = makeHiddenButton(this, QStringLiteral("Command1"), QStringLiteral("InfoMain"), 15390 + 600, 3000);
    connect(Command1, &QPushButton::clicked, this,
            ui::guard(lcApp(), "MainForm::Command1_Click", [this] { Command1_Click(); }));

    // Each raise() puts its panel above those raised before. The panels overlap: CommeteePic
    // covers 1935 to 6945 across and 2955 to 7440 down, wholly within PicPrint, and would vanish
    // behind it in the reverse order. ThanksPic comes last and so lies over the other three.
    PicPrint->raise();
    CommeteePic->raise();
    pic_subject_list->raise();
    ThanksPic->raise();
}

} // namespace velmora
