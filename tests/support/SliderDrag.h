#pragma once

class QSlider;

// The slider's handle dragged to value and let go, as the user does it: a
// slider that does not track reports the value once, on the release.
void DragSlider(QSlider *slider, int value);
