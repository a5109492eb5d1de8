#pragma once
// The school-information window InfoMain ("البيانات الأساسية"): the school's
// header data (the single row of MyInfo, id 1) in six text fields, saved on
// request, with a warning while the data are still incomplete.
//
// The texts themselves live in data::schoolData(), which lasts the whole run;
// the window's fields mirror them both ways. Other windows read
// data::schoolData(), never this window, so reading a field neither creates
// the window nor touches the main window. Closing the window discards unsaved
// edits by reloading the stored row into data::schoolData().
#include "platform/Seams.h"
#include "platform/ui/BusyToken.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::data {
class SchoolData;
}

namespace velmora::ui {
class HoverLabel;
}

namespace velmora {

// Reading and writing the stored school data, without a window.
class SchoolHeaderStore {
public:
    struct Column {
        QString field;  // kl3, kl4, kl2, kl1, kl6, kl7
        QString column; // Admin, School, ThisYear, ThisSemester, Job, ThisName
        QString label;  // the caption beside the field
    };
    // The six stored fields, in the order the window shows them.
    static const QVector<Column>& columns();

    // True while the administration field still holds the text of a fresh
    // database ("الإدارة غير محددة"), compared exactly.
    static bool needsCompletionWarning(const QString& adminText);

    // Reads row id 1 of MyInfo into the six fields. A value that cannot be
    // read (no database, no row, a null, a missing column) leaves its field
    // as it was. Returns true when the row was read whole; otherwise false,
    // with what could not be read in `error` (empty when there is no row yet:
    // no failure; a null is no failure either).
    static bool load(data::SchoolData& school, QString* error = nullptr);
    // The stored state: every field back to its fresh text, then load().
    static bool reload(data::SchoolData& school, QString* error = nullptr);
    // Writes the six fields into row id 1, adding the row when it is
    // missing, in one transaction. Throws db::DbError when nothing was
    // written.
    static void save(const data::SchoolData& school);
};

class InfoMain : public QWidget {
    Q_OBJECT
public:
    // Creates the window on first touch, which runs the load step: the
    // main window is disabled, the stored row is read and, while the data
    // are incomplete, the red warning shows, the window shows itself on top
    // and keeps the main window disabled until it is closed. Otherwise the
    // main window is enabled again and the window stays hidden.
    static InfoMain* instance();
    // The window when it exists, or null; never creates it.
    static InfoMain* existing();
    // The top bar's first tab: shows the window. An existing window shows
    // as it is (main window left enabled, not made topmost); otherwise the
    // load step runs first.
    static void showFromTopBar();
    // The file chooser's OK for a "فتح" request: shows the window (running
    // the load step first when it does not exist), which then keeps the
    // main window disabled until it is closed.
    static void showFromChooser();
    // Raises and activates the window when it is shown; the main window
    // calls it once it stands, so a window shown before it stays in front.
    static void bringToFront();
    // Where a fresh window stands: 7590 x 6900 twips, centred on the screen.
    static QRect defaultGeometry();

    // A hidden file request as the file chooser takes it: the pattern, the
    // folder it starts in (empty: where it stands), or the user's Documents
    // folder as the chooser knows it, and whether its open-and-save panel
    // shows.
    struct FileRequest {
        QString pattern;
        QString folder;
        bool inDocuments = false;
        bool openSavePanel = false;
    };
    // The file chooser, handed in by the composition root (app/Wiring.cpp):
    // it opens for a "فتح" request and holds the main window. Empty, a
    // request is told as failed.
    static void setFileChooser(std::function<void(const FileRequest&)> chooser);

    ~InfoMain() override;

    // The text field of that name (kl1..kl12, Kl5, Kl10, Kl11, LoadFile), or
    // null; names without regard to case.
    QLineEdit* field(const QString& name) const;
    // Whether this window keeps the main window disabled.
    bool holdsMainWindow() const { return busy_.isHeld(); }

    // Event routines, named as the controls.
    void OpenIt1_Click();   // load the stored row into the fields
    void AutoSaveIt_Click(); // pressed by the file chooser; does nothing
    void ComUpdate_Click(); // "حفظ البيانات"
    void Image8_Click();    // close mark: unload, discarding unsaved edits
    // Hidden file requests (outside the visible part of the window).
    void Command10_Click(); // picture for Image2
    void Command13_Click(); // picture for Image3, from the program folder
    void Command12_Click(); // data file, from the Documents folder
    void Picture22_Click(); // clears Image2
    void Picture23_Click(); // clears Image3

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    InfoMain();
    void build();
    void loadStep();
    void unload();
    // The stored row back into the fields; what cannot be read is logged
    // and told (unless start-up told the whole database unreadable).
    void reloadStored();
    void mirror(const QString& name, const QString& text);
    void openFileRequest(int kind, const FileRequest& request);

    static seams::Window<InfoMain> s_instance;

    ui::BusyToken busy_;
    QMap<QString, QLineEdit*> fields_; // key: lower-case name
    QWidget* loadDataPic_ = nullptr;
    QLabel* labTitle_ = nullptr;
    ui::HoverLabel* image8_ = nullptr;
    QPushButton* comUpdate_ = nullptr;
    QPushButton* openIt1_ = nullptr;
    QPushButton* autoSaveIt_ = nullptr;
    QLabel* newPath_ = nullptr;
    QLabel* saveVal_ = nullptr;
    ui::HoverLabel* image2_ = nullptr;
    ui::HoverLabel* image3_ = nullptr;
    bool unloading_ = false;
};

} // namespace velmora
