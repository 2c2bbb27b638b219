#pragma once

#include <functional>

class QSlider;
class QSpinBox;

// A level slider beside a read-only number box that shows the level the
// mouse took (the mouse-light panel, the DPI-indicator frame). The slider
// does not track: a drag asks only whether the mouse answers, the release
// writes. A slider refused by the mouse goes back to the number and stays
// disabled until its page enables it again; a disabled slider writes nothing.
namespace CheckedSlider {

// The handler of valueChanged(level). writeOpen: the editor's write gate;
// write takes the level and says whether the mouse took it.
void ValueChanged(QSlider *slider, QSpinBox *number, int level, bool writeOpen,
                  const std::function<bool(int level)> &write);

// The handler of sliderMoved(level), while the user drags: the number follows
// the handle while the mouse answers; when it does not, the offline notice,
// and the slider goes back to the number, disabled.
void SliderMoved(QSlider *slider, QSpinBox *number, int level);

} // namespace CheckedSlider
