/*
 * Passes SetRippleControl, the form's switch and one label to SensorSwitchFrame, with null for the
 * second label, and forwards clicks there.
 */
#include "sensor/RippeControlB.h"

#include "ui_RippeControlB.h"

#include "core/device/DeviceWriters.h"

RippeControlB::RippeControlB(QWidget *parent)
    : SensorSwitchFrame(parent, &SetRippleControl), ui(new Ui::RippeControlB)
{
    ui->setupUi(this);
    SetUpSwitch(ui->RippeControl_2, ui->label, nullptr);
}

RippeControlB::~RippeControlB()
{
}

void RippeControlB::on_RippeControl_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
