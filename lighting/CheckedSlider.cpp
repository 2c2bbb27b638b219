#include "lighting/CheckedSlider.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "core/device/DeviceWriters.h"

namespace CheckedSlider {

void ValueChanged(QSlider *slider, QSpinBox *number, int level, bool writeOpen,
                  const std::function<bool(int level)> &write)
{
    if (!slider->isEnabled()) {
        // Put back after a refusal or an offline drag: nothing is written.
        slider->setValue(number->value());
        return;
    }
    if (!writeOpen)
        return;
    if (!write(level)) {
        const QSignalBlocker blocker(slider);
        slider->setEnabled(false);
        slider->setValue(number->value());
        return;
    }
    number->setValue(level);
}

void SliderMoved(QSlider *slider, QSpinBox *number, int level)
{
    if (!slider->isEnabled())
        return;
    // Disabling a slider lets go of its handle, which would end every drag at
    // its first step: the slider is disabled only when the mouse is gone.
    if (!CheckDeviceOnline()) {
        slider->setEnabled(false);
        slider->setValue(number->value());
        return;
    }
    number->setValue(level);
}

} // namespace CheckedSlider
