#pragma once
// The help window MyHelp ("    طريقة الاستخدام"): a list of how-to topics,
// each opening a full-page help page laid over the list; a click on the page
// brings the list back. The pages are Arabic rich text, drawn at their page
// sizes, so their wording stays editable.
#include "platform/Seams.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velmora::ui {
class HoverLabel;
}

namespace velmora {

class HelpPage;

class MyHelp : public QWidget {
    Q_OBJECT
public:
    static constexpr int PageCount = 4;

    // Creates the window on first use (load step: topmost, the topic list
    // with every page hidden); does not show it. The main menu minimises the
    // main window and then shows it.
    static MyHelp* instance();
    static MyHelp* existing();
    // Shows the help window (created when needed) with page index (0..3)
    // laid over the topic list. The imports offer page 0 after rejecting a
    // workbook.
    static void showPage(int index);

    // The topic caption, the page title and the page's text (rich text).
    static QString topicCaption(int index);
    static QString pageHtml(int index);

    bool isPageVisible(int index) const;
    bool isTopicVisible(int index) const;
    QColor topicColor(int index) const;

    // Event routines, named as the controls.
    void MainSelect_Click(int index);     // topic: shows its page
    void MainSelect_MouseMove(int index); // topic hover colours
    void HelpPic_Click(int index);        // page: hides it
    void Form_Unload();                   // the title bar's close button

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MyHelp();
    void build();
    void loadStep();

    static seams::Window<MyHelp> s_instance;

    QWidget* picture1_ = nullptr;
    QMap<int, ui::HoverLabel*> mainSelect_;
    QMap<int, HelpPage*> helpPic_;
    bool unloaded_ = false;
};

// One help page: the text of the page drawn on white, with a close mark at
// its top left corner; a click anywhere on it hides it.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    HelpPage(const QString& html, QWidget* parent = nullptr);
    QString plainText() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString html_;
    bool leftDown_ = false;
};

} // namespace velmora
