/*
 * Keeps a set of check boxes exclusive and remembers the last confirmed one. Show and Keep record
 * that box, and TakeBack returns to it after a refused choice.
 */
#include "sensor/ChoiceBoxGroup.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <memory>
#include <vector>

#include "widgets/ButtonGroupChoice.h"
#include "widgets/ThemeStyles.h"

#include "core/product/Pictures.h"

ChoiceBoxGroup::ChoiceBoxGroup(QObject *parent) : QButtonGroup(parent)
{
    setExclusive(true);
}

QString ChoiceBoxGroup::BoxStyle()
{
    return CheckBoxStyle(Pictures::Url("Sensor", "LODCheck.png"), Pictures::Url("Sensor", "LOD.png"));
}

void ChoiceBoxGroup::AddBoxes(std::initializer_list<QCheckBox *> boxes)
{
    for (QCheckBox *box : boxes)
        AddBox(box);
}

void ChoiceBoxGroup::AddBox(QCheckBox *box)
{
    addButton(box);
    box->setStyleSheet(BoxStyle());
}

void ChoiceBoxGroup::Show(QAbstractButton *box)
{
    box->setChecked(true);
    kept = box;
}

void ChoiceBoxGroup::TakeBack()
{
    // Checking one box in an exclusive group unchecks another, so all are blocked, until the
    // function returns.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QAbstractButton *box : buttons())
        blockers.push_back(std::make_unique<QSignalBlocker>(box));
    CheckOnly(this, kept);
}
