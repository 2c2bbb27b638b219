/*
 * Does the same work as StraightLine with its own form; the null tips icon makes SensorSwitchFrame
 * use its second layout.
 */
#include "sensor/StraightLineB.h"

#include "ui_StraightLineB.h"

#include "core/device/DeviceWriters.h"

StraightLineB::StraightLineB(QWidget *parent)
    : SensorSwitchFrame(parent, &SetStraightLine), ui(new Ui::StraightLineB)
{
    ui->setupUi(this);
    SetUpSwitch(ui->StraightLine_2, ui->label, nullptr);
}

StraightLineB::~StraightLineB()
{
}

void StraightLineB::on_StraightLine_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
