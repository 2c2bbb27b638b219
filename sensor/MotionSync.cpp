/*
 * Passes SetMotionSync and the form's widgets to SensorSwitchFrame, which handles each click; the
 * destructor sits where Ui::MotionSync is complete.
 */
#include "sensor/MotionSync.h"

#include "ui_MotionSync.h"

#include "core/device/DeviceWriters.h"

MotionSync::MotionSync(QWidget *parent)
    : SensorSwitchFrame(parent, &SetMotionSync), ui(new Ui::MotionSync)
{
    ui->setupUi(this);
    SetUpSwitch(ui->MotionSync_2, ui->label, ui->label_2);
}

MotionSync::~MotionSync()
{
}

void MotionSync::on_MotionSync_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
