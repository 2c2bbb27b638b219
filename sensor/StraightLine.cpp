#include "sensor/StraightLine.h"

#include "ui_StraightLine.h"

#include "core/DeviceWriters.h"

StraightLine::StraightLine(QWidget *parent)
    : SensorSwitchFrame(parent, &SetStraightLine, {170,120,175}), ui(new Ui::StraightLine)
{
    ui->setupUi(this);
    SetUpSwitch(ui->StraightLine_2, ui->label, ui->label_2);
}

StraightLine::~StraightLine()
{
    delete ui;
}

void StraightLine::on_StraightLine_2_clicked(bool checked)
{
    SwitchClicked(checked);
}
