#pragma once
// The pieces the two planning boards share: labels that start a drag when
// pressed and moved (carrying what was dragged) and take drops, and a window
// whose fixed-size surface scrolls when the screen is smaller than it.
#include <QByteArray>
#include <QLabel>
#include <QWidget>
#include <functional>

class QMimeData;
class QScrollArea;

namespace velmora::exams {

enum class DragKind { None, Card, Cell, Teacher, Header, Sections };

// What a drag carries: the kind of element, its slot row (1-based, 0 for
// none) and index, and the board it started on.
struct BoardDrag {
    DragKind kind = DragKind::None;
    int row = 0;
    int index = -1;
    quintptr board = 0;

    QByteArray encode() const;
    // A drag of another kind of data gives kind None.
    static BoardDrag decode(const QMimeData* mime);
};

inline const QString BoardMimeType = QStringLiteral("application/x-velmora-board-item");

class BoardLabel : public QLabel {
    Q_OBJECT
public:
    explicit BoardLabel(QWidget* parent = nullptr);

    // What pressing and moving this label drags; kind None drags nothing.
    void setDragSource(const BoardDrag& source) { source_ = source; }
    const BoardDrag& dragSource() const { return source_; }
    // Takes drops of board items and hands what was dragged to the handler.
    void setDropHandler(std::function<void(const BoardDrag&)> handler);
    // Shows `text` whole, its dots clear of the border, in the part of the
    // label a person sees (its contents rectangle): at the label's own size
    // when one line holds it; else smaller, down to 8 pt; else on two lines
    // when they are larger than one line would be; else on one line as small
    // as it must be (ui::setWholeText). The label's own font is kept for the
    // next text.
    void setFittedText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    BoardDrag source_;
    std::function<void(const BoardDrag&)> onDrop_;
    QPoint pressAt_;
    bool pressed_ = false;
};

// A top-level window whose controls stand on a surface of a fixed size in
// twips; when the screen is smaller, the window takes what the screen offers
// and the surface scrolls.
class BoardWindow : public QWidget {
    Q_OBJECT
public:
    explicit BoardWindow(QWidget* parent = nullptr);
    QWidget* surface() const { return surface_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Sets the surface's size in twips.
    void setSurfaceSize(int widthTwips, int heightTwips);
    // Sizes the window to the surface, or to the screen's free area when that
    // is smaller, and places it: centred, then its left edge at leftTwips
    // when given, always wholly on the screen.
    void fitToScreen(int leftTwips = -1);

private:
    QScrollArea* scroll_ = nullptr;
    QWidget* surface_ = nullptr;
};

} // namespace velmora::exams
