#pragma once

#include "sensor/SensorSwitchFrame.h"

#include <memory>

namespace Ui {
class StraightLineB;
}

// The second layout of the angle snapping switch frame, writing FlashDataMap::straightLine:
// the title on the left, the switch on the right, no tips icon.
class StraightLineB : public SensorSwitchFrame
{
    Q_OBJECT

public:
    explicit StraightLineB(QWidget *parent = nullptr);
    ~StraightLineB() override;

private slots:
    void on_StraightLine_2_clicked(bool checked);

private:
    std::unique_ptr<Ui::StraightLineB> ui;
};
