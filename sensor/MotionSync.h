#pragma once

#include "sensor/SensorSwitchFrame.h"

#include <memory>

namespace Ui {
class MotionSync;
}

// The sensor page's switch frame (motion sync), writing FlashDataMap::motionSync.
class MotionSync : public SensorSwitchFrame
{
    Q_OBJECT

public:
    explicit MotionSync(QWidget *parent = nullptr);
    ~MotionSync() override;

private slots:
    void on_MotionSync_2_clicked(bool checked);

private:
    std::unique_ptr<Ui::MotionSync> ui;
};
