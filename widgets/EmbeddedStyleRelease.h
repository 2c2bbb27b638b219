#pragma once

class QWidget;

// Qt's style sheet style keeps what it looked up for each widget it styles,
// keyed by the widget, and drops it when the widget is destroyed. The line
// edit of a spin box or of an editable combo box, and the window of a combo
// box's list, it styles through the box and never watches, yet it files an
// entry for them at every look up, before it finds out (Qt 5.15,
// qstylesheetstyle.cpp: renderRule() and hasStyleRule() fill their caches
// before initObject() turns the widget away, and only initObject() has the
// caches told of its destruction). That entry stays for the life of the
// program: a few hundred bytes for each such widget each time it was built.
//
// Called on a tree of widgets about to be deleted: gives each such widget a
// style sheet of its own, with no rules, so that Qt takes it as a widget it
// styles, forgets what it kept for it and drops the rest when it goes. Not
// for a tree still shown: the widgets would no longer be styled as parts of
// their boxes.
void ForgetEmbeddedWidgetStyles(QWidget *tree);
