/*
 * Joins the form's switch, title and tips icon to SensorSwitchFrame, with SetStraightLine as the
 * writer, and forwards the switch's clicks.
 */
#include "sensor/StraightLine.h"

#include "ui_StraightLine.h"

#include "core/device/DeviceWriters.h"

StraightLine::StraightLine(QWidget *parent)
    : SensorSwitchFrame(parent, &SetStraightLine), ui(new Ui::StraightLine)
{
    ui->setupUi(this);
    SetUpSwitch(ui->StraightLine_2, ui->label, ui->label_2);
}

StraightLine::~StraightLine()
{
}

void StraightLine::on_StraightLine_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
