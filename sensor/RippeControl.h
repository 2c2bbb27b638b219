#pragma once

#include "sensor/SensorSwitchFrame.h"

#include <memory>

namespace Ui {
class RippeControl;
}

// The sensor page's switch frame (ripple control), writing FlashDataMap::rippleControl.
class RippeControl : public SensorSwitchFrame
{
    Q_OBJECT

public:
    explicit RippeControl(QWidget *parent = nullptr);
    ~RippeControl() override;

private slots:
    void on_RippeControl_2_clicked(bool checked);

private:
    std::unique_ptr<Ui::RippeControl> ui;
};
