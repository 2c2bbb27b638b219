#pragma once

#include <QFrame>

#include <memory>

#include "core/protocol/ImageFieldCodes.h"

namespace Ui {
class StopCloseTime;
class StopCloseTimeB;
}

// The sleep-time combo's items are the first eight sleepCodes; the page
// reads back exactly those.
constexpr int sleepItemCount = 8;
// The item of a sleep code among the eight; -1 for any other code.
int SleepIndexForCode(int code);

// The advanced page's sleep-time frame: one combo whose choice goes to the
// mouse through SetLightOffTime.
class StopCloseTime : public QFrame
{
    Q_OBJECT

public:
    explicit StopCloseTime(QWidget *parent = nullptr);
    ~StopCloseTime() override;

    // Selects the item without any write and takes it as accepted.
    void SetSleepIndex(int index);
    void SetItemText(int index, const QString &text);

private slots:
    void on_StopClose_activated(int index);

private:
    std::unique_ptr<Ui::StopCloseTime> ui;
    int acceptedIndex = 0;
};

// The slider layout of the same setting, writing the lighting page's codes.
// A position the mouse refuses goes back to the one set last or taken.
class StopCloseTimeB : public QFrame
{
    Q_OBJECT

public:
    explicit StopCloseTimeB(QWidget *parent = nullptr);
    ~StopCloseTimeB() override;

    // Moves the slider to position index + 1 without any write, kept as the
    // position a refused one goes back to.
    void SetSleepIndex(int index);
    // Item 0 (10 s) gives the seconds unit, item 7 (15 min) the minutes unit.
    void SetItemText(int index, const QString &text);

private slots:
    void on_StopClose_sliderMoved(int position);
    void on_StopClose_valueChanged(int position);

private:
    void ShowTime(int position);

    std::unique_ptr<Ui::StopCloseTimeB> ui;
    QString secondsUnit;
    QString minutesUnit;
    int keptPosition = 0;
};
