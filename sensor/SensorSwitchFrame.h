#pragma once

#include "sensor/GrowingTitle.h"

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;

// What the three switch frames of the sensor page (ripple control, angle
// snapping, motion sync) share in both their layouts: a title, a two-state
// switch writing one byte of the device image (1 on, 0 off) through its
// writer, and an explanation as a tool tip. The switch's check state is the
// only state: a refused write flips it back.
//
// The first layout has the switch on the left, the title after it and a tips
// icon just after the title's text in every language. The second has the
// title on the left, aligned right towards the switch, and the explanation on
// the title itself.
class SensorSwitchFrame : public QFrame
{
    Q_OBJECT

public:
    using Writer = bool (*)(int on);

    // A programmatic change: no click, so nothing is written.
    void SetChecked(bool checked);
    // The tips icon, or in the second layout the switch, follows the text.
    void SetTitle(const QString &text);
    void SetTips(const QString &text);

protected:
    SensorSwitchFrame(QWidget *parent, Writer writer);

    // The derived frame's form, once set up: the first layout, with its tips
    // icon, or (tipsIcon null) the second.
    void SetUpSwitch(QToolButton *switchButton, QLabel *title, QLabel *tipsIcon);
    void SwitchClicked(bool checked);

private:
    const Writer writer;
    QToolButton *switchButton = nullptr;
    QLabel *title = nullptr;
    QLabel *tipsIcon = nullptr;
    GrowingTitle growingTitle; // the second layout's
};
