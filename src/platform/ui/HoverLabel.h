#pragma once
// A label that reports pointer moves, button presses and clicks, for the
// label menus and label arrays of the windows. Mouse tracking is on, so
// pointerMoved() comes without a button held.
#include <QLabel>

namespace velmora::ui {

class HoverLabel : public QLabel {
    Q_OBJECT
public:
    explicit HoverLabel(QWidget* parent = nullptr);
    explicit HoverLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();                        // left button pressed and released over the label
    void pointerMoved();                   // any pointer move over the label
    void pressed(Qt::MouseButton button);  // any button pressed over the label
    void released(Qt::MouseButton button); // any button released

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftDown_ = false;
};

} // namespace velmora::ui
