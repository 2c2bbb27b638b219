#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QList>

// Checks button and unchecks every other button of group; with nullptr,
// none stays checked. An exclusive group neither lets its checked button
// go nor leaves two checked, so it is opened for the change and closed
// again. Signals run as setChecked sends them: callers that want the
// change silent block them.
inline void CheckOnly(QButtonGroup *group, QAbstractButton *button)
{
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    const QList<QAbstractButton *> buttons = group->buttons();
    for (QAbstractButton *each : buttons)
        each->setChecked(each == button);
    group->setExclusive(exclusive);
}
