/*
 * Sets the check state of the whole group in one pass, then gives back whatever exclusivity the
 * group had before.
 */
#include "widgets/ButtonGroupChoice.h"

#include <QAbstractButton>
#include <QButtonGroup>

void CheckOnly(QButtonGroup *group, QAbstractButton *button)
{
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    const QList<QAbstractButton *> buttons = group->buttons();
    for (QAbstractButton *each : buttons)
        each->setChecked(each == button);
    group->setExclusive(exclusive);
}
