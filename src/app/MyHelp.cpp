/*
 * Shows the program's help: a window with a list of topics, each tied by its index to one page of
 * right-to-left Arabic text. The captions, page texts and page heights share that index, and the
 * window builds its labels and pages from them once, with the pages hidden. Clicking a topic
 * raises its page over the list, and a full click anywhere on a page hides it again. One window
 * exists at a time: showPage creates or reuses it, and closing it restores the main window, clears
 * the shared pointer and schedules the deletion.
 */
#include "app/MyHelp.h"

#include "platform/ui/BusyToken.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

namespace velmora {

namespace {

// The leading spaces show in the window title; titleStrip trims them so that its caption is truly
// centred.
const QString kTitle = QStringLiteral("    طريقة الاستخدام");
// Sizes are in twips. The client area comes to 7450 - 90 = 7360 by 12180 - 510 = 11670, and the
// labels and pages are laid out within it.
constexpr int kWidth = 7450;
constexpr int kHeight = 12180;
// The client area inside the fixed border and the title bar.
constexpr int kClientWidth = kWidth - 90;
constexpr int kClientHeight = kHeight - 510;
constexpr int kTopicWidth = 5805;
constexpr int kTopicHeight = 360;
// Placed at left -5, a page ends at -5 + 7365 = 7360, exactly the right edge of the client area.
constexpr int kPageWidth = 7365;
constexpr quint32 kTopicNormal = 0x00DEDEDE;
constexpr quint32 kTopicHover = 0x00ECC7A7;

// The index of an entry is its topic number and also its page number. The top is in twips, and an
// entry that is not shown still has a label and a page.
struct Topic {
    QString caption;
    int top;
    bool shown;
};

// The table is built on first use. The index is not checked here, so callers must stay within 0 to
// PageCount - 1; topicCaption does the check for outside callers. The two shown topics hold the
// upper places, 495 and 1020, and the others continue at the same distance of 525.
const Topic& topic(int index) {
    static const Topic topics[MyHelp::PageCount] = {
        {QStringLiteral("طريقة تجهيز بيانات طلاب المدرسة"), 495, true},
        {QStringLiteral("طريقة تجهيز بيانات المعلمين والإداريين"), 1545, false},
        {QStringLiteral("طريقة استيراد البيانات للبرنامج"), 1020, true},
        {QStringLiteral("طريقة استيراد بيانات نظام المقررات"), 2070, false},
    };
    return topics[index];
}

// Box heights of the pages, in twips.
constexpr int kPageHeights[MyHelp::PageCount] = {10005, 9375, 9375, 5850};

// Both values go in with one arg call, so a percent sequence inside the title is not taken for a
// place marker. The texts are inserted as HTML without escaping, so a literal less-than sign or
// ampersand must already be written as an entity. The title colour #2C5873 is the same as
// 0x0073582C, used for the page border.
QString page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<div dir=\"rtl\" align=\"right\">"
               "<p align=\"center\" style=\"font-size:14pt; font-weight:bold; color:#2C5873; margin-bottom:4px;\">%1</p>%2</div>")
        .arg(title, body);
}

QString heading(const QString& text) {
    return QStringLiteral("<p style=\"font-size:12pt; font-weight:bold; color:#7A3E00; margin-top:6px; margin-bottom:2px;\">%1</p>")
        .arg(text);
}

// The list element numbers the items, so the texts carry no numbers and steps can be inserted or
// moved freely. An empty list gives an empty list element.
QString steps(const QStringList& items) {
    QString out = QStringLiteral("<ol dir=\"rtl\" style=\"margin-top:0px; margin-bottom:0px;\">");
    for (const QString& item : items)
        out += QStringLiteral("<li style=\"margin-bottom:2px;\">%1</li>").arg(item);
    return out + QStringLiteral("</ol>");
}

QString note(const QString& text) {
    return QStringLiteral("<p style=\"color:#1F4E79; margin-top:4px; margin-bottom:2px;\">%1</p>").arg(text);
}

// A new QPixmap has undefined content, so the gradient has to cover all of it before the caption
// is drawn. The caption box is 2 pixels shorter than the strip, which lifts the text by about one
// pixel.
QPixmap titleStrip(const QString& title, QSize size, QList<ui::PaintedText>* captions) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, ui::vbColor(0x00A0703C));
    g.setColorAt(1.0, ui::vbColor(0x0073582C));
    p.fillRect(QRect(QPoint(0, 0), size), g);
    ui::drawCaption(p,
                    {title.trimmed(), QRect(0, 0, size.width(), size.height() - 2),
                     Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter,
                     ui::vbFont(QStringLiteral("Al Murn Cool"), 13, true), Qt::white, p.layoutDirection()},
                    captions);
    return pm;
}

} // namespace

// ---------------------------------------------------------------------------
// Texts

QString MyHelp::topicCaption(int index) {
    return index >= 0 && index < PageCount ? topic(index).caption : QString();
}

// Builds the HTML anew on each call. The page title comes from topicCaption, so the topic label
// and its page cannot differ; an unknown index gives an empty string.
QString MyHelp::pageHtml(int index) {
    switch (index) {
    // The closing note names the import page by its caption, written out in the text. If the
    // caption of topic 2 changes, this copy and the one in page 3 must change too.
    case 0:
        return page(
            topicCaption(0),
            note(QStringLiteral("يقرأ البرنامج أسماء الطلاب من ملفات إكسل يصدّرها نظام نور. جهّز ملف نظام "
                                "المقررات أو ملف نظام المسارات أو كليهما:")) +
                heading(QStringLiteral("ملف طلاب المقررات")) +
                steps({QStringLiteral("ادخل إلى نظام نور بحساب مدير المدرسة أو بحساب له صلاحية التقارير."),
                       QStringLiteral("افتح قائمة «التقارير» واختر تقارير المقررات، ومنها «كشف رصد الدرجات»."),
                       QStringLiteral("اختر الفصل الدراسي، واترك الشعب كلها محددة ليضم الملف جميع شعب المدرسة."),
                       QStringLiteral("اضغط زر «عرض» وانتظر حتى يظهر الكشف."),
                       QStringLiteral("صدّر الكشف إلى ملف إكسل، واحفظ الملف على سطح المكتب.")}) +
                heading(QStringLiteral("ملف طلاب المسارات")) +
                steps({QStringLiteral("من قائمة «التقارير» اختر تقرير أسماء الطلاب حسب الفصول في نظام المسارات."),
                       QStringLiteral("اختر الصف والفصول المطلوبة ثم اضغط «عرض»."),
                       QStringLiteral("صدّر التقرير إلى ملف إكسل، واحفظ الملف على سطح المكتب.")}) +
                note(QStringLiteral("لا تعدّل الملف بعد تصديره: يتعرف البرنامج على ملف المقررات من عنوان "
                                    "«كشف رصد درجات_مقررات» في ورقته الأولى، ويقرأ ملف المسارات من ورقته "
                                    "Sheet3. ثم استورد الملف كما في صفحة «طريقة استيراد البيانات للبرنامج».")));
    // The topic of this page is hidden in the list, but showPage(1) still opens the page.
    case 1:
        return page(
            topicCaption(1),
            note(QStringLiteral("يصدّر نظام نور بيانات المعلمين وبيانات الإداريين والمستخدمين كلاً في ملف إكسل:")) +
                heading(QStringLiteral("المعلمون")) +
                steps({QStringLiteral("ادخل إلى نظام نور بحساب مدير المدرسة، وافتح قائمة «التقارير»."),
                       QStringLiteral("اختر تقارير شؤون المعلمين، ومنها تقرير بيانات المعلمين."),
                       QStringLiteral("اضغط «عرض» وانتظر حتى تظهر أسماء المعلمين."),
                       QStringLiteral("صدّر التقرير إلى ملف إكسل، واحفظه على سطح المكتب.")}) +
                heading(QStringLiteral("الإداريون والمستخدمون")) +
                steps({QStringLiteral("من قائمة «التقارير» اختر تقارير شؤون الموظفين."),
                       QStringLiteral("اختر تقرير بيانات الإداريين والمستخدمين."),
                       QStringLiteral("اضغط «عرض» وانتظر حتى تظهر الأسماء."),
                       QStringLiteral("صدّر التقرير إلى ملف إكسل، واحفظه على سطح المكتب.")}) +
                note(QStringLiteral("يأخذ البرنامج اسم معلم كل مادة من كشف رصد الدرجات عند استيراد ملف "
                                    "المقررات، ويطبعه في رأس كشوف تلك المادة.")));
    // Two tasks share this page: importing a file, then choosing a class and printing. The steps
    // quote menu, tab and button captions word for word, so a renamed caption must be changed here
    // as well.
    case 2:
        return page(
            topicCaption(2),
            heading(QStringLiteral("استيراد ملف نور")) +
                steps({QStringLiteral("من الشريط العلوي اختر «الرئيسة»، ثم «جلب بيانات طلاب المقررات» أو "
                                      "«جلب بيانات طلاب المسارات» بحسب نوع الملف."),
                       QStringLiteral("تفتح نافذة اختيار الملف: انتقل إلى المجلد الذي حفظت فيه ملف نور، "
                                      "ويمكنك استعمال «سطح المكتب» و«المستندات» و«التنزيلات» في أعلاها."),
                       QStringLiteral("اضغط اسم الملف في القائمة فيظهر في خانة اسم الملف، ثم اضغط زر "
                                      "«استيراد مقررات» أو «استيراد مسارات»."),
                       QStringLiteral("اضغط «ابدأ» وانتظر حتى تظهر رسالة «تم استيراد بيانات»."),
                       QStringLiteral("يحل الملف الجديد محل البيانات المستوردة قبله من النوع نفسه.")}) +
                note(QStringLiteral("ننصح بحفظ ملفات نور على سطح المكتب ليسهل الوصول إليها.")) +
                heading(QStringLiteral("اختيار الفصل وطباعة كشوفه")) +
                steps({QStringLiteral("اختر «الكشوفات» من الشريط العلوي."),
                       QStringLiteral("اختر الشعبة أو الفصل من القائمة الأولى، ثم المادة من القائمة الثانية "
                                      "(لا تظهر المواد لفصول المسارات)."),
                       QStringLiteral("اختر التبويب «عام» أو «يومي» أو «درجات الفترة» أو «تحفيظ القرآن»، ثم اضغط "
                                      "اسم الكشف فيظهر للمعاينة."),
                       QStringLiteral("اطبع الكشف من نافذة المعاينة."),
                       QStringLiteral("في تبويب «درجات الفترة» يعرض «عرض» كشف الدرجات للمعاينة (وبالعرض إذا "
                                      "أشّرت «طباعة عرضية»)، أما «طباعة» و«طباعة جميع مواد الشعبة» و«طباعة جميع "
                                      "شعب المدرسة» فتطبع مباشرة بعد سؤال التأكيد، وفي آخرها رسالة بما لم يُطبع. "
                                      "إن لم تكن هناك طابعة حُفظت الكشوف في ملف PDF واحد في مجلد المستندات."),
                       QStringLiteral("أوامر «تصدير الأسماء» لا تفتح معاينة: تحفظ ملف إكسل أو وورد على سطح "
                                      "المكتب، و«الملصقات» تفتح نافذة الملصقات.")}));
    // Like page 1, this one has a hidden topic and opens through showPage(3). It sends the reader
    // to page 2 for the import itself.
    case 3:
        return page(
            topicCaption(3),
            steps({QStringLiteral("ادخل إلى نظام نور بحساب مدير المدرسة، وافتح قائمة «التقارير»."),
                   QStringLiteral("اختر تقارير المقررات، ومنها «كشف رصد الدرجات»."),
                   QStringLiteral("اختر الفصل الدراسي والشعبة الأولى، ثم اضغط «عرض»."),
                   QStringLiteral("صدّر كشف الشعبة إلى ملف إكسل، واحفظه في مجلد واحد على سطح المكتب."),
                   QStringLiteral("كرر الخطوتين السابقتين لكل شعبة من شعب المدرسة حتى يصير لكل شعبة ملف.")}) +
                note(QStringLiteral("يستورد البرنامج ملف المقررات الذي يضم الشعب في أوراقه، كل شعبة في ورقة مع "
                                    "أسماء طلابها واسم معلمها؛ فإن صدّرت الشعب كلها معاً في ملف واحد فاستورده كما في "
                                    "صفحة «طريقة استيراد البيانات للبرنامج».")));
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------
// HelpPage

HelpPage::HelpPage(const QString& html, QWidget* parent) : QWidget(parent), html_(html) {
    // This attribute tells Qt not to clear the background, so paintEvent must cover every pixel
    // itself; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The hand cursor covers the whole page because a click anywhere closes it, not just one on
    // the drawn mark.
    setCursor(Qt::PointingHandCursor);
}

// Lets the document parse the HTML and returns the text without tags; the painted layout plays no
// part.
QString HelpPage::plainText() const {
    QTextDocument doc;
    doc.setHtml(html_);
    return doc.toPlainText();
}

void HelpPage::paintEvent(QPaintEvent*) {
    ui::guarded(lcApp(), "HelpPage::paintEvent", [&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(ui::vbColor(0x0073582C), 2));
        // The pen is 2 pixels wide and centred on its line, so moving the line in by 1 keeps the
        // whole border inside the widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));

        // The close mark at the top left corner.
        const QRectF mark(8, 8, 22, 22);
        p.setBrush(ui::vbColor(0x002020A0));
        p.setPen(Qt::white);
        p.drawRoundedRect(mark, 3, 3);
        QPen cross(Qt::white, 2.2);
        cross.setCapStyle(Qt::RoundCap);
        p.setPen(cross);
        // The mark runs from 8 to 30 both ways and the cross keeps 6 from its edges: this line
        // goes from (14, 14) to (24, 24), the next from (24, 14) to (14, 24).
        p.drawLine(mark.topLeft() + QPointF(6, 6), mark.bottomRight() - QPointF(6, 6));
        p.drawLine(mark.topRight() + QPointF(-6, 6), mark.bottomLeft() + QPointF(6, -6));

        QTextDocument doc;
        doc.setDefaultFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 11));
        QTextOption option = doc.defaultTextOption();
        option.setTextDirection(Qt::RightToLeft);
        // Without AlignAbsolute, Qt mirrors left and right in right-to-left text, and AlignRight
        // would put the lines on the left.
        option.setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
        doc.setDefaultTextOption(option);
        doc.setDocumentMargin(4);
        doc.setHtml(html_);
        const int margin = 14;
        // The text starts at 32, just below the close mark, which ends at 30. The room left also
        // keeps 8 pixels free at the bottom.
        const int top = 32;
        const double width = this->width() - 2 * margin;
        const double room = height() - top - 8;
        doc.setTextWidth(width);
        // A text longer than its page is drawn smaller rather than cut off: it
        // is laid out on a wider line and scaled down to the page.
        double scale = 1.0;
        // Each round shrinks by 6 percent and lays the text out again on a line widened to match,
        // so the drawn width stays the same: a width of 470 becomes 470 / 0.94 = 500, drawn at
        // 0.94 as 470 again. Wider lines also need fewer rows, so the height must be measured anew
        // each time. Six rounds at most bring the scale to about 0.69.
        for (int i = 0; i < 6 && doc.size().height() * scale > room; ++i) {
            scale *= 0.94;
            doc.setTextWidth(width / scale);
        }
        // Moving before scaling keeps the margins in real pixels; in the other order a scale of
        // 0.94 would turn the top of 32 into about 30.
        p.translate(margin, top);
        p.scale(scale, scale);
        doc.drawContents(&p);
    }, ui::Tell::Never);
}

// Notes only that the left button went down here; the click is decided on release.
void HelpPage::mousePressEvent(QMouseEvent* event) {
    ui::guarded(lcApp(), "HelpPage::mousePressEvent", [&] {
        if (event->button() == Qt::LeftButton) leftDown_ = true;
        event->accept();
    });
}

void HelpPage::mouseReleaseEvent(QMouseEvent* event) {
    ui::guarded(lcApp(), "HelpPage::mouseReleaseEvent", [&] {
        // A click needs press and release of the left button on this page. Letting go outside
        // cancels it, and so does a release whose press was elsewhere.
        const bool click = event->button() == Qt::LeftButton && leftDown_ && rect().contains(event->position().toPoint());
        if (event->button() == Qt::LeftButton) leftDown_ = false;
        event->accept();
        // Emitted last, when the flag is cleared and the event is finished, because the connected
        // handler hides this page.
        if (click) emit clicked();
    });
}

// ---------------------------------------------------------------------------
// MyHelp

seams::Window<MyHelp> MyHelp::s_instance("app: MyHelp");

// Creates the window on first use and runs loadStep once for it. After Form_Unload has cleared the
// pointer, the next call builds a new window.
MyHelp* MyHelp::instance() {
    if (!s_instance) {
        s_instance = new MyHelp;
        s_instance->loadStep();
    }
    return s_instance;
}

// Returns the current window without creating one, so it can be null.
MyHelp* MyHelp::existing() { return s_instance; }

// Brings the window to the front before opening the page. An index without a page leaves the topic
// list as it was.
void MyHelp::showPage(int index) {
    MyHelp* w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    w->MainSelect_Click(index);
}

MyHelp::MyHelp()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MyHelp"));
    setWindowTitle(kTitle);
    build();
}

void MyHelp::build() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::vbColor(0x00C8D0D4));
    setPalette(pal);
    setFixedSize(ui::tw(kClientWidth), ui::tw(kClientHeight));
    // Centres on the available area, which leaves out task bars. Without a screen the window stays
    // at the origin.
    QRect r(QPoint(0, 0), size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());

    auto* strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    QList<ui::PaintedText> captions;
    const QPixmap title = titleStrip(kTitle, QSize(409, 29), &captions);
    ui::setCaptionedPixmap(strip, title, captions);
    // The position is in twips but the size is in pixels, because it must match the 409 by 29
    // pixmap.
    strip->setGeometry(ui::tw(735), ui::tw(60), 409, 29);
    picture1_ = strip;
    ui::makeDragHandle(picture1_, this);

    const QFont font = ui::vbFont(QStringLiteral("Al Murn Cool"), 12);
    // A label is created for every topic, hidden ones too, so mainSelect_ has an entry for each
    // index.
    for (int i = 0; i < PageCount; ++i) {
        auto* label = new ui::HoverLabel(topic(i).caption, this);
        label->setObjectName(QStringLiteral("MainSelect_%1").arg(i));
        label->setFont(font);
        label->setAlignment(Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        label->setCursor(Qt::PointingHandCursor);
        QPalette lp = label->palette();
        lp.setColor(QPalette::Window, ui::vbColor(kTopicNormal));
        label->setPalette(lp);
        // Centres the label: (7360 - 5805) / 2 gives 777 twips from the left after integer
        // division.
        ui::place(label, (kClientWidth - kTopicWidth) / 2, topic(i).top, kTopicWidth, kTopicHeight);
        label->setVisible(topic(i).shown);
        // The lambda copies i, since the loop variable is gone by the time a click arrives.
        connect(label, &ui::HoverLabel::clicked, this,
                ui::guard(lcApp(), "MyHelp::MainSelect_Click", [this, i] { MainSelect_Click(i); }));
        connect(label, &ui::HoverLabel::pointerMoved, this,
                ui::guard(lcApp(), "MyHelp::MainSelect_MouseMove", [this, i] { MainSelect_MouseMove(i); }));
        mainSelect_.insert(i, label);
    }

    // The pages are created after the labels and so lie above them when shown. The tallest ends at
    // 565 + 10005 = 10570 twips, within the client height of 11670.
    for (int i = 0; i < PageCount; ++i) {
        auto* pageWidget = new HelpPage(pageHtml(i), this);
        pageWidget->setObjectName(QStringLiteral("HelpPic_%1").arg(i));
        ui::place(pageWidget, -5, 565, kPageWidth, kPageHeights[i]);
        pageWidget->hide();
        connect(pageWidget, &HelpPage::clicked, this,
                ui::guard(lcApp(), "MyHelp::HelpPic_Click", [this, i] { HelpPic_Click(i); }));
        helpPic_.insert(i, pageWidget);
    }
}

// Runs once, straight after construction. It repeats the page position set in build, so a change
// to -5 or 565 must be made in both places. Form_Unload undoes the topmost state.
void MyHelp::loadStep() {
    SetTopMost(this);
    for (HelpPage* p : std::as_const(helpPic_)) {
        p->move(ui::tw(-5), ui::tw(565));
        p->hide();
    }
}

// Tests the page's own hidden flag, so the answer does not depend on the window being on screen.
// An unknown index gives false.
bool MyHelp::isPageVisible(int index) const {
    const HelpPage* p = helpPic_.value(index);
    return p && !p->isHidden();
}

bool MyHelp::isTopicVisible(int index) const {
    const ui::HoverLabel* l = mainSelect_.value(index);
    return l && !l->isHidden();
}

// Reads the palette role that MainSelect_MouseMove sets; an unknown index gives an invalid colour.
QColor MyHelp::topicColor(int index) const {
    const ui::HoverLabel* l = mainSelect_.value(index);
    return l ? l->palette().color(QPalette::Window) : QColor();
}

// Pages already open are not hidden, only covered, so closing this one can bring an earlier page
// back into view.
void MyHelp::MainSelect_Click(int index) {
    if (HelpPage* p = helpPic_.value(index)) {
        p->show();
        p->raise();
    }
}

// Repaints every topic on each move, which lights one and clears the others without remembering
// the last.
void MyHelp::MainSelect_MouseMove(int index) {
    for (auto it = mainSelect_.begin(); it != mainSelect_.end(); ++it) {
        QPalette lp = it.value()->palette();
        lp.setColor(QPalette::Window, ui::vbColor(it.key() == index ? kTopicHover : kTopicNormal));
        it.value()->setPalette(lp);
    }
}

void MyHelp::HelpPic_Click(int index) {
    if (HelpPage* p = helpPic_.value(index)) p->hide();
}

void MyHelp::Form_Unload() {
    // The window lives on until the event loop deletes it, so a second close can still arrive; the
    // flag makes the steps below run once.
    if (unloaded_) return;
    unloaded_ = true;
    SetNotTopMost(this);
    // The main menu minimised the main window for the help: bring it back.
    // Enabling it is the busy token's rule: a window that still holds it
    // disabled (an import, the chooser) keeps it so.
    if (QWidget* main = ui::mainWindow()) {
        // showNormal is called for a minimised window only, since it would also take a maximised
        // one out of that state.
        if (main->isMinimized()) main->showNormal();
        // Activation and focus belong with enabling: a window that is still disabled could not
        // take input.
        if (ui::busyCount() == 0) {
            main->setEnabled(true);
            main->activateWindow();
            main->setFocus();
        }
    }
    // Cleared before the deletion, so that instance() builds a new window instead of returning
    // this one. The comparison protects a newer instance from being forgotten.
    if (s_instance == this) s_instance = nullptr;
    hide();
    // Deletion is deferred because this runs inside the window's own closeEvent, which still uses
    // the object after the return.
    deleteLater();
}

// All closing work is in Form_Unload; the event is then accepted so that Qt completes the close.
void MyHelp::closeEvent(QCloseEvent* event) {
    ui::guarded(lcApp(), "MyHelp::closeEvent", [&] {
        Form_Unload();
        event->accept();
    });
}

} // namespace velmora
