#pragma once
// The file chooser OpenFile: a drive list (the mounted volumes), a folder
// list, a file list filtered by a pattern, a file-name field and shortcuts to
// the user's Desktop, Documents and Downloads folders. The caption of its OK
// button ClearData carries the request: "استيراد مقررات" and "استيراد مسارات"
// hand the chosen path to the imports, "فتح" to the school-information
// window. The window is created once and afterwards only hidden and shown,
// so it keeps its folder, pattern and caption from one use to the next.
//
// The chooser and the school-information window ask things of each other;
// neither reaches the other itself: the composition root (app/Wiring.cpp)
// hands each the other's routines (OpenFile::setRequester,
// InfoMain::setFileChooser).
#include "platform/Seams.h"
#include "platform/ui/BusyToken.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace velmora::ui {
class HoverLabel;
}

namespace velmora {

// The user's folders the chooser starts in and jumps to; empty when the
// platform names no such folder.
struct ChooserFolders {
    QString desktop;
    QString documents;
    QString downloads;
};

class OpenFile : public QWidget {
    Q_OBJECT
public:
    // What the chooser reaches of the school-information window, the one
    // that asks it for files to open. An empty routine: the chooser stands
    // centred on the screen, a chosen file is told to no one, and OK of a
    // "فتح" request says that the next window could not be opened.
    struct Requester {
        // Where that window stands, or would stand were it made; the chooser
        // centres on it, 2000 twips to the right.
        std::function<QRect()> geometry;
        // OK with a file named (whatever the request).
        std::function<void()> fileChosen;
        // OK of a "فتح" request: that window shown again, holding the main
        // window.
        std::function<void()> showAgain;
    };
    static void setRequester(Requester requester);

    // The requests, as written on ClearData.
    static const QString CoursesImportCaption; // "استيراد مقررات"
    static const QString TracksImportCaption;  // "استيراد مسارات"
    static const QString OpenCaption;          // "فتح"

    // Creates the chooser on first use (its load step); never shows it.
    static OpenFile* instance();
    static OpenFile* existing();

    // A request: writes the caption on ClearData (for the two imports also
    // hiding SaveImage and the open-and-save panel), sets the pattern,
    // disables the main window through the chooser's busy token and shows
    // the chooser, modeless and on top.
    static void openForMode(const QString& okCaption, const QString& pattern = QStringLiteral("*.xls"));

    // Where the user's folders are; tests replace it. An empty function
    // restores desktop::UserFolders.
    static void setFolderProvider(std::function<ChooserFolders()> provider);
    static ChooserFolders userFolders();

    // Rules, testable without a window.
    // The start folder: Downloads; when it is missing its parent; then the
    // home folder; then the file-system root.
    static QString startFolder(const ChooserFolders& folders);
    // The patterns of a pattern text split at ";" (blanks trimmed); "*.xls"
    // also brings "*.xlsx", so the newer workbooks are listed too. An empty
    // text gives "*".
    static QStringList namePatterns(const QString& pattern);
    // Matches a file name against a pattern text without regard to case.
    static bool matchesPattern(const QString& fileName, const QString& pattern);
    // The full path of a name in a folder, joined with one separator
    // ("/" + name at the root).
    static QString composePath(const QString& folder, const QString& name);
    // The path a name typed into the file-name field stands for: the name as
    // typed when such a file exists; otherwise without blanks at its ends,
    // and the one file of the folder whose name differs only in case. A
    // name that matches nothing is kept (without its blanks): it need not
    // exist.
    static QString typedPath(const QString& folder, const QString& name);
    // The root of the volume that holds a path (or its nearest existing
    // parent folder).
    static QString volumeRoot(const QString& path);

    // The current folder (Dir1) and drive (Drive1).
    QString folder() const { return folder_; }
    // Makes an existing folder current and refills the lists; false (and
    // nothing changes) when it is not a readable folder.
    bool setFolder(const QString& path);
    QString drive() const;
    // Chooses a drive by its root: moves the folder list to that drive
    // unless the current folder already lies on it. A drive that cannot be
    // read leaves both lists as they were.
    bool setDrive(const QString& root);
    QStringList drives() const;
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    // Names in File1 and folders in Dir1, as listed.
    QStringList fileNames() const;
    QStringList folderPaths() const;
    QString okCaption() const;
    QString fileName() const;
    void setFileName(const QString& name);
    // The open-and-save panel pic_file over the OK button.
    void setOpenSavePanelVisible(bool visible);
    bool holdsMainWindow() const { return busy_.isHeld(); }

    // Event routines, named as the controls.
    void ClearData_Click();   // OK
    void Command4_Click();    // "إغلاق"
    void Image2_Click();      // close mark
    void Label1_Click();      // "سطح المكتب"
    void Label2_Click();      // "المستندات"
    void Label3_Click();      // "التنزيلات"
    void Drive1_Change();
    void File1_Click();
    void Command3_Click();    // "مجلد جديد"
    void Command1_Click();    // "إضافة مجلد "
    void file_open_Click();   // "قتح"
    void file_save_Click();   // "حفظ"

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    OpenFile();
    void build();
    void loadStep();
    void fillDrives();
    void fillFolderList();
    void fillFileList();
    void syncDriveList();
    void goToShortcut(const QString& target);
    void refreshLists();
    void closeChooser();

    static seams::Window<OpenFile> s_instance;

    ui::BusyToken busy_;
    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
    QPixmap strip_;
    QComboBox* drive1_ = nullptr;
    QListWidget* dir1_ = nullptr;
    QListWidget* file1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLabel* label16_ = nullptr;
    QPushButton* clearData_ = nullptr;
    QPushButton* command4_ = nullptr;
    ui::HoverLabel* image2_ = nullptr;
    QLabel* saveImage_ = nullptr;
    QWidget* picFile_ = nullptr;
    QGroupBox* newFolderFrame_ = nullptr;
    QLineEdit* text2_ = nullptr;
};

} // namespace velmora
