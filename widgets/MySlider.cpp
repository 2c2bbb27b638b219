/*
 * Maps a press's horizontal position linearly onto the slider's range before notifying the parent
 * synchronously.
 */
#include "widgets/MySlider.h"

#include <QCoreApplication>
#include <QMouseEvent>

MySlider::MySlider(QWidget *parent) : QSlider(parent) {}

MySlider::~MySlider() = default;

void MySlider::mousePressEvent(QMouseEvent *event)
{
    QSlider::mousePressEvent(event);
    // Only ever laid out horizontally: the vertical position does not count.
    if (width() > 0) {
        const double share = double(event->pos().x()) / double(width());
        // The conversion truncates: on a 200 pixel wide slider from 0 to 100, x 51 gives 25.5, so
        // 25.
        setValue(int(minimum() + share * (maximum() - minimum())));
    }
    if (QWidget *owner = parentWidget()) {
        QEvent pressed(pressedEventType);
        QCoreApplication::sendEvent(owner, &pressed);
    }
}
