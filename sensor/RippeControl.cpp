/*
 * Passes SetRippleControl and the form's widgets to SensorSwitchFrame, which handles each click;
 * the destructor sits where Ui::RippeControl is complete.
 */
#include "sensor/RippeControl.h"

#include "ui_RippeControl.h"

#include "core/device/DeviceWriters.h"

RippeControl::RippeControl(QWidget *parent)
    : SensorSwitchFrame(parent, &SetRippleControl), ui(new Ui::RippeControl)
{
    ui->setupUi(this);
    SetUpSwitch(ui->RippeControl_2, ui->label, ui->label_2);
}

RippeControl::~RippeControl()
{
}

void RippeControl::on_RippeControl_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
