#pragma once

#include <QStringList>

class QComboBox;
class QMenu;
class QWidget;

// What of a window's texts a user cannot read, one line per fault naming the
// widget: a label's or button's text wider than its widget (with word wrap:
// taller), cut off by a parent, or partly covered by another widget, such as
// a tips icon over its title. Only widgets visible in the window count.
namespace TextFit {

QStringList Problems(const QWidget *window);

// Where a label of the window draws its text closer than margin to the
// window's left or right side, one line per label with the columns its
// text's pixels reach. Each label is drawn on its own, without what lies
// behind it, so that only its text counts.
QStringList SideMarginProblems(QWidget *window, int margin);

// The same for the open list of a drop-down box: an item whose text is wider
// than the row the list shows it in, or a list that is not open.
QStringList OpenListProblems(const QComboBox *box);

// The same for an open menu: an item whose text needs more room than the
// part of its row inside the menu gives, a menu reaching past its screen, or
// a menu that is not open.
QStringList OpenMenuProblems(const QMenu *menu);

} // namespace TextFit
