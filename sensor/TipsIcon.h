#pragma once

class QLabel;
class QWidget;

// The sensor page's "?" icons: a small picture whose tooltip explains the
// setting named by the title beside it.
namespace TipsIcon {

// The picture, set on the icon alone: a style sheet rule without a selector
// would reach the tooltip the icon shows, too.
void ApplyStyle(QLabel *icon);

// Makes title wide enough for its text (never narrower) and puts the icon
// just after the text, at y; both have the same parent, which grows to hold
// the icon. A checkbox title counts its indicator.
void PlaceAfter(QLabel *icon, QWidget *title, int y);

} // namespace TipsIcon
