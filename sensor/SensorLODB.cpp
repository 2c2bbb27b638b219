/*
 * Shows the lift-off distance as a row of check boxes whose exclusive choice is held by a
 * ChoiceBoxGroup. Each click slot passes its box and device code to BoxClicked, which writes the
 * code and then either keeps the new box or takes the click back. PlaceBoxes lays out the row for
 * two or three boxes, and SetLod only shows a value.
 */
#include "sensor/SensorLODB.h"

#include "ui_SensorLODB.h"

#include "sensor/ChoiceBoxGroup.h"
#include "widgets/ThemeStyles.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"

namespace {

// Device codes of the boxes.
constexpr int lod07Code = 3;
constexpr int lod1Code = 1;
constexpr int lod2Code = 2;

// The row's places as the form has them, 0.7 mm shown.
constexpr int firstBoxX = 80;
constexpr int boxPitch = 85;

} // namespace

SensorLODB::SensorLODB(QWidget *parent) : QFrame(parent), ui(new Ui::SensorLODB), group(new ChoiceBoxGroup(this))
{
    ui->setupUi(this);
    ui->label->setStyleSheet(LabelStyle());
    group->AddBoxes({ui->MM0, ui->MM1, ui->MM2});
    ui->MM0->hide();
    title.Attach(ui->label, {ui->MM0, ui->MM1, ui->MM2});
}

SensorLODB::~SensorLODB()
{
}

void SensorLODB::SetTitle(const QString &text)
{
    title.SetText(text);
}

void SensorLODB::SetTips(const QString &text)
{
    ui->label->setToolTip(text);
}

void SensorLODB::PlaceBoxes(bool lod07Shown)
{
    const int x = firstBoxX + title.Shift();
    ui->MM0->setVisible(lod07Shown);
    const int first = lod07Shown ? 1 : 0;
    // Without a title shift the boxes stand at x 80, 165 and 250 with 0.7 mm shown; without it, 1
    // mm is at 80 and 2 mm at 165.
    ui->MM1->move(x + first * boxPitch, ui->MM1->y());
    ui->MM2->move(x + (first + 1) * boxPitch, ui->MM2->y());
    ui->MM0->move(x, ui->MM0->y());
}

void SensorLODB::ShowLod07()
{
    PlaceBoxes(true);
}

void SensorLODB::HideLod07()
{
    PlaceBoxes(false);
}

void SensorLODB::SetLodEnabled(bool enabled)
{
    ui->MM1->setEnabled(enabled);
    ui->MM2->setEnabled(enabled);
}

void SensorLODB::SetLod(int index)
{
    switch (index) {
    case 0:
        group->Show(ui->MM1);
        break;
    case 1:
        group->Show(ui->MM2);
        break;
    case 2:
        // isVisibleTo asks whether the box would show within this frame, so the test also holds
        // while the page itself is not on screen.
        if (ui->MM0->isVisibleTo(this))
            group->Show(ui->MM0);
        break;
    default:
        break;
    }
}

void SensorLODB::BoxClicked(QCheckBox *box, int code)
{
    if (!deviceWritesEnabled || sensorPageUpdating)
        return;
    // The click has already changed the box, so the group must be told either way whether the
    // choice stands.
    if (SetLiftOffDistance(code))
        group->Keep(box);
    else
        group->TakeBack();
}

void SensorLODB::on_MM0_clicked()
{
    BoxClicked(ui->MM0, lod07Code);
}

void SensorLODB::on_MM1_clicked()
{
    BoxClicked(ui->MM1, lod1Code);
}

void SensorLODB::on_MM2_clicked()
{
    BoxClicked(ui->MM2, lod2Code);
}
