#pragma once

#include <QButtonGroup>
#include <QString>

#include <initializer_list>

class QAbstractButton;
class QCheckBox;

// An exclusive group of the sensor frames' check boxes that each pick one of
// several values, drawn in the label colour with the round pictures. It
// keeps the box last shown from the mouse or accepted by it, so that a
// choice the mouse refuses can be taken back.
class ChoiceBoxGroup : public QButtonGroup
{
    Q_OBJECT

public:
    explicit ChoiceBoxGroup(QObject *parent);

    // The style sheet of such a box.
    static QString BoxStyle();

    // Added in order (automatic ids) and styled.
    void AddBoxes(std::initializer_list<QCheckBox *> boxes);
    void AddBox(QCheckBox *box);

    // Checks the box (a programmatic check: no click) and keeps it.
    void Show(QAbstractButton *box);
    // The mouse took the box's value.
    void Keep(QAbstractButton *box) { kept = box; }
    // The kept box checked again, none when nothing was kept yet; without
    // signals, so the correction runs no slot.
    void TakeBack();

private:
    QAbstractButton *kept = nullptr;
};
