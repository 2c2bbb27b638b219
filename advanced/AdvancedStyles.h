#pragma once

#include <QString>

// Style sheets the advanced page and its frames share; pictures from
// Picture/Advanced/, colours from the theme.
namespace AdvancedStyles {

// A section marker button: its picture by object name.
QString TitleMarker(const QString &objectName);
// A 16 x 16 tips icon.
QString Tips();
// A check box in the label colour with the given indicator pictures.
QString CheckBox(const QString &checkedUrl, const QString &uncheckedUrl);

} // namespace AdvancedStyles
