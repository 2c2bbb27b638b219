/*
 * Uses setSliderPosition rather than setValue, so a slider that tracks changes its value at that
 * step already.
 */
#include "SliderDrag.h"

#include <QSlider>

void DragSlider(QSlider *slider, int value)
{
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
}
