/*
 * Passes SetMotionSync, the form's switch and one label to SensorSwitchFrame, with null for the
 * second label, and forwards clicks there.
 */
#include "sensor/MotionSyncB.h"

#include "ui_MotionSyncB.h"

#include "core/device/DeviceWriters.h"

MotionSyncB::MotionSyncB(QWidget *parent)
    : SensorSwitchFrame(parent, &SetMotionSync), ui(new Ui::MotionSyncB)
{
    ui->setupUi(this);
    SetUpSwitch(ui->MotionSync_2, ui->label, nullptr);
}

MotionSyncB::~MotionSyncB()
{
}

void MotionSyncB::on_MotionSync_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
