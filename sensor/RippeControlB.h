#pragma once

#include "sensor/SensorSwitchFrame.h"

#include <memory>

namespace Ui {
class RippeControlB;
}

// The second layout of the ripple control switch frame, writing FlashDataMap::rippleControl:
// the title on the left, the switch on the right, no tips icon.
class RippeControlB : public SensorSwitchFrame
{
    Q_OBJECT

public:
    explicit RippeControlB(QWidget *parent = nullptr);
    ~RippeControlB() override;

private slots:
    void on_RippeControl_2_clicked(bool checked);

private:
    std::unique_ptr<Ui::RippeControlB> ui;
};
