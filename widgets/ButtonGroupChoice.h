#pragma once

class QAbstractButton;
class QButtonGroup;

// Checks button and unchecks every other button of group; with nullptr,
// none stays checked. An exclusive group neither lets its checked button
// go nor leaves two checked, so it is opened for the change and closed
// again. Signals run as setChecked sends them: callers that want the
// change silent block them.
void CheckOnly(QButtonGroup *group, QAbstractButton *button);
