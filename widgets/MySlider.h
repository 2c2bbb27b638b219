#pragma once

#include <QEvent>
#include <QSlider>

// A slider that jumps to the value under the pointer on a press. After the
// jump it sends its parent a plain event of type QEvent::User + 1, so an
// owner that wants to react to the click itself can.
class MySlider : public QSlider
{
public:
    static constexpr QEvent::Type pressedEventType = QEvent::Type(QEvent::User + 1);

    explicit MySlider(QWidget *parent = nullptr);
    ~MySlider() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
