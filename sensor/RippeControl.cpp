#include "sensor/RippeControl.h"

#include "ui_RippeControl.h"

#include "core/DeviceWriters.h"

RippeControl::RippeControl(QWidget *parent)
    : SensorSwitchFrame(parent, &SetRippleControl, {175,120,175}), ui(new Ui::RippeControl)
{
    ui->setupUi(this);
    SetUpSwitch(ui->RippeControl_2, ui->label, ui->label_2);
}

RippeControl::~RippeControl()
{
    delete ui;
}

void RippeControl::on_RippeControl_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
