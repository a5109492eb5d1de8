#include "exams/CusLabel.h"
#include "platform/Seams.h"

#include "data/DataRoot.h"
#include "data/LabelsWindow.h"
#include "data/MainShell.h"
#include "platform/log/Log.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace velmora::exams {

namespace {

seams::Window<CusLabel> g_instance("exams: CusLabel");

const QString Caption = QStringLiteral("ملصقات مخصصة");
const QString Title = QStringLiteral("تنبيه");
const QString CrLf = QStringLiteral("\r\n");
const QString CommitteePrompt = QStringLiteral("اكتب اسم اللجنة");
const QString FontName = QStringLiteral("Al Murn Cool");

constexpr quint32 WindowBack = 0x00C8D0D4;
constexpr quint32 CaptionBack = 0x00C0C0C0;
constexpr quint32 CommandBack = 0x00DEDEDE;

// Inner area of the window and the frame centred in it.
constexpr int FormWidth = 6885;
constexpr int FormHeight = 3240;
constexpr int FrameWidth = 6450;
constexpr int FrameHeight = 2910;

CusLabel::Output& outputSlot() {
    static seams::Seam<CusLabel::Output> seam("exams: labels window output");
    return seam.get();
}

QString css(quint32 vb) { return ui::vbColor(vb).name(); }

} // namespace

void LabelsWindowOpener::Show() { CusLabel::Show(); }

// The close picture: a white power symbol on a red square, 26 x 25 pixels.
QPixmap closePowerPicture() {
    const qreal dpr = 2;
    QPixmap pm(QSize(26, 25) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(QColor(0xC8, 0x1E, 0x1E));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF ring(6, 6, 14, 14);
    // The ring open at the top, and the stroke through the opening.
    p.drawArc(ring, 120 * 16, 300 * 16);
    p.drawLine(QPointF(13, 4), QPointF(13, 12.5));
    return pm;
}

// ---------------------------------------------------------------- instance

CusLabel* CusLabel::instance() {
    if (!g_instance) {
        g_instance = new CusLabel();
        g_instance->Form_Load();
    }
    return g_instance;
}

CusLabel* CusLabel::existing() { return g_instance; }

CusLabel* CusLabel::Show() {
    CusLabel* w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void CusLabel::setOutput(Output output) { outputSlot() = std::move(output); }
void CusLabel::resetOutput() { outputSlot() = Output(); }

CusLabel::CusLabel() : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("CusLabel"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::vbColor(WindowBack));
    setPalette(pal);
    setFixedSize(ui::tw(FormWidth), ui::tw(FormHeight));
    buildControls();
}

CusLabel::~CusLabel() {
    if (g_instance == this) g_instance = nullptr;
}

// ---------------------------------------------------------------- controls

void CusLabel::buildControls() {
    const QFont font = ui::vbFont(FontName, 12);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(ui::vbFont(FontName, 14.25));
    ui::place(Frame1, (FormWidth - FrameWidth) / 2, (FormHeight - FrameHeight) / 2, FrameWidth, FrameHeight);

    auto selector = [&](const char* name, int left) {
        auto* s = new ui::SelectorCombo(Frame1);
        s->setObjectName(QString::fromLatin1(name));
        s->setFont(font);
        s->setLayoutDirection(Qt::RightToLeft);
        s->setEditable(false);
        ui::place(s, left, 375, left == 2925 ? 2175 : 2160, 480);
        return s;
    };
    Sho3bah_1 = selector("Sho3bah_1", 2925);
    Sho3bah_2 = selector("Sho3bah_2", 735);
    connect(Sho3bah_1, &ui::SelectorCombo::listClick, this,
            ui::guard(lcExams(), "CusLabel::Sho3bah_1_Click", this, &CusLabel::Sho3bah_1_Click));

    auto* year = new QLabel(QStringLiteral("السنة"), Frame1);
    year->setObjectName(QStringLiteral("Item(2)"));
    year->setFont(font);
    year->setAlignment(Qt::AlignCenter);
    year->setAutoFillBackground(true);
    year->setStyleSheet(QStringLiteral("background: %1;").arg(css(CaptionBack)));
    ui::place(year, 5190, 375, 1140, 465);
    Item.insert(2, year);

    Text1 = new QLineEdit(CommitteePrompt, Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(font);
    Text1->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(Text1, 2220, 960, 2880, 480);
    ui::keepTextWhole(Text1);

    const QStringList commands = {QStringLiteral("طباعة قائمة بأسماء الطلاب"), QStringLiteral("طباعة الملصقات")};
    for (int i = 0; i < commands.size(); ++i) {
        auto* tf = new ui::HoverLabel(commands.at(i), Frame1);
        tf->setObjectName(QStringLiteral("TF(%1)").arg(i));
        tf->setFont(font);
        tf->setAlignment(Qt::AlignCenter);
        tf->setStyleSheet(QStringLiteral("background: %1;").arg(css(CommandBack)));
        tf->setCursor(Qt::PointingHandCursor);
        ui::place(tf, 630, 1560 + i * 405, 4065, 360);
        connect(tf, &ui::HoverLabel::clicked, this,
                ui::guard(lcExams(), "CusLabel::TF_Click", [this, i] { TF_Click(i); }));
        TF.insert(i, tf);
    }

    Image1 = new ui::HoverLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(closePowerPicture());
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("إغلاق"));
    ui::place(Image1, 135, 390, 390, 375);
    connect(Image1, &ui::HoverLabel::clicked, this,
            ui::guard(lcExams(), "CusLabel::Image1_Click", this, &CusLabel::Image1_Click));

    auto hidden = [&](const char* name, void (CusLabel::*routine)()) {
        auto* b = new QPushButton(Frame1);
        b->setObjectName(QString::fromLatin1(name));
        b->hide();
        connect(b, &QPushButton::clicked, this, ui::guard(lcExams(), name, this, routine));
        return b;
    };
    Image3 = hidden("Image3", &CusLabel::Image3_Click);
    Image4 = hidden("Image4", &CusLabel::Image4_Click);
}

// ---------------------------------------------------------------- load and unload

void CusLabel::Form_Load() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The mode is fixed here, from the main window's section selector, and
    // kept for every print of this window.
    data::MainShell* shell = data::mainShell();
    const QString mainEntry =
        shell && shell->sectionSelector() ? shell->sectionSelector()->listText() : QString();
    mode_ = labelModeOf(mainEntry);
    Sho3bah_2->setVisible(mode_ == LabelMode::Course);

    QStringList sections;
    const bool read = attempt("reading the classes for the labels window", QStringLiteral("تعذر قراءة قائمة الفصول من قاعدة البيانات"), [&] {
        db::Connection conn;
        conn.Open(data::connectionText());
        sections = readLabelSections(conn, mode_);
    });
    if (!read) return;
    for (const QString& s : sections) Sho3bah_1->addEntry(s);
    if (Sho3bah_1->entryCount() > 0) Sho3bah_1->setListIndex(0);
}

void CusLabel::closeEvent(QCloseEvent* event) {
    ui::guarded(lcExams(), "CusLabel::closeEvent", [&] {
        Form_Unload();
        QWidget::closeEvent(event);
    });
}

void CusLabel::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // The main window comes back. It is enabled unless a window that holds it
    // disabled (the register, an import) is still open.
    if (data::MainShell* shell = data::mainShell())
        if (QWidget* main = shell->mainWidget()) {
            main->show();
            if (ui::busyCount() == 0) main->setEnabled(true);
        }
    if (g_instance == this) g_instance = nullptr;
}

void CusLabel::Image1_Click() { close(); }

// ---------------------------------------------------------------- lists

void CusLabel::Sho3bah_1_Click() {
    if (mode_ != LabelMode::Course) return;
    QStringList courses;
    const bool read = attempt("reading the subjects of the section", QStringLiteral("تعذر قراءة مواد الشعبة من قاعدة البيانات"), [&] {
        db::Connection conn;
        conn.Open(data::connectionText());
        courses = readSectionCourses(conn, Sho3bah_1->listText());
    });
    Sho3bah_2->clearEntries();
    if (!read) return;
    for (const QString& c : courses) Sho3bah_2->addEntry(c);
    if (Sho3bah_2->entryCount() > 0) Sho3bah_2->setListIndex(0);
}

// ---------------------------------------------------------------- prints

void CusLabel::TF_Click(int index) {
    if (index == 0) Image4_Click();
    else if (index == 1) Image3_Click();
}

void CusLabel::Image3_Click() { print(Print::Stickers); }

void CusLabel::Image4_Click() { print(Print::NameList); }

void CusLabel::print(Print kind) {
    // The committee name as typed when the print starts.
    const QString committee = Text1->text();
    const QString section = Sho3bah_1->listText();
    const QString course = mode_ == LabelMode::Course ? Sho3bah_2->listText() : QString();
    LabelRows& rows = labelRows();
    report::ReportLayout* layout = nullptr;
    const bool done = attempt("preparing the labels", QStringLiteral("تعذر تجهيز الطباعة، فلم يُعرض شيء."), [&] {
        QVector<LabelStudent> students;
        {
            db::Connection conn;
            conn.Open(data::connectionText());
            students = readLabelStudents(conn, mode_, section, course);
        }
        if (kind == Print::Stickers) {
            rows.fillStickers(students, mode_, committee);
            layout = &report::layout(QStringLiteral("LabelPCus"));
        } else {
            rows.fillNameList(students);
            layout = &report::layout(QStringLiteral("LabelNames"));
            layout->Sections(QStringLiteral("Section4")).Controls(QStringLiteral("Class")).setCaption(committee);
        }
        // A file written or offered for this print is named after what it
        // holds and for whom: the committee, the class and its course.
        QStringList forWhom;
        for (const QString& part : {committee, section, course})
            if (!part.trimmed().isEmpty()) forWhom << part.trimmed();
        layout->setDocumentTitle(kind == Print::Stickers ? QStringLiteral("ملصقات الطلاب") : QStringLiteral("قائمة بأسماء الطلاب"),
                                 forWhom.join(QStringLiteral(" - ")));
        layout->setDataSource(&rows);
    });
    if (!done) {
        // Nothing half-built is left to be taken for the whole class.
        rows.rebuild();
        return;
    }
    const Output& output = outputSlot();
    if (output) output(*layout);
    else layout->Show();
}

bool CusLabel::attempt(const char* what, const QString& lead, const std::function<void()>& routine) {
    try {
        routine();
        return true;
    } catch (...) {
        const QString reason = log::currentReason();
        log::failure(lcExams(), QLatin1String(what), reason);
        ShowMessage(Title, lead + CrLf + reason, 1, 1);
    }
    return false;
}

} // namespace velmora::exams
