#pragma once

#include <QString>

// The style sheets both DPI editor layouts give their title, DPI sliders and
// DPI spin boxes, from the theme colours of Config.ini.
namespace DpiEditorStyles {

QString Title();
QString Slider();
QString SpinBox();

// Rows the level-count box shows before it scrolls.
constexpr int levelCountBoxVisibleItems = 5;

} // namespace DpiEditorStyles
