#include "exams/DataBaseSave.h"
#include "platform/Seams.h"

#include "exams/CusLabel.h"

#include "data/DataRoot.h"
#include "data/MainShell.h"
#include "platform/db/Connection.h"
#include "platform/BidiText.h"
#include "platform/db/DbError.h"
#include "platform/log/Log.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyToken.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/ProgramName.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace velmora::exams {

namespace {

seams::Window<DataBaseSave> g_instance("exams: DataBaseSave");

const QString Caption = QStringLiteral("ملصقات مخصصة");
const QString FontName = QStringLiteral("Al Murn Cool");
const QString NoData = QStringLiteral("لا يوجد بيانات");
const QString Incomplete = QStringLiteral("يوجد سجل أساسي  ناقص");
const QString AskSave = QStringLiteral("هل تريد حفظ التغييرات");
const QString Saved = QStringLiteral("تم الحفظ");
const QString Added = QStringLiteral("تم الإضافة");

constexpr int FormWidth = 6735;
constexpr int FormHeight = 5340;
constexpr int TitleHeight = 420;
constexpr int FrameHeightAfterPick = 8445;

// The four label texts, by name in the table and by position in the print.
const char* const LabelFields[4] = {"D0", "D1", "D2", "D3"};

DataBaseSave::Output& outputSlot() {
    static seams::Seam<DataBaseSave::Output> seam("exams: label editor output");
    return seam.get();
}

db::Connection& labelConnection() {
    static seams::Seam<db::Connection> connection(
        "exams: the labels' connection", seams::Kind::State, [](db::Connection& c) { c.Close(); },
        [](const db::Connection& c) { return !c.isOpen(); });
    return connection.get();
}

// The hot areas of the bar, right to left: index, caption, left, width.
struct BarArea {
    int index;
    const char* caption;
    int left;
    int width;
};
const BarArea BarAreas[] = {
    {5, "الأول", 5325, 510}, {0, "السابق", 4815, 465}, {1, "التالي", 4275, 450}, {6, "الأخير", 3720, 480},
    {2, "إضافة", 2145, 900}, {4, "حفظ", 1050, 960},    {3, "حذف", 105, 885},
};
constexpr int BarAreaTop = 0;
constexpr int ConfirmTop = -10; // the confirm panel's top in the bar
constexpr int BarAreaHeight = 390;

QRectF twipRect(double left, double top, double width, double height) {
    return QRectF(ui::tw(left), ui::tw(top), ui::tw(width), ui::tw(height));
}

// Where the hover marker stands on a face: its right end, 210 twips in.
constexpr int MarkerInset = 210;

// A browsing face's mark in `r`, right to left: first and back point to the
// right (the start), forward and last to the left; first and last with a
// bar at the end they reach.
void drawBrowseMark(QPainter& p, const QRectF& r, int index) {
    const bool toRight = index == 5 || index == 0, barred = index == 5 || index == 6;
    const qreal h = std::min(r.height() * 0.55, r.width() * 0.6), w = h * 0.8;
    const QPointF c = r.center();
    const qreal tip = toRight ? c.x() + w / 2 : c.x() - w / 2, back = toRight ? c.x() - w / 2 : c.x() + w / 2;
    QPainterPath arrow;
    arrow.moveTo(tip, c.y());
    arrow.lineTo(back, c.y() - h / 2);
    arrow.lineTo(back, c.y() + h / 2);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0x30, 0x44, 0x60));
    if (barred) p.fillRect(QRectF(toRight ? tip : tip - 1.5, c.y() - h / 2, 1.5, h), QColor(0x30, 0x44, 0x60));
}

// The image bar: a face for every hot area, drawn by us: a mark on each
// browsing face, the words on the others, each left of the place the hover
// marker (Shape1) takes on it. Each picture's words are added to `captions`.
QPixmap barPicture(QList<ui::PaintedText>* captions) {
    const qreal dpr = 2;
    QPixmap pm(QSize(ui::tw(6165), ui::tw(1065)) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(ui::vbColor(0x00E8E4E0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont own = ui::vbFont(FontName, 10);
    for (const BarArea& a : BarAreas) {
        const QRectF r = twipRect(a.left, BarAreaTop, a.width, BarAreaHeight).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(r, 4, 4);
        p.fillPath(path, a.index == 3 ? QColor(0xF2, 0xD0, 0xD0) : QColor(0xD8, 0xE6, 0xF5));
        p.setPen(QColor(0x50, 0x64, 0x80));
        p.drawPath(path);
        QRectF free = r;
        free.setRight(ui::tw(a.left + a.width - MarkerInset) - 2);
        if (a.index == 5 || a.index == 0 || a.index == 1 || a.index == 6) {
            drawBrowseMark(p, free, a.index);
            continue;
        }
        // The face's words in its own font, smaller where the room left of
        // the marker asks.
        const QString caption = QString::fromUtf8(a.caption);
        QFont font = own;
        font.setPointSizeF(ui::fitText(own, caption, free, false).points);
        ui::drawCaption(p, {caption, free, Qt::AlignCenter, font, Qt::black, p.layoutDirection()}, captions);
    }
    return pm;
}

QPixmap printPicture(QList<ui::PaintedText>* captions) {
    const qreal dpr = 2;
    QPixmap pm(QSize(ui::tw(675), ui::tw(420)) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(QColor(0x2E, 0x7D, 0x32));
    QPainter p(&pm);
    ui::drawCaption(p,
                    {QStringLiteral("طباعة"), QRectF(0, 0, ui::tw(675), ui::tw(420)), Qt::AlignCenter,
                     ui::vbFont(FontName, 10), Qt::white, p.layoutDirection()},
                    captions);
    return pm;
}

// The confirm panel: "تأكيد الإضافة" with a cancel cross at its left end.
QPixmap confirmPicture(QList<ui::PaintedText>* captions) {
    const qreal dpr = 2;
    const QSize size(ui::tw(2025), ui::tw(420));
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(QColor(0xFF, 0xF3, 0xC4));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel stands 10 twips above the bar, whose edge cuts its top: its
    // frame and caption keep to the part below that.
    const double hidden = -ui::tw(ConfirmTop);
    p.setPen(QColor(0x8A, 0x6D, 0x00));
    p.drawRect(QRectF(0.5, hidden + 0.5, size.width() - 1, size.height() - hidden - 1));
    const QString caption = QStringLiteral("تأكيد الإضافة");
    const QRectF room(ui::tw(345), hidden + 1, size.width() - ui::tw(345) - 1, size.height() - hidden - 2);
    QFont font = ui::vbFont(FontName, 10);
    font.setPointSizeF(ui::fitText(font, caption, room, false).points);
    ui::drawCaption(p, {caption, room, Qt::AlignCenter, font, Qt::black, p.layoutDirection()}, captions);
    const QRectF x(ui::tw(60), ui::tw(90), ui::tw(225), ui::tw(240));
    p.setPen(QPen(QColor(0xC8, 0x1E, 0x1E), 2));
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
    return pm;
}

// A clickable picture or hot area.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;
    std::function<void()> moved;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        ui::guarded(lcExams(), "ClickLabel::mouseReleaseEvent", [&] {
            if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked) clicked();
            QLabel::mouseReleaseEvent(e);
        });
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        ui::guarded(lcExams(), "ClickLabel::mouseMoveEvent", [&] {
            if (moved) moved();
            QLabel::mouseMoveEvent(e);
        });
    }
};

ClickLabel* clickLabel(QWidget* parent, const QString& name) {
    auto* l = new ClickLabel(parent);
    l->setObjectName(name);
    l->setMouseTracking(true);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

// ---------------------------------------------------------------- helpers

QString rearrangeSectionEntry(const QString& entry) {
    const QStringList parts = entry.split(QLatin1Char('-'));
    if (parts.size() >= 3) return parts[1] + QLatin1Char(' ') + parts[0] + QLatin1Char(' ') + parts[2];
    if (parts.size() == 2) return parts[1] + QLatin1Char(' ') + parts[0];
    return entry;
}

void CustomLabelRowSet::rebuild() {
    clear();
    fields_.clear();
    for (int i = 0; i < 8; ++i) appendField(QStringLiteral("d%1").arg(i));
    open();
}

void CustomLabelRowSet::fill(const db::RowData& records) {
    rebuild();
    const int n = records.recordCount();
    for (int r = 0; r < n; r += 2) {
        QVector<QVariant> row(8, QString());
        for (int k = 0; k < 4; ++k) {
            row[k] = records.valueAt(r, k + 1).toString();
            if (r + 1 < n) row[4 + k] = records.valueAt(r + 1, k + 1).toString();
        }
        appendRow(row);
    }
    MoveFirst();
}

// ---------------------------------------------------------------- instance

db::Recordset& DataBaseSave::LabelRecords() {
    static seams::Seam<db::Recordset> records("exams: label records", db::Recordset(), seams::Kind::State);
    return records.get();
}

CustomLabelRowSet& DataBaseSave::CustomLabelRows() {
    static seams::Seam<CustomLabelRowSet> rows("exams: custom label rows", CustomLabelRowSet(), seams::Kind::State);
    return rows.get();
}

DataBaseSave* DataBaseSave::existing() { return g_instance; }

DataBaseSave* DataBaseSave::Show() {
    if (!g_instance) {
        g_instance = new DataBaseSave();
        g_instance->busy_->acquire();
        g_instance->Form_Load();
    }
    DataBaseSave* w = g_instance;
    if (!w) return nullptr;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void DataBaseSave::setOutput(Output output) { outputSlot() = std::move(output); }
void DataBaseSave::resetOutput() { outputSlot() = Output(); }

DataBaseSave::DataBaseSave()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), busy_(std::make_unique<ui::BusyToken>()) {
    setObjectName(QStringLiteral("DataBaseSave"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::vbColor(0x00C8D0D4));
    setPalette(pal);
    buildControls();
}

DataBaseSave::~DataBaseSave() {
    Form_Unload();
    if (g_instance == this) g_instance = nullptr;
}

// ---------------------------------------------------------------- controls

void DataBaseSave::buildControls() {
    const QFont font = ui::vbFont(FontName, 12);

    Title = new QLabel(Caption, this);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setAlignment(Qt::AlignCenter);
    Title->setFont(ui::vbFont(FontName, 12, true));
    Title->setStyleSheet(QStringLiteral("background:#1F4E79; color:white;"));
    ui::place(Title, 0, 0, FormWidth, TitleHeight);
    ui::makeDragHandle(Title, this);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    ui::place(Frame1, 105, 480, FormWidth - 210, FormHeight - 600);

    auto* close = clickLabel(Frame1, QStringLiteral("Image1"));
    close->setPixmap(closePowerPicture());
    close->setAlignment(Qt::AlignCenter);
    close->clicked = [this] { Image1_Click(); };
    ui::place(close, 135, 390, 390, 375);
    Image1 = close;

    Combo4 = new QComboBox(Frame1);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setEditable(false);
    Combo4->setFont(font);
    Combo4->setLayoutDirection(Qt::RightToLeft);
    ui::place(Combo4, 660, 360, 4065, 480);
    ui::keepTextWhole(Combo4);
    connect(Combo4, qOverload<int>(&QComboBox::activated), this,
            ui::guard(lcExams(), "DataBaseSave::Combo4_Click", [this](int) { Combo4_Click(); }));

    auto item = [&](int index, const QString& text, int left, int top, int width, int height) {
        auto* l = new QLabel(text, Frame1);
        l->setObjectName(QStringLiteral("Item%1").arg(index));
        l->setFont(font);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        ui::place(l, left, top, width, height);
        Item.insert(index, l);
    };
    item(2, QStringLiteral("السنة"), 4740, 375, 1140, 465);
    item(4, QStringLiteral("الاسم"), 4755, 1545, 1140, 510);
    item(0, QStringLiteral("الرقم"), 4755, 2115, 1140, 510);
    item(1, QStringLiteral("اللجنة"), 4755, 2670, 1140, 510);

    const int box[4][4] = {{660, 1020, 4065, 510}, {660, 1545, 4065, 510}, {3270, 2115, 1425, 510}, {690, 2670, 4005, 510}};
    for (int k = 0; k < 4; ++k) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(QStringLiteral("Dat%1").arg(k));
        e->setFont(font);
        e->setAlignment(Qt::AlignCenter);
        ui::place(e, box[k][0], box[k][1], box[k][2], box[k][3]);
        ui::keepTextWhole(e);
        e->installEventFilter(this);
        Dat.insert(k, e);
    }

    Picture1 = new QLabel(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    QList<ui::PaintedText> captions;
    const QPixmap bar = barPicture(&captions);
    ui::setCaptionedPixmap(Picture1, bar, captions);
    Picture1->setMouseTracking(true);
    ui::place(Picture1, 120, 3435, 6165, 1065);

    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("background:#E00000;"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::place(Shape1, 5325 + 510 - MarkerInset, 90, 165, 255);

    for (const BarArea& a : BarAreas) {
        auto* area = clickLabel(Picture1, QStringLiteral("DataRun%1").arg(a.index));
        area->setAttribute(Qt::WA_TranslucentBackground);
        const int index = a.index;
        area->clicked = [this, index] { DataRun_Click(index); };
        area->moved = [this, index] { DataRun_MouseMove(index); };
        ui::place(area, a.left, BarAreaTop, a.width, BarAreaHeight);
        area->setToolTip(QString::fromUtf8(a.caption));
        DataRun.insert(index, area);
    }
    Shape1->raise();

    auto* print = clickLabel(Picture1, QStringLiteral("Image3"));
    captions.clear();
    const QPixmap printFace = printPicture(&captions);
    ui::setCaptionedPixmap(print, printFace, captions);
    print->clicked = [this] { Image3_Click(); };
    ui::place(print, 5220, 420, 675, 420);
    Image3 = print;

    auto* confirm = clickLabel(Picture1, QStringLiteral("SaveChanges"));
    captions.clear();
    const QPixmap confirmFace = confirmPicture(&captions);
    ui::setCaptionedPixmap(confirm, confirmFace, captions);
    confirm->clicked = [this] { SaveChanges_Click(); };
    confirm->hide();
    SaveChanges = confirm;
    auto* cancel = clickLabel(confirm, QStringLiteral("Image5"));
    cancel->clicked = [this] { Image5_Click(); };
    ui::place(cancel, 0, 0, 345, 420);
    Image5 = cancel;

    auto command = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->hide();
        return b;
    };
    cmdBack = command("cmdBack", "السابق");
    cmdFoward = command("cmdFoward", "التالي");
    cmdAdd = command("cmdAdd", "إضافة");
    cmdRemove = command("cmdRemove", "حذف");
    cmdSave = command("cmdSave", "حفظ");
    connect(cmdBack, &QPushButton::clicked, this,
            ui::guard(lcExams(), "DataBaseSave::cmdBack_Click", [this] { cmdBack_Click(); }));
    connect(cmdFoward, &QPushButton::clicked, this,
            ui::guard(lcExams(), "DataBaseSave::cmdFoward_Click", [this] { cmdFoward_Click(); }));
    connect(cmdAdd, &QPushButton::clicked, this,
            ui::guard(lcExams(), "DataBaseSave::cmdAdd_Click", [this] { cmdAdd_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this,
            ui::guard(lcExams(), "DataBaseSave::cmdSave_Click", [this] { cmdSave_Click(); }));
    // Removing a label is not offered: cmdRemove has no action.
}

// ---------------------------------------------------------------- load and unload

void DataBaseSave::Form_Load() {
    resize(ui::tw(FormWidth), ui::tw(FormHeight));
    ui::place(SaveChanges, 1050, ConfirmTop, 2025, 420);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }

    // The class pick list from the main window's sections, stepping its
    // selector as a pick there does.
    Combo4->clear();
    if (data::MainShell* shell = data::mainShell())
        if (ui::SelectorCombo* sections = shell->sectionSelector()) {
            const int count = sections->entryCount();
            for (int i = 0; i < count; ++i) {
                sections->setListIndex(i);
                Combo4->addItem(rearrangeSectionEntry(sections->listText()));
            }
        }
    if (Combo4->count() > 0) {
        Combo4->setCurrentIndex(0);
        Combo4_Click();
    }

    db::Connection& conn = labelConnection();
    db::Recordset& records = LabelRecords();
    try {
        if (conn.isOpen()) conn.Close();
        records = db::Recordset();
        conn.Open(data::connectionText(QStringLiteral("Labels.mdb"), false));
        records = conn.openTable(QStringLiteral("SELECT * FROM T1"));
    } catch (const db::DbError& e) {
        log::failure(lcExams(), QStringLiteral("opening Labels.mdb for the label editor"), e.message());
        ui::ShowMessage(QString(), QStringLiteral("تعذر فتح قاعدة الملصقات ") + isolated(QStringLiteral("Labels.mdb")) + QStringLiteral("\r\n") + e.message(),
                        1, 1);
        return;
    }
    if (records.recordCount() == 0) {
        cmdAdd->click();
        ui::ShowMessage(QString(), NoData, 1, 0);
        return;
    }
    records.MoveFirst();
    showRecord();
}

void DataBaseSave::closeEvent(QCloseEvent* event) {
    ui::guarded(lcExams(), "DataBaseSave::closeEvent", [&] {
        Form_Unload();
        QWidget::closeEvent(event);
    });
}

void DataBaseSave::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    busy_->release();
    if (data::MainShell* shell = data::mainShell())
        if (QWidget* main = shell->mainWidget()) {
            main->show();
            if (ui::busyCount() == 0) main->setEnabled(true);
        }
    if (g_instance == this) g_instance = nullptr;
}

void DataBaseSave::Image1_Click() { close(); }

// ---------------------------------------------------------------- browsing

void DataBaseSave::showRecord() {
    const db::Recordset& records = LabelRecords();
    if (records.bof() || records.eof()) return;
    // A field without a value shows as an empty box, never as the text the
    // box held for another record (which a save would then write here).
    for (int k = 0; k < 4; ++k) Dat[k]->setText(records.text(QString::fromLatin1(LabelFields[k])));
}

void DataBaseSave::cmdBack_Click() {
    db::Recordset& records = LabelRecords();
    if (records.eof()) return;
    records.MovePrevious();
    if (records.bof())
        records.MoveFirst();
    else
        showRecord();
}

void DataBaseSave::cmdFoward_Click() {
    db::Recordset& records = LabelRecords();
    if (records.bof()) return;
    records.MoveNext();
    if (records.eof())
        records.MoveLast();
    else
        showRecord();
}

void DataBaseSave::moveFirst() {
    db::Recordset& records = LabelRecords();
    if (records.bof()) return;
    records.MoveFirst();
    showRecord();
}

void DataBaseSave::moveLast() {
    db::Recordset& records = LabelRecords();
    if (records.eof()) return;
    records.MoveLast();
    showRecord();
}

void DataBaseSave::DataRun_Click(int index) {
    switch (index) {
    case 0: cmdBack->click(); break;
    case 1: cmdFoward->click(); break;
    case 2: cmdAdd->click(); break;
    case 3: cmdRemove->click(); break;
    case 4: cmdSave->click(); break;
    case 5: moveFirst(); break;
    case 6: moveLast(); break;
    default: break;
    }
}

void DataBaseSave::DataRun_MouseMove(int index) {
    QLabel* area = DataRun.value(index);
    if (!area) return;
    Shape1->move(area->x() + area->width() - ui::tw(MarkerInset), Shape1->y());
}

// ---------------------------------------------------------------- adding and saving

// A write that failed: the pending row or change is dropped (the boxes keep
// their texts) and the user is told that the label was not saved, and why.
void DataBaseSave::dropPendingEdit(db::Recordset& records, const char* what, const db::DbError& error) {
    log::failure(lcExams(), QLatin1String(what), error.message());
    try {
        records.CancelUpdate();
    } catch (const db::DbError& e) {
        log::failure(lcExams(), QStringLiteral("dropping the unsaved label"), e.message());
    }
    ui::ShowMessage(QString(),
                    QStringLiteral("لم يُحفظ الملصق في قاعدة الملصقات ") + isolated(QStringLiteral("Labels.mdb")) +
                        QStringLiteral("\r\n") + error.message(),
                    1, 1);
}

bool DataBaseSave::boxesFilled() {
    for (int k = 0; k < 4; ++k)
        if (Dat[k]->text().isEmpty()) {
            ui::ShowMessage(QString(), Incomplete, 1, 0);
            return false;
        }
    return true;
}

void DataBaseSave::cmdAdd_Click() {
    for (int k = 0; k < 4; ++k) Dat[k]->clear();
    SaveChanges->show();
    SaveChanges->raise();
}

void DataBaseSave::SaveChanges_Click() {
    if (!boxesFilled()) return;
    db::Recordset& records = LabelRecords();
    try {
        records.AddNew();
        for (int k = 0; k < 4; ++k) records.setValue(QString::fromLatin1(LabelFields[k]), Dat[k]->text());
        records.Update();
    } catch (const db::DbError& e) {
        dropPendingEdit(records, "adding a label", e);
        return;
    }
    ui::ShowMessage(ui::ProgramName, Added, 1, 0);
    SaveChanges->hide();
}

void DataBaseSave::Image5_Click() {
    SaveChanges->hide();
    cmdBack->click();
}

void DataBaseSave::cmdSave_Click() {
    if (!boxesFilled()) return;
    // The current label is overwritten: the question opens on "إلغاء".
    ui::ShowMessage(QStringLiteral("-"), AskSave, 2, 0, ui::Focus::Safe);
    if (!ui::MsgAnswerOk) return;
    db::Recordset& records = LabelRecords();
    try {
        if (records.bof() || records.eof())
            throw db::DbError(db::ErrorKind::NotOpen, QStringLiteral("لا يوجد سجل حالي"));
        for (int k = 0; k < 4; ++k) records.setValue(QString::fromLatin1(LabelFields[k]), Dat[k]->text());
        records.Update();
    } catch (const db::DbError& e) {
        dropPendingEdit(records, "saving a changed label", e);
        return;
    }
    ui::ShowMessage(ui::ProgramName, Saved, 1, 0);
}

// ---------------------------------------------------------------- class pick list, keyboard

void DataBaseSave::Combo4_Click() {
    Dat[0]->setText(Combo4->currentText());
    Frame1->resize(Frame1->width(), ui::tw(FrameHeightAfterPick));
}

void DataBaseSave::Dat_GotFocus(int) { desktop::KeyboardLayout::selectArabicLayout(); }

bool DataBaseSave::eventFilter(QObject* watched, QEvent* event) {
    return ui::guardedOr(false, lcExams(), "DataBaseSave::eventFilter", [&]() -> bool {
        if (event->type() == QEvent::FocusIn)
            for (auto it = Dat.cbegin(); it != Dat.cend(); ++it)
                if (it.value() == watched) Dat_GotFocus(it.key());
        return QWidget::eventFilter(watched, event);
    });
}

// ---------------------------------------------------------------- printing

void DataBaseSave::Image3_Click() {
    CustomLabelRowSet& rows = CustomLabelRows();
    try {
        db::Connection print;
        print.Open(data::connectionText(QStringLiteral("Labels.mdb")));
        const db::Recordset all = print.query(QStringLiteral("select * from T1 "));
        if (all.fieldCount() < 5)
            throw db::DbError(db::ErrorKind::MissingColumn, QStringLiteral("جدول الملصقات ناقص الحقول"));
        rows.fill(all);
    } catch (const db::DbError& e) {
        rows.rebuild();
        log::failure(lcExams(), QStringLiteral("reading the labels to print"), e.message());
        ui::ShowMessage(QString(), QStringLiteral("تعذر قراءة الملصقات") + QStringLiteral("\r\n") + e.message(), 1, 1);
        return;
    }
    try {
        report::ReportLayout& layout = report::layout(QStringLiteral("LabelPCus"));
        // The stickers of the editor's own table, for no one class: the
        // labels window's committee and class are not carried over.
        layout.setDocumentTitle(QStringLiteral("ملصقات"), QString());
        layout.setDataSource(&rows);
        if (outputSlot())
            outputSlot()(layout);
        else
            layout.Show();
    } catch (const report::ReportError& e) {
        log::failure(lcExams(), QStringLiteral("showing the labels"), e.message());
        ui::ShowMessage(QString(), QStringLiteral("تعذر عرض الملصقات") + QStringLiteral("\r\n") + e.message(), 1, 1);
    }
}

} // namespace velmora::exams
