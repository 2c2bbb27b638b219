#pragma once

#include "sensor/SensorSwitchFrame.h"

#include <memory>

namespace Ui {
class StraightLine;
}

// The sensor page's switch frame (angle snapping), writing FlashDataMap::straightLine.
class StraightLine : public SensorSwitchFrame
{
    Q_OBJECT

public:
    explicit StraightLine(QWidget *parent = nullptr);
    ~StraightLine() override;

private slots:
    void on_StraightLine_2_clicked(bool checked);

private:
    std::unique_ptr<Ui::StraightLine> ui;
};
