#pragma once

#include "sensor/SensorSwitchFrame.h"

#include <memory>

namespace Ui {
class MotionSyncB;
}

// The second layout of the motion sync switch frame, writing FlashDataMap::motionSync:
// the title on the left, the switch on the right, no tips icon.
class MotionSyncB : public SensorSwitchFrame
{
    Q_OBJECT

public:
    explicit MotionSyncB(QWidget *parent = nullptr);
    ~MotionSyncB() override;

private slots:
    void on_MotionSync_2_clicked(bool checked);

private:
    std::unique_ptr<Ui::MotionSyncB> ui;
};
