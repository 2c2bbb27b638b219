#pragma once

#include <QString>

// The theme colours of the product data: keys of Config.ini holding red,
// green and blue as a list of numbers (group Option: LabelColor, ButtonColor,
// ...; a model's DPIColor holds one colour per DPI level).
//
// Product data is edited by hand, so a list may be short: an item that is
// missing or not a number counts as 0, in every reader of a colour.
namespace ThemeColors {

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Items first, first + 1 and first + 2 of group/key.
Rgb Read(const QString &group, const QString &key, int first);

// An Option colour key, e.g. Read("LabelColor").
Rgb Read(const QString &optionKey);

// "rgb(r,g,b)", for style sheets.
QString StyleText(const Rgb &colour);

// StyleText of an Option colour key.
QString Style(const QString &optionKey);

} // namespace ThemeColors
