#pragma once

#include <QFrame>
#include <QString>

#include <array>

class QLabel;
class QToolButton;

// What the three switch frames of the sensor page (ripple control, angle
// snapping, motion sync) share: a title, a two-state switch writing one byte
// of the device image (1 on, 0 off) through its writer, and a tips icon that
// follows the title's length per language. The switch's check state is the
// only state: a refused write flips it back.
class SensorSwitchFrame : public QFrame
{
    Q_OBJECT

public:
    using Writer = bool (*)(int on);
    using TipsPositions = std::array<int, 3>; // tips icon x for languages 0, 1, 2

    // A programmatic change: no click, so nothing is written.
    void SetChecked(bool checked);
    void SetTitle(const QString &text);
    void SetTips(const QString &text);
    // Another index leaves the icon where it is.
    void MoveTipsIcon(int languageIndex);

protected:
    SensorSwitchFrame(QWidget *parent, Writer writer, const TipsPositions &tipsPositions);

    // The derived frame's form, once set up.
    void SetUpSwitch(QToolButton *switchButton, QLabel *title, QLabel *tipsIcon);
    void SwitchClicked(bool checked);

private:
    const Writer writer;
    const TipsPositions tipsPositions;
    QToolButton *switchButton = nullptr;
    QLabel *title = nullptr;
    QLabel *tipsIcon = nullptr;
};
