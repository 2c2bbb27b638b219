#pragma once

#include <QString>

// The style sheets both DPI editor layouts give their DPI sliders and DPI
// spin boxes, from the theme colours of Config.ini (their title takes
// LabelStyle); the lighting page's DPI-indicator sliders take the slider's too.
namespace DpiEditorStyles {

// The light editors' level slider with the sensor page's handle.
QString Slider();
QString SpinBox();

// Rows the level-count box shows before it scrolls.
constexpr int levelCountBoxVisibleItems = 5;

} // namespace DpiEditorStyles
