/*
 * Runs one frameless file chooser for several kinds of request, told apart by the caption on its
 * OK button. openForMode acquires busy_, sets that caption and the name pattern, and shows the
 * window. Folder changes go through setFolder, which rebuilds the drive, folder and file lists
 * from folder_ and stores the folder in the school data. OK stores the chosen path there too,
 * notifies the requester, hides the chooser and starts what the caption stands for. Closing hides
 * it and gives busy_ back without storing a file.
 */
#include "app/OpenFile.h"
#include "platform/Seams.h"

#include "data/SchoolData.h"
#include "platform/desktop/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Drag.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HoverLabel.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintedText.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowRoutines.h"
#include "students/ImportHandOff.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <exception>

namespace velmora {

// These three texts are both button captions and mode keys: openForMode puts one on the OK button,
// and ClearData_Click compares the button's text with them to choose the next window. A caller
// passing a slightly different text would get no next window.
const QString OpenFile::CoursesImportCaption = QStringLiteral("استيراد مقررات");
const QString OpenFile::TracksImportCaption = QStringLiteral("استيراد مسارات");
const QString OpenFile::OpenCaption = QStringLiteral("فتح");

namespace {

// Sizes in twips. The new-folder command starts at 5760 and its frame at 5700, both below the
// normal height of 5610, so they stay out of sight until the window grows to 6795. Shrinking to
// 5580 hides them again.
constexpr int kWidth = 8100;
constexpr int kHeight = 5610;
constexpr int kFrameHeight = 6795;      // with the new-folder frame open
constexpr int kAfterNewFolder = 5580;   // after a folder was added
const QSize kStripSize(537, 33);        // the title strip, in pixels
const QSize kSaveImageSize(84, 31);
const QString kNotice = QStringLiteral("تنبيه");
const QString kChooseName = QStringLiteral("فضلا, حدد اسم الملف");
// Data roles on the folder list's items: the path role holds the full path that activation opens,
// the level role the depth that FolderDelegate turns into an indent. They must stay distinct, or
// one value would overwrite the other.
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole;

// Returns a reference to the single stored function, so setFolderProvider can replace it in place.
// While it is empty, userFolders asks the desktop instead.
std::function<ChooserFolders()>& folderProvider() {
    static seams::Seam<std::function<ChooserFolders()>> seam("app: file chooser folders");
    return seam.get();
}

// The requester's callbacks live outside the window, so they can be set before the window exists.
// Each callback may be empty and is tested before it is called.
OpenFile::Requester& requester() {
    static seams::Seam<OpenFile::Requester> slot("app: file chooser's requester", {}, seams::Kind::Slot);
    return slot.get();
}

// A folder counts as usable when it can be both listed and entered: on Unix a directory needs the
// execute permission before its entries can be reached. An empty path is refused first.
bool isReadableDir(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    return fi.isDir() && fi.isReadable() && fi.isExecutable();
}

// Makes a path absolute and removes "." and ".." parts and a trailing slash, so "/home/a/../b/"
// becomes "/home/b". Folder paths are compared as plain strings further down, which works only in
// this one form. Symbolic links are not resolved.
QString clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Returns an empty string when there is no parent to move to, as at the root. The test for an
// empty path matters because QDir reads an empty path as the current directory, whose parent would
// then be returned.
QString parentOf(const QString& path) {
    if (path.isEmpty()) return QString();
    QDir dir(clean(path));
    return dir.cdUp() ? dir.absolutePath() : QString();
}

// The title strip: the Arabic words for the title at the right end on a
// dark band, space for the close mark at the left end.
QPixmap titleStrip(const QString& title, QSize size, QList<ui::PaintedText>* captions) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, ui::vbColor(0x00A0703C));
    g.setColorAt(1.0, ui::vbColor(0x0073582C));
    // The gradient covers the whole pixmap, whose pixels are undefined until they are painted.
    p.fillRect(QRect(QPoint(0, 0), size), g);
    p.setPen(ui::vbColor(0x00ECC7A7));
    p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    // The text box stops 12 pixels short of the right edge, at 525 for the 537-pixel strip, which
    // leaves a margin beside the right-aligned words. AlignAbsolute keeps them on the right in a
    // right-to-left layout, where AlignRight alone would be mirrored.
    ui::drawCaption(p,
                    {title, QRect(0, 0, size.width() - 12, size.height() - 2),
                     Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, ui::vbFont(QStringLiteral("Al Murn Cool"), 13, true),
                     Qt::white, p.layoutDirection()},
                    captions);
    return pm;
}

QPixmap closeMark(int size) {
    QPixmap pm(size, size);
    // A new pixmap has undefined content; clearing it keeps the corners outside the rounded square
    // see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::vbColor(0x002020A0));
    p.setPen(Qt::white);
    // The half-pixel offset centres the one-pixel outline on whole pixels and keeps it inside the
    // pixmap: at size 22 the square runs from 0.5 to 21.5.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QPen pen(Qt::white, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The cross keeps 30 percent clear on each side: at size 22 its strokes run between 6.6 and
    // 15.4.
    const double m = size * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return pm;
}

// Indents the folder list's entries by their depth from the leading edge.
class FolderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ui::guarded(lcApp(), "FolderDelegate::paint", [&] {
            // The option arrives const, so the row's rectangle is narrowed on a copy. Each level
            // adds 12 pixels, so level 3 is moved in by 36, from the right in a right-to-left
            // layout and from the left otherwise.
            QStyleOptionViewItem o(option);
            const int indent = index.data(kLevelRole).toInt() * 12;
            if (o.direction == Qt::RightToLeft)
                o.rect.setRight(o.rect.right() - indent);
            else
                o.rect.setLeft(o.rect.left() + indent);
            QStyledItemDelegate::paint(painter, o, index);
        }, ui::Tell::Never);
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Rules

void OpenFile::setRequester(Requester r) { requester() = std::move(r); }

// An empty function restores the desktop's own folders. The provider is asked again at each use,
// so a change takes effect at the next shortcut click or start-folder search.
void OpenFile::setFolderProvider(std::function<ChooserFolders()> provider) {
    folderProvider() = std::move(provider);
}

ChooserFolders OpenFile::userFolders() {
    if (folderProvider()) return folderProvider()();
    // The values are matched by position: desktop, documents, downloads.
    return {desktop::UserFolders::desktop(), desktop::UserFolders::documents(), desktop::UserFolders::downloads()};
}

// Falls back step by step: the downloads folder, then its parent, then the home folder, then the
// root. With "/home/a/Downloads" missing, "/home/a" is tried next. The desktop's parent is used
// only when no downloads path is given at all. The root is returned without a test, so the result
// is never empty.
QString OpenFile::startFolder(const ChooserFolders& folders) {
    if (isReadableDir(folders.downloads)) return clean(folders.downloads);
    const QString parent = !folders.downloads.isEmpty() ? parentOf(folders.downloads) : parentOf(folders.desktop);
    if (isReadableDir(parent)) return clean(parent);
    if (isReadableDir(QDir::homePath())) return clean(QDir::homePath());
    return QDir::rootPath();
}

// Splits a list such as "*.xls; *.csv" into single patterns, trimmed and without repeats in any
// letter case. "*.xls" also brings in "*.xlsx", so that example gives "*.xls", "*.xlsx" and
// "*.csv". A list with nothing in it becomes "*", which matches every file.
QStringList OpenFile::namePatterns(const QString& pattern) {
    QStringList out;
    for (const QString& piece : pattern.split(QLatin1Char(';'))) {
        const QString p = piece.trimmed();
        if (p.isEmpty()) continue;
        if (!out.contains(p, Qt::CaseInsensitive)) out << p;
        if (p.compare(QLatin1String("*.xls"), Qt::CaseInsensitive) == 0 &&
            !out.contains(QStringLiteral("*.xlsx"), Qt::CaseInsensitive))
            out << QStringLiteral("*.xlsx");
    }
    if (out.isEmpty()) out << QStringLiteral("*");
    return out;
}

bool OpenFile::matchesPattern(const QString& fileName, const QString& pattern) {
    for (const QString& p : namePatterns(pattern)) {
        // "*.*" means every file, also those without a dot.
        if (p == QLatin1String("*") || p == QLatin1String("*.*")) return true;
        // The converted pattern is anchored to the whole name, so "*.xls" does not match
        // "marks.xlsx". That is why namePatterns adds the longer ending as a pattern of its own.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch()) return true;
    }
    return false;
}

// QDir::filePath returns an absolute name unchanged, so a full path typed into the name box
// overrides the current folder.
QString OpenFile::composePath(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// Finds the file a typed name refers to, in three tries: exactly as typed, then without outer
// spaces, then by a search that ignores letter case. Typing "marks.XLSX" thus finds "Marks.xlsx"
// on a case-sensitive disk. If nothing fits, the trimmed path is returned although no such file
// exists, so callers can't take the result as proof of a file.
QString OpenFile::typedPath(const QString& folder, const QString& name) {
    const QString asTyped = composePath(folder, name);
    if (QFileInfo::exists(asTyped)) return asTyped;
    const QString trimmed = name.trimmed();
    const QString path = composePath(folder, trimmed);
    if (trimmed.isEmpty() || QFileInfo::exists(path)) return path;
    const QFileInfo wanted(path);
    // The search runs in the folder of the composed path, not simply in the current one, because
    // the typed name may itself contain a folder part.
    const QDir dir = wanted.dir();
    QString found;
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.compare(wanted.fileName(), Qt::CaseInsensitive) != 0) continue;
        // Two names that differ only in case: no guessing between them.
        if (!found.isEmpty()) return path;
        found = entry;
    }
    return found.isEmpty() ? path : dir.filePath(found);
}

// QStorageInfo needs an existing path, so a missing one is replaced by its parent: "/data/gone" is
// looked up as "/data". An empty path, or one whose volume can't be found, gives the root folder.
QString OpenFile::volumeRoot(const QString& path) {
    QString p = path.isEmpty() ? QDir::rootPath() : clean(path);
    while (!QFileInfo::exists(p)) {
        const QString up = parentOf(p);
        if (up.isEmpty() || up == p) break;
        p = up;
    }
    const QStorageInfo info(p);
    return info.isValid() ? info.rootPath() : QDir::rootPath();
}

// ---------------------------------------------------------------------------
// The window

seams::Window<OpenFile> OpenFile::s_instance("app: OpenFile");

// Creates the window on the first call without showing it. The pointer is stored before loadStep
// runs, so existing() already finds the window during that step.
OpenFile* OpenFile::instance() {
    if (!s_instance) {
        s_instance = new OpenFile;
        s_instance->loadStep();
    }
    return s_instance;
}

OpenFile* OpenFile::existing() { return s_instance; }

void OpenFile::openForMode(const QString& okCaption, const QString& pattern) {
    OpenFile* w = instance();
    // The token is held from here until the chooser closes or OK has finished with the next
    // window. Refusing an empty name in ClearData_Click keeps it held, because the chooser stays
    // open.
    w->busy_.acquire();
    if (okCaption == CoursesImportCaption || okCaption == TracksImportCaption) {
        // An import reads a workbook: the title reads "open file" from now on.
        w->saveImage_->hide();
        w->picFile_->hide();
    }
    w->clearData_->setText(okCaption);
    // Must be set before setFolder below, which fills the file list with this pattern. Calling
    // setPattern here would fill that list twice.
    w->pattern_ = pattern;
    // The folder may have changed since the last request.
    w->fillDrives();
    // The chooser reopens in the folder it was last in, unless that folder has since gone or
    // become unreadable.
    if (!isReadableDir(w->folder_)) w->folder_ = startFolder(userFolders());
    w->setFolder(w->folder_);
    w->show();
    w->raise();
    w->activateWindow();
}

OpenFile::OpenFile() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("OpenFile"));
    setWindowTitle(QStringLiteral("فتح ملف"));
    build();
}

void OpenFile::build() {
    resize(ui::tw(kWidth), ui::tw(kHeight));
    const QFont font = ui::vbFont(QStringLiteral("Al Murn Cool"), 11);
    const QFont bold = ui::vbFont(QStringLiteral("Al Murn Cool"), 11, true);
    setFont(font);

    image2_ = new ui::HoverLabel(this);
    image2_->setObjectName(QStringLiteral("Image2"));
    image2_->setPixmap(closeMark(ui::tw(330)));
    image2_->setCursor(Qt::PointingHandCursor);
    ui::place(image2_, 90, 75, 330, 330);
    connect(image2_, &ui::HoverLabel::clicked, this,
            ui::guard(lcApp(), "OpenFile::Image2_Click", this, &OpenFile::Image2_Click));

    saveImage_ = new QLabel(this);
    saveImage_->setObjectName(QStringLiteral("SaveImage"));
    QList<ui::PaintedText> captions;
    const QPixmap saveStrip = titleStrip(QStringLiteral("حفظ ملف"), kSaveImageSize, &captions);
    // Both words are painted into the pixmap, and the list of captions goes with it to the label.
    ui::setCaptionedPixmap(saveImage_, saveStrip, captions);
    // Sits at the right end of the strip, from 537 - 84 = 453, over the painted "open file" title.
    // Hiding this label is therefore enough to change the title.
    saveImage_->setGeometry(kStripSize.width() - kSaveImageSize.width(), 1, kSaveImageSize.width(),
                            kSaveImageSize.height());

    struct Shortcut {
        const char* name;
        QString caption;
        int left;
        void (OpenFile::*routine)();
    };
    // Each label is 2040 wide and they start 2160 apart, which leaves gaps of 120. The name serves
    // both as the object name and as the name given to the guard.
    const Shortcut shortcuts[] = {
        {"Label1", QStringLiteral("سطح المكتب"), 5880, &OpenFile::Label1_Click},
        {"Label2", QStringLiteral("المستندات"), 3720, &OpenFile::Label2_Click},
        {"Label3", QStringLiteral("التنزيلات"), 1560, &OpenFile::Label3_Click},
    };
    for (const Shortcut& s : shortcuts) {
        auto* label = new ui::HoverLabel(s.caption, this);
        label->setObjectName(QLatin1String(s.name));
        label->setFont(bold);
        label->setAlignment(Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, ui::vbColor(0x00DEDEDE));
        pal.setColor(QPalette::WindowText, ui::vbColor(0x00800000));
        label->setPalette(pal);
        ui::place(label, s.left, 570, 2040, 420);
        connect(label, &ui::HoverLabel::clicked, this, ui::guard(lcApp(), s.name, this, s.routine));
    }

    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setLayoutDirection(Qt::LeftToRight);
    ui::place(drive1_, 4320, 1110, 3600, 390);
    ui::keepTextWhole(drive1_);
    // QComboBox emits activated when the user picks an entry, not when code changes the index, so
    // syncDriveList can select a drive without coming back here.
    connect(drive1_, QOverload<int>::of(&QComboBox::activated), this,
            ui::guard(lcApp(), "OpenFile::Drive1_Change", [this](int) { Drive1_Change(); }));

    dir1_ = new QListWidget(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setItemDelegate(new FolderDelegate(dir1_));
    ui::place(dir1_, 4320, 1590, 3600, 3300);
    // The path is copied out of the item before setFolder runs, since filling the folder list
    // clears it and deletes that very item.
    connect(dir1_, &QListWidget::itemActivated, this,
            ui::guard(lcApp(), "OpenFile::Dir1_Change", [this](QListWidgetItem* item) {
        // A folder removed since it was listed: the lists are read again.
        if (item && !setFolder(item->data(kPathRole).toString())) refreshLists();
    }));

    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    ui::place(file1_, 180, 1110, 3960, 3780);
    connect(file1_, &QListWidget::itemClicked, this,
            ui::guard(lcApp(), "OpenFile::File1_Click", [this](QListWidgetItem*) { File1_Click(); }));
    // Choosing a file with the arrow keys counts as a click on it.
    connect(file1_, &QListWidget::itemSelectionChanged, this, ui::guard(lcApp(), "OpenFile::File1_Click", [this] {
        // Clearing the selection raises this signal too, while the current item is still set.
        // Without the test, closeChooser would empty the name box and then see it filled again.
        if (!file1_->selectedItems().isEmpty()) File1_Click();
    }));
    connect(file1_, &QListWidget::itemActivated, this,
            ui::guard(lcApp(), "OpenFile::File1_Click", [this](QListWidgetItem*) { File1_Click(); }));

    label16_ = new QLabel(this);
    label16_->setObjectName(QStringLiteral("Label16"));
    label16_->setFont(bold);
    label16_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(label16_, 6780, 5010, 1140, 450);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFont(ui::vbFont(QStringLiteral("Al Murn Cool"), 12.75));
    text1_->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    ui::place(text1_, 3480, 5010, 3240, 450);
    ui::keepTextWhole(text1_);

    // This first caption is none of the three mode captions. openForMode replaces it before the
    // window is shown.
    clearData_ = new QPushButton(QStringLiteral("موافق"), this);
    clearData_->setObjectName(QStringLiteral("ClearData"));
    clearData_->setFont(bold);
    ui::place(clearData_, 1845, 5010, 1455, 450);
    connect(clearData_, &QPushButton::clicked, this,
            ui::guard(lcApp(), "OpenFile::ClearData_Click", this, &OpenFile::ClearData_Click));

    command4_ = new QPushButton(QStringLiteral("إغلاق"), this);
    command4_->setObjectName(QStringLiteral("Command4"));
    command4_->setFont(bold);
    ui::place(command4_, 900, 5010, 900, 450);
    connect(command4_, &QPushButton::clicked, this,
            ui::guard(lcApp(), "OpenFile::Command4_Click", this, &OpenFile::Command4_Click));

    // The open-and-save panel, laid over the OK button; hidden.
    picFile_ = new QWidget(this);
    picFile_->setObjectName(QStringLiteral("pic_file"));
    picFile_->setAutoFillBackground(true);
    auto* fileOpen = new QPushButton(QStringLiteral("قتح"), picFile_);
    fileOpen->setObjectName(QStringLiteral("file_open"));
    ui::place(fileOpen, 1230, 30, 1140, 440);
    connect(fileOpen, &QPushButton::clicked, this,
            ui::guard(lcApp(), "OpenFile::file_open_Click", this, &OpenFile::file_open_Click));
    auto* fileSave = new QPushButton(QStringLiteral("حفظ"), picFile_);
    fileSave->setObjectName(QStringLiteral("file_save"));
    ui::place(fileSave, 30, 30, 1140, 440);
    connect(fileSave, &QPushButton::clicked, this,
            ui::guard(lcApp(), "OpenFile::file_save_Click", this, &OpenFile::file_save_Click));
    picFile_->hide();

    // Below the window's lower edge: the new-folder command and its frame.
    auto* command3 = new QPushButton(QStringLiteral("مجلد جديد"), this);
    command3->setObjectName(QStringLiteral("Command3"));
    ui::place(command3, 6780, 5760, 1140, 420);
    connect(command3, &QPushButton::clicked, this,
            ui::guard(lcApp(), "OpenFile::Command3_Click", this, &OpenFile::Command3_Click));
    newFolderFrame_ = new QGroupBox(QStringLiteral("   إضافة مجلد جديد لحفظ التقرير  "), this);
    newFolderFrame_->setObjectName(QStringLiteral("NewFolderFrame"));
    ui::place(newFolderFrame_, 900, 5700, 5760, 960);
    text2_ = new QLineEdit(newFolderFrame_);
    text2_->setObjectName(QStringLiteral("Text2"));
    ui::place(text2_, 2400, 360, 3180, 420);
    ui::keepTextWhole(text2_);
    auto* command1 = new QPushButton(QStringLiteral("إضافة مجلد "), newFolderFrame_);
    command1->setObjectName(QStringLiteral("Command1"));
    ui::place(command1, 180, 360, 2100, 420);
    connect(command1, &QPushButton::clicked, this,
            ui::guard(lcApp(), "OpenFile::Command1_Click", this, &OpenFile::Command1_Click));

    // The window is frameless and has no system title bar to move it by, so the window itself
    // becomes the drag handle.
    ui::makeDragHandle(this, this);
}

void OpenFile::loadStep() {
    resize(ui::tw(kWidth), ui::tw(kHeight));
    // Spans 900 to 3300, the same stretch as the close button and the OK button together, so the
    // panel covers both when it is shown.
    ui::place(picFile_, 900, 5040, 2400, 500);
    SetTopMost(this);
    // Centred on the school-information window, 2000 twips to the right
    // (where that window stands, or would stand: asking does not make it).
    if (const auto& geometry = requester().geometry) {
        const QRect info = geometry();
        // Uses the window's own size, so the resize above must come first. With the other window's
        // centre at x 700 and a chooser 540 pixels wide, the left edge is 430 before the shift to
        // the right.
        move(info.left() + info.width() / 2 - width() / 2 + ui::tw(2000),
             info.top() + info.height() / 2 - height() / 2);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    label16_->setText(QStringLiteral("اسم الملف:"));
    fillDrives();
    setFolder(startFolder(userFolders()));
}

// ---------------------------------------------------------------------------
// Lists

void OpenFile::fillDrives() {
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString root = v.rootPath();
        if (!QFileInfo(root).isDir() || roots.contains(root)) continue;
        roots << root;
    }
    if (!roots.contains(QDir::rootPath())) roots << QDir::rootPath();
    std::sort(roots.begin(), roots.end());
    // Clearing and refilling change the current index several times; the blocker keeps those steps
    // from being signalled.
    const QSignalBlocker block(drive1_);
    drive1_->clear();
    for (const QString& r : roots) drive1_->addItem(r, r);
    syncDriveList();
}

// Makes the drive box show the volume of folder_. Before the first folder is set there is nothing
// to select, so the first fillDrives call of loadStep leaves here at once.
void OpenFile::syncDriveList() {
    if (folder_.isEmpty()) return;
    const QString root = volumeRoot(folder_);
    const QSignalBlocker block(drive1_);
    int i = drive1_->findData(root);
    // The folder may lie on a volume that was not listed, such as one mounted later. Its root is
    // then added at the end, so the box can still show the right drive.
    if (i < 0) {
        drive1_->addItem(root, root);
        i = drive1_->count() - 1;
    }
    drive1_->setCurrentIndex(i);
}

QString OpenFile::drive() const { return drive1_->currentData().toString(); }

QStringList OpenFile::drives() const {
    QStringList out;
    for (int i = 0; i < drive1_->count(); ++i) out << drive1_->itemData(i).toString();
    return out;
}

// Picking the drive that already holds the current folder keeps that folder instead of jumping to
// the drive's root. On failure the box is set back to the drive of folder_, because the user's
// pick has already changed it.
bool OpenFile::setDrive(const QString& root) {
    if (!folder_.isEmpty() && volumeRoot(folder_) == root) {
        syncDriveList();
        return true;
    }
    // A drive that is not ready: the folder list stays.
    if (!isReadableDir(root) || !setFolder(root)) {
        syncDriveList();
        return false;
    }
    return true;
}

void OpenFile::Drive1_Change() { setDrive(drive1_->currentData().toString()); }

// Returns false and changes nothing when the folder can't be read. Otherwise folder_ must be set
// first, since the three list routines below take no path and read it. The name box is left as it
// is.
bool OpenFile::setFolder(const QString& path) {
    if (!isReadableDir(path)) return false;
    folder_ = clean(path);
    syncDriveList();
    fillFolderList();
    fillFileList();
    // The school-information window shows the folder in its hidden NewPath.
    data::schoolData().setField(QStringLiteral("NewPath"), folder_);
    return true;
}

void OpenFile::refreshLists() {
    // When the current folder itself has gone, the chooser moves to the start folder.
    if (!setFolder(folder_)) setFolder(startFolder(userFolders()));
}

void OpenFile::fillFolderList() {
    dir1_->clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    // The open folders from the drive's root down to the current folder,
    // then the folders in the current one.
    const QString root = volumeRoot(folder_);
    QStringList chain;
    // Climbs from the current folder and puts each parent in front, so "/home/a/docs" on the root
    // volume gives "/", "/home", "/home/a", "/home/a/docs". The loop stops at the volume's root,
    // and also when there is no parent left, so it can't run forever.
    for (QString p = folder_;;) {
        chain.prepend(p);
        if (p == root || p == QDir::rootPath()) break;
        const QString up = parentOf(p);
        if (up.isEmpty() || up == p) break;
        p = up;
    }
    int level = 0;
    for (const QString& p : chain) {
        // The first entry shows its full path, because QFileInfo::fileName is empty for a root
        // such as "/".
        const QString name = (level == 0) ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(open, name, dir1_);
        item->setData(kPathRole, p);
        item->setData(kLevelRole, level++);
    }
    // Must come before the subfolders are added: at this point the last row is the current folder.
    dir1_->setCurrentRow(dir1_->count() - 1);
    const QStringList subs =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& s : subs) {
        auto* item = new QListWidgetItem(closed, s, dir1_);
        item->setData(kPathRole, QDir(folder_).filePath(s));
        // The subfolders share one level, one deeper than the current folder: after a chain of
        // four entries, level 4, drawn 48 pixels in.
        item->setData(kLevelRole, level);
    }
}

void OpenFile::fillFileList() {
    file1_->clear();
    // Hidden files are left out of this list, yet typedPath includes them in its search, so they
    // can still be chosen by typing the name.
    const QStringList files =
        QDir(folder_).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& f : files)
        if (matchesPattern(f, pattern_)) file1_->addItem(f);
}

void OpenFile::setPattern(const QString& pattern) {
    pattern_ = pattern;
    // Before the first folder is set the pattern is only stored; an empty folder_ would make QDir
    // list the program's current directory.
    if (!folder_.isEmpty()) fillFileList();
}

QStringList OpenFile::fileNames() const {
    QStringList out;
    for (int i = 0; i < file1_->count(); ++i) out << file1_->item(i)->text();
    return out;
}

// Follows the order on screen: the open folders from the root down to the current one, then its
// subfolders.
QStringList OpenFile::folderPaths() const {
    QStringList out;
    for (int i = 0; i < dir1_->count(); ++i) out << dir1_->item(i)->data(kPathRole).toString();
    return out;
}

QString OpenFile::okCaption() const { return clearData_->text(); }
QString OpenFile::fileName() const { return text1_->text(); }
void OpenFile::setFileName(const QString& name) { text1_->setText(name); }

void OpenFile::setOpenSavePanelVisible(bool visible) {
    picFile_->setVisible(visible);
    if (visible) picFile_->raise();
}

void OpenFile::File1_Click() {
    // One mouse click can reach this twice, through the selection change and through the click
    // itself. Copying the same name again does no harm.
    if (QListWidgetItem* item = file1_->currentItem()) text1_->setText(item->text());
}

// ---------------------------------------------------------------------------
// Shortcuts

void OpenFile::goToShortcut(const QString& target) {
    // A folder that is missing changes nothing.
    if (isReadableDir(target)) setFolder(target);
}

void OpenFile::Label1_Click() { goToShortcut(userFolders().desktop); }
void OpenFile::Label2_Click() { goToShortcut(userFolders().documents); }
void OpenFile::Label3_Click() { goToShortcut(userFolders().downloads); }

// ---------------------------------------------------------------------------
// OK and close

void OpenFile::ClearData_Click() {
    label16_->setText(QStringLiteral("اسم الملف"));
    const QString name = text1_->text();
    if (name.trimmed().isEmpty()) {
        ShowMessage(kNotice, kChooseName, 1, 0);
        file1_->setFocus();
        return;
    }
    // Stored before fileChosen runs, so the requester can read the path from the school data. The
    // name goes in untrimmed, because typedPath tries it exactly as typed first.
    data::schoolData().setField(QStringLiteral("LoadFile"), typedPath(folder_, name));
    if (const auto& chosen = requester().fileChosen) chosen();
    hide();

    // The window shown next takes over the main window; the chooser gives
    // its own token back once that window stands, whatever happens there.
    struct Release {
        // The destructor runs on every way out of the function from here on. It therefore releases
        // the token after the failure message below has closed, not before it.
        ui::BusyToken& token;
        ~Release() { token.release(); }
    } release{busy_};

    const QString caption = clearData_->text();
    // Stays true when the caption is none of the three modes: nothing more is opened then, and the
    // stored path and the fileChosen call are the whole result.
    bool opened = true;
    QString reason;
    try {
        students::ImportHandOff* handOff = students::importHandOff();
        if (caption == CoursesImportCaption) {
            if (handOff) handOff->startCoursesImport();
            // Without a hand-off no import can start. This counts as a failure with no reason
            // text, so the message below leaves out its last line.
            opened = handOff != nullptr;
        } else if (caption == TracksImportCaption) {
            if (handOff) handOff->startTracksImport();
            opened = handOff != nullptr;
        } else if (caption == OpenCaption) {
            const auto& showAgain = requester().showAgain;
            if (showAgain) showAgain();
            opened = bool(showAgain);
        }
    } catch (...) {
        // The exception stops here, so the user gets the message below with its reason and the log
        // names the mode that failed.
        opened = false;
        reason = log::currentReason();
        log::failure(lcApp(), QStringLiteral("opening the window after the file chooser (%1)").arg(caption), reason);
    }
    if (!opened) {
        // The next window could not be opened: say so, and why; the main
        // window comes back once the chooser's token is given back.
        ShowMessage(kNotice,
                    QStringLiteral("تعذر فتح النافذة التالية") + QChar(13) + QStringLiteral("فضلا، حاول مرة أخرى") +
                        (reason.isEmpty() ? QString() : QChar(13) + reason),
                    1, 1);
    }
}

// The shared way out for the close button, the close mark and the window manager. It clears the
// name and the selection, so the next request starts with no file chosen.
void OpenFile::closeChooser() {
    hide();
    text1_->clear();
    file1_->clearSelection();
    file1_->setCurrentRow(-1);
    // Comes before the main window is looked at, which is activated only if it is enabled by then.
    busy_.release();
    if (QWidget* main = ui::mainWindow())
        if (main->isEnabled()) main->activateWindow();
}

void OpenFile::Command4_Click() { closeChooser(); }
void OpenFile::Image2_Click() { closeChooser(); }

void OpenFile::closeEvent(QCloseEvent* event) {
    ui::guarded(lcApp(), "OpenFile::closeEvent", [&] {
        // The window manager's close hides the chooser as its close button does.
        closeChooser();
        event->accept();
    });
}

// ---------------------------------------------------------------------------
// Hidden commands

void OpenFile::Command3_Click() { resize(width(), ui::tw(kFrameHeight)); }

void OpenFile::Command1_Click() {
    const QString name = text2_->text().trimmed();
    // Accepts a single folder name: a slash, "." or ".." would lead somewhere other than a new
    // folder directly inside the current one.
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") &&
        name != QLatin1String(".")) {
        const QString path = composePath(folder_, name);
        // QDir::mkdir also fails when the folder already exists; the chooser then stays where it
        // is. The window shrinks back in either case.
        if (QDir().mkdir(path)) setFolder(path);
    }
    resize(width(), ui::tw(kAfterNewFolder));
}

void OpenFile::file_open_Click() {
    if (file1_->selectedItems().isEmpty()) {
        ShowMessage(kNotice, kChooseName, 1, 0);
        file1_->setFocus();
        return;
    }
    hide();
    busy_.release();
}

void OpenFile::file_save_Click() {
    if (text1_->text().trimmed().isEmpty()) {
        ShowMessage(kNotice, QStringLiteral("فضلا اكتب اسم الملف"), 1, 0);
        text1_->setFocus();
    }
}

void OpenFile::paintEvent(QPaintEvent*) {
    ui::guarded(lcApp(), "OpenFile::paintEvent", [&] {
        QPainter p(this);
        p.fillRect(rect(), ui::vbColor(0x00C8D0D4));
        // The strip is drawn at the first paint and reused afterwards, so its captions are
        // registered with the window once and not at each repaint.
        if (strip_.isNull()) {
            QList<ui::PaintedText> captions;
            strip_ = titleStrip(QStringLiteral("فتح ملف"), kStripSize, &captions);
            ui::keepCaptions(this, captions);
        }
        p.drawPixmap(0, 0, strip_);
        p.setPen(ui::vbColor(0x00808080));
        // A one-pixel outline is drawn one pixel past the rectangle's width and height, so without
        // the adjustment the right and bottom edges would fall outside the window.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }, ui::Tell::Never);
}

} // namespace velmora
