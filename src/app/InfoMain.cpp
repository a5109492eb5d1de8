#include "app/InfoMain.h"

#include "data/DataRoot.h"
#include "data/SchoolData.h"
#include "data/SharedState.h"
#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/desktop/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("البيانات الأساسية");
const QString kIncomplete = QStringLiteral(" لم يتم اكمال كتابة بيانات المدرسة ");
const QString kSaved = QStringLiteral(" تم حفظ التغييرات ");
const QString kNotice = QStringLiteral("تنبيه");
constexpr int kWidth = 7590;
constexpr int kHeight = 6900;
constexpr int kStripHeight = 540; // the title bitmap along the top

// The visible area: background &H00C8D0D4 with the title bitmap along its top.
class LoadDataPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        ui::guarded(lcApp(), "LoadDataPanel::paintEvent", [&] {
            QPainter p(this);
            p.fillRect(rect(), ui::vbColor(0x00C8D0D4));
            const QRect strip(0, 0, width(), ui::tw(kStripHeight));
            QLinearGradient g(strip.topLeft(), strip.bottomLeft());
            g.setColorAt(0.0, ui::vbColor(0x00A0703C));
            g.setColorAt(1.0, ui::vbColor(0x0073582C));
            p.fillRect(strip, g);
            p.setPen(ui::vbColor(0x00ECC7A7));
            p.drawLine(strip.bottomLeft(), strip.bottomRight());
            p.setPen(ui::vbColor(0x00808080));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }, ui::Tell::Never);
    }
};

// The close mark: a light cross on a dark square.
QPixmap closeMark(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::vbColor(0x002020A0));
    p.setPen(ui::vbColor(0x00FFFFFF));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QPen pen(Qt::white, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double m = size * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return pm;
}

// A text set from the stored data shows its beginning: a name longer than
// its field reads from its first word (at the right for Arabic, at the left
// for a Latin text), not from a letter cut in the middle of a word. A text
// being typed keeps the cursor where the typing is.
void showStart(QLineEdit* edit) { edit->setCursorPosition(0); }

QString saveFailureReason(const db::DbError& e) {
    switch (e.kind()) {
    case db::ErrorKind::NotFound:
        return QFileInfo(data::DataRoot::databaseFile(QStringLiteral("MyDatabase.mdb"))).isDir()
                   ? QStringLiteral("مكان ملف قاعدة البيانات مجلد وليس ملفا")
                   : QStringLiteral("ملف قاعدة البيانات غير موجود");
    case db::ErrorKind::NotADatabase: return QStringLiteral("ملف قاعدة البيانات تالف أو ليس من ملفات البرنامج");
    case db::ErrorKind::ReadOnly:
        return QFileInfo(data::DataRoot::databaseFolder()).isWritable()
                   ? QStringLiteral("ملف قاعدة البيانات للقراءة فقط")
                   : QStringLiteral("مجلد قاعدة البيانات للقراءة فقط");
    case db::ErrorKind::Busy: return QStringLiteral("ملف قاعدة البيانات مستخدم من برنامج آخر");
    case db::ErrorKind::MissingTable:
    case db::ErrorKind::MissingColumn: return QStringLiteral("جدول بيانات المدرسة غير موجود في قاعدة البيانات");
    // A file that cannot be opened or a disk that refused: its own words,
    // which name the file (a permission is not a full disk).
    default: return e.message();
    }
}

// The reason the stored school data could not be read, as the user was
// last told it: the same failure met again (the window closed and the row
// read back, the window made again) is not told again, nor logged again.
// Empty while the data read.
QString& toldReadFailure() {
    static seams::Seam<QString> told("app: the school data's failed read, as told", QString(), seams::Kind::State);
    return told.get();
}

std::function<void(const InfoMain::FileRequest&)>& fileChooser() {
    static seams::Seam<std::function<void(const InfoMain::FileRequest&)>> slot("app: school window's file chooser", {},
                                                                             seams::Kind::Slot);
    return slot.get();
}

} // namespace

// ---------------------------------------------------------------------------
// SchoolHeaderStore

const QVector<SchoolHeaderStore::Column>& SchoolHeaderStore::columns() {
    static const QVector<Column> cols = {
        {QStringLiteral("kl3"), QStringLiteral("Admin"), QStringLiteral("الإدارة")},
        {QStringLiteral("kl4"), QStringLiteral("School"), QStringLiteral("المدرسة")},
        {QStringLiteral("kl2"), QStringLiteral("ThisYear"), QStringLiteral("العام الدراسي")},
        {QStringLiteral("kl1"), QStringLiteral("ThisSemester"), QStringLiteral("الفصل الدراسي")},
        {QStringLiteral("kl6"), QStringLiteral("Job"), QStringLiteral("المدير أو الرئيس / القسم")},
        {QStringLiteral("kl7"), QStringLiteral("ThisName"), QStringLiteral("الاسم")},
    };
    return cols;
}

bool SchoolHeaderStore::needsCompletionWarning(const QString& adminText) {
    return adminText == data::SchoolData::defaultText(QStringLiteral("kl3"));
}

bool SchoolHeaderStore::load(data::SchoolData& school, QString* error) {
    db::Recordset rs;
    try {
        db::Connection c;
        c.Open(data::connectionText());
        rs = c.query(QStringLiteral("SELECT * FROM MyInfo WHERE id = 1;"));
    } catch (const db::DbError& e) {
        if (error) *error = e.message();
        return false;
    }
    // No row yet (the first save adds it): nothing failed, the fields keep
    // their fresh texts.
    if (rs.eof()) return false;
    QStringList missing;
    for (const Column& col : columns()) {
        try {
            if (!rs.isNull(col.column)) school.setField(col.field, rs.text(col.column));
        } catch (const db::DbError& e) {
            // a missing column leaves its field as it was
            missing << e.message();
        }
    }
    if (missing.isEmpty()) return true;
    if (error) *error = missing.join(QLatin1Char('\n'));
    return false;
}

bool SchoolHeaderStore::reload(data::SchoolData& school, QString* error) {
    school.resetToDefaults();
    return load(school, error);
}

void SchoolHeaderStore::save(const data::SchoolData& school) {
    QVariantList values;
    for (const Column& col : columns()) values << school.field(col.field);
    db::Connection c;
    c.Open(data::connectionText());
    db::Transaction tx(c);
    int written = c.Execute(QStringLiteral("UPDATE MyInfo SET Admin = ?, School = ?, ThisYear = ?, "
                                           "ThisSemester = ?, Job = ?, ThisName = ? WHERE id = 1"),
                            values);
    if (written == 0)
        written = c.Execute(QStringLiteral("INSERT INTO MyInfo (id, Admin, School, ThisYear, ThisSemester, Job, "
                                           "ThisName) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                            values);
    if (written != 1) throw db::DbError(db::ErrorKind::Other, QStringLiteral("MyInfo row 1 was not written"));
    tx.commit();
}

// ---------------------------------------------------------------------------
// InfoMain

seams::Window<InfoMain> InfoMain::s_instance("app: InfoMain");

InfoMain* InfoMain::instance() {
    if (!s_instance) {
        s_instance = new InfoMain;
        s_instance->loadStep();
    }
    return s_instance;
}

InfoMain* InfoMain::existing() { return s_instance; }

void InfoMain::showFromTopBar() {
    InfoMain* w = instance();
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
}

void InfoMain::showFromChooser() {
    InfoMain* w = instance();
    if (!w) return;
    // Taken before the chooser gives its own token back, so the main window
    // is never enabled in between.
    w->busy_.acquire();
    w->show();
    w->raise();
    w->activateWindow();
}

void InfoMain::bringToFront() {
    InfoMain* w = existing();
    if (!w || !w->isVisible()) return;
    w->raise();
    w->activateWindow();
}

QRect InfoMain::defaultGeometry() {
    QRect r(0, 0, ui::tw(kWidth), ui::tw(kHeight));
    if (QScreen* screen = QGuiApplication::primaryScreen()) r.moveCenter(screen->availableGeometry().center());
    return r;
}

InfoMain::InfoMain() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("InfoMain"));
    setWindowTitle(kTitle);
    build();
}

InfoMain::~InfoMain() {
    if (s_instance == this) s_instance = nullptr;
}

void InfoMain::build() {
    // The stored width is 16560: the right part holds the hidden controls.
    // The load step narrows the window to its visible part.
    resize(ui::tw(16560), ui::tw(kHeight));

    loadDataPic_ = new LoadDataPanel(this);
    loadDataPic_->setObjectName(QStringLiteral("LoadDataPic"));
    ui::place(loadDataPic_, 0, 0, kWidth, kHeight);

    labTitle_ = new QLabel(kTitle, loadDataPic_);
    labTitle_->setObjectName(QStringLiteral("Lab_title"));
    labTitle_->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 14, true));
    labTitle_->setAlignment(Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter);
    labTitle_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    ui::place(labTitle_, 900, 0, kWidth - 1800, kStripHeight);

    image8_ = new ui::HoverLabel(loadDataPic_);
    image8_->setObjectName(QStringLiteral("Image8"));
    image8_->setPixmap(closeMark(ui::tw(330)));
    image8_->setCursor(Qt::PointingHandCursor);
    ui::place(image8_, 105, 105, 330, 330);
    connect(image8_, &ui::HoverLabel::clicked, this,
            ui::guard(lcApp(), "InfoMain::Image8_Click", this, &InfoMain::Image8_Click));

    const QFont fieldFont = ui::vbFont(QStringLiteral("Al Murn Cool"), 12.75);
    const QFont labelFont = ui::vbFont(QStringLiteral("Al Murn Cool"), 12, true);
    data::SchoolData& school = data::schoolData();

    auto makeField = [&](const QString& name, QWidget* parent) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(name);
        edit->setFont(fieldFont);
        edit->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        edit->setText(school.field(name));
        showStart(edit);
        ui::keepTextWhole(edit);
        connect(edit, &QLineEdit::textChanged, this,
                ui::guard(lcApp(), "InfoMain: a field edited",
                          [name](const QString& text) { data::schoolData().setField(name, text); }));
        fields_.insert(name.toLower(), edit);
        return edit;
    };

    int top = 900;
    for (const SchoolHeaderStore::Column& col : SchoolHeaderStore::columns()) {
        QLineEdit* edit = makeField(col.field, loadDataPic_);
        ui::place(edit, 300, top, 4500, 450);
        auto* label = new QLabel(col.label, loadDataPic_);
        label->setObjectName(QStringLiteral("Label_") + col.field);
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        ui::place(label, 4900, top, 2450, 450);
        top += 780;
    }

    comUpdate_ = new QPushButton(QStringLiteral("حفظ البيانات"), loadDataPic_);
    comUpdate_->setObjectName(QStringLiteral("ComUpdate"));
    comUpdate_->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12, true));
    ui::place(comUpdate_, (kWidth - 2400) / 2, 5850, 2400, 540);
    connect(comUpdate_, &QPushButton::clicked, this,
            ui::guard(lcApp(), "InfoMain::ComUpdate_Click", this, &InfoMain::ComUpdate_Click));

    // Fields and controls that no user sees: they lie right of the visible
    // width and are hidden as well.
    const QStringList hiddenFields = {QStringLiteral("kl8"), QStringLiteral("kl9"), QStringLiteral("kl12"),
                                      QStringLiteral("Kl5"), QStringLiteral("Kl10"), QStringLiteral("Kl11"),
                                      QStringLiteral("LoadFile")};
    int hiddenTop = 300;
    for (const QString& name : hiddenFields) {
        QLineEdit* edit = makeField(name, this);
        ui::place(edit, 8100, hiddenTop, 3500, 400);
        edit->hide();
        hiddenTop += 450;
    }
    auto hiddenLabel = [this](const char* name, const QString& text, int top) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        ui::place(label, 12000, top, 3000, 300);
        label->hide();
        return label;
    };
    hiddenLabel("Label_kl9", QStringLiteral("المعد الأول"), 1200);
    hiddenLabel("Label_kl12", QStringLiteral("المعد الثاني"), 1650);
    newPath_ = hiddenLabel("NewPath", QStringLiteral("New path"), 3600);
    saveVal_ = hiddenLabel("SaveVal", QStringLiteral("0"), 3950);
    const QString shownPath = school.field(QStringLiteral("NewPath"));
    if (!shownPath.isEmpty()) newPath_->setText(shownPath);

    auto hiddenButton = [this](const char* name, const QString& caption, int left, int top, int width,
                               void (InfoMain::*routine)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        ui::place(b, left, top, width, 400);
        b->hide();
        connect(b, &QPushButton::clicked, this, ui::guard(lcApp(), name, this, routine));
        return b;
    };
    openIt1_ = hiddenButton("OpenIt1", QStringLiteral("OpenIt1"), 12000, 300, 1200, &InfoMain::OpenIt1_Click);
    autoSaveIt_ = hiddenButton("AutoSaveIt", QStringLiteral("AutoSaveIt"), 13300, 300, 1200,
                               &InfoMain::AutoSaveIt_Click);
    hiddenButton("Command10", QStringLiteral("..."), 12000, 4500, 500, &InfoMain::Command10_Click);
    hiddenButton("Command13", QStringLiteral("..."), 14000, 4500, 500, &InfoMain::Command13_Click);
    hiddenButton("Command12", QStringLiteral("فتح وحفظ البيانات"), 12000, 6000, 2500, &InfoMain::Command12_Click);
    auto* clear2 = hiddenButton("Picture22", QString(), 11600, 4500, 300, &InfoMain::Picture22_Click);
    auto* clear3 = hiddenButton("Picture23", QString(), 13600, 4500, 300, &InfoMain::Picture23_Click);
    clear2->setToolTip(QStringLiteral("حذف صورة"));
    clear3->setToolTip(QStringLiteral("حذف صورة"));
    auto pictureSlot = [this](const char* name, int left, void (InfoMain::*routine)()) {
        auto* slot = new ui::HoverLabel(this);
        slot->setObjectName(QLatin1String(name));
        slot->setScaledContents(true);
        ui::place(slot, left, 5000, 1500, 900);
        slot->hide();
        connect(slot, &ui::HoverLabel::clicked, this, ui::guard(lcApp(), name, this, routine));
        return slot;
    };
    image2_ = pictureSlot("Image2", 11600, &InfoMain::Command10_Click);
    image3_ = pictureSlot("Image3", 13600, &InfoMain::Command13_Click);
    auto* blank = new QLabel(this);
    blank->setObjectName(QStringLiteral("blank"));
    blank->hide();

    // Keep the fields in step with the shared texts, whoever changes them.
    connect(&school, &data::SchoolData::fieldChanged, this,
            ui::guard(lcApp(), "InfoMain::mirror", this, &InfoMain::mirror));

    ui::makeDragHandle(labTitle_, this);
    ui::makeDragHandle(loadDataPic_, this);
}

void InfoMain::mirror(const QString& name, const QString& text) {
    if (name.compare(QLatin1String("NewPath"), Qt::CaseInsensitive) == 0) {
        newPath_->setText(text.isEmpty() ? QStringLiteral("New path") : text);
        return;
    }
    if (QLineEdit* edit = fields_.value(name.toLower()))
        if (edit->text() != text) {
            edit->setText(text);
            showStart(edit);
        }
}

QLineEdit* InfoMain::field(const QString& name) const { return fields_.value(name.toLower()); }

void InfoMain::loadStep() {
    busy_.acquire();
    resize(ui::tw(kWidth), ui::tw(kHeight));
    setGeometry(defaultGeometry());
    openIt1_->click();
    if (SchoolHeaderStore::needsCompletionWarning(data::schoolData().admin())) {
        ShowMessage(kNotice, kIncomplete, 1, 1);
        SetTopMost(this);
        show();
        raise();
        activateWindow();
    } else {
        busy_.release();
    }
}

void InfoMain::OpenIt1_Click() {
    // Every field starts from the stored row; what cannot be read keeps its
    // fresh text, and the user is told why (unless start-up has already told
    // that the whole database cannot be read).
    reloadStored();
}

void InfoMain::reloadStored() {
    QString error;
    if (SchoolHeaderStore::reload(data::schoolData(), &error) || error.isEmpty()) {
        toldReadFailure().clear();
        return;
    }
    // Told once, where it happens; the same failure met again is the one
    // the user already knows of.
    if (error == toldReadFailure()) return;
    log::failure(lcApp(), QStringLiteral("reading the school's data (MyInfo)"), error);
    // Start-up has told that the whole database cannot be read.
    if (data::MainDatabaseUnusable) return;
    toldReadFailure() = error;
    ShowMessage(kNotice, QStringLiteral("تعذرت قراءة بيانات المدرسة من قاعدة البيانات") + QStringLiteral("\r\n") + error,
                1, 1);
}

void InfoMain::AutoSaveIt_Click() {}

void InfoMain::ComUpdate_Click() {
    try {
        SchoolHeaderStore::save(data::schoolData());
    } catch (const db::DbError& e) {
        // Nothing was written: the window stays open with the user's edits.
        log::failure(lcApp(), QStringLiteral("saving the school's data (MyInfo)"), e.message());
        ShowMessage(kNotice, QStringLiteral("لم يتم حفظ التغييرات") + QStringLiteral("\r\n") + saveFailureReason(e), 1,
                    1);
        return;
    }
    ShowMessage(kNotice, kSaved, 1, 0);
}

void InfoMain::Image8_Click() { unload(); }

void InfoMain::closeEvent(QCloseEvent* event) {
    ui::guarded(lcApp(), "InfoMain::closeEvent", [&] {
        // The window manager's close goes the same way as the close mark.
        if (!unloading_) unload();
        event->accept();
    });
}

void InfoMain::unload() {
    if (unloading_) return;
    unloading_ = true;
    busy_.release();
    if (QWidget* main = ui::mainWindow()) {
        if (main->isEnabled()) {
            main->activateWindow();
            main->setFocus();
        }
    }
    if (s_instance == this) s_instance = nullptr;
    // Unsaved edits are dropped: the shared texts go back to the stored row.
    reloadStored();
    hide();
    deleteLater();
}

// ---------------------------------------------------------------------------
// Hidden file requests

void InfoMain::setFileChooser(std::function<void(const FileRequest&)> chooser) { fileChooser() = std::move(chooser); }

void InfoMain::openFileRequest(int kind, const FileRequest& request) {
    saveVal_->setText(QString::number(kind));
    // The chooser holds the main window while it is open; its OK in this
    // mode shows this window again, which takes the main window over then.
    if (const auto& chooser = fileChooser()) {
        chooser(request);
        return;
    }
    log::failure(lcApp(), QStringLiteral("asking for a file (%1)").arg(request.pattern),
                 QStringLiteral("no file chooser is installed"));
    ShowMessage(kNotice, QStringLiteral("تعذر فتح النافذة التالية"), 1, 1);
}

void InfoMain::Command10_Click() { openFileRequest(3, {QStringLiteral("*.gif;*.jpg"), QString(), false, false}); }

void InfoMain::Command13_Click() {
    openFileRequest(2, {QStringLiteral("*.gif;*.jpg"), data::DataRoot::path(), false, false});
}

void InfoMain::Command12_Click() { openFileRequest(1, {QStringLiteral("*.add"), QString(), true, true}); }

void InfoMain::Picture22_Click() { image2_->clear(); }

void InfoMain::Picture23_Click() { image3_->clear(); }

} // namespace velmora
