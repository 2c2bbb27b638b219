/*
 * Shows the report rates as check boxes, with a ChoiceBoxGroup holding the exclusive choice and
 * the one to return to. The position of a box in the group is its index in ReportRates::rates, for
 * showing as well as for writing. A click is written first, and then the group either keeps the
 * box or takes the click back.
 */
#include "sensor/SensorRateB.h"

#include "ui_SensorRateB.h"

#include "sensor/ChoiceBoxGroup.h"
#include "widgets/ThemeStyles.h"
#include "sensor/ReportRates.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/PostMsg.h"

#include <type_traits>

SensorRateB::SensorRateB(QWidget *parent) : QFrame(parent), ui(new Ui::SensorRateB), group(new ChoiceBoxGroup(this))
{
    ui->setupUi(this);
    ui->label->setStyleSheet(LabelStyle());
    QCheckBox *const boxes[] = {ui->Button125HZ,  ui->Button250HZ,  ui->Button500HZ, ui->Button1000HZ,
                                ui->Button2000HZ, ui->Button4000HZ, ui->Button8000HZ};
    static_assert(std::extent_v<decltype(boxes)> == ReportRates::rateCount,
                  "the form holds a box per report rate, in rate order");
    // The same boxes in the same order go to the group, which gives them their rate index, and to
    // the title, which moves them when it grows.
    QList<QWidget *> row;
    for (QCheckBox *box : boxes) {
        group->AddBox(box);
        row << box;
    }
    title.Attach(ui->label, row);
}

SensorRateB::~SensorRateB()
{
}

void SensorRateB::SetTitle(const QString &text)
{
    title.SetText(text);
}

void SensorRateB::ShowRateRange(int range)
{
    ReportRates::ShowRange(group->buttons(), range);
}

void SensorRateB::SetRate(int index)
{
    const QList<QAbstractButton *> boxes = group->buttons();
    // Checked before at(), which must not be given an index outside the list.
    if (index < 0 || index >= boxes.size()) {
        qWarning("Report rate index %d has no box", index);
        return;
    }
    group->Show(boxes.at(index));
}

void SensorRateB::RateClicked(int index, bool checked)
{
    // A click that leaves its box unchecked chooses no rate and is not written.
    if (!checked || !deviceWritesEnabled)
        return;
    if (!SetReportRate(ReportRates::rates[index].code)) {
        group->TakeBack();
        return;
    }
    // Kept only once the write has succeeded, so a later TakeBack returns to a rate the device
    // accepted or the page showed.
    group->Keep(group->buttons().at(index));
    PostMsg::GetInstance()->EmitSigHideModel(ReportRates::FastFlag(index));
}

// Like the six slots below, connected by object name in setupUi; the number is the box's place in
// the constructor's list.
void SensorRateB::on_Button125HZ_clicked(bool checked)
{
    RateClicked(0, checked);
}

void SensorRateB::on_Button250HZ_clicked(bool checked)
{
    RateClicked(1, checked);
}

void SensorRateB::on_Button500HZ_clicked(bool checked)
{
    RateClicked(2, checked);
}

void SensorRateB::on_Button1000HZ_clicked(bool checked)
{
    RateClicked(3, checked);
}

void SensorRateB::on_Button2000HZ_clicked(bool checked)
{
    RateClicked(4, checked);
}

void SensorRateB::on_Button4000HZ_clicked(bool checked)
{
    RateClicked(5, checked);
}

void SensorRateB::on_Button8000HZ_clicked(bool checked)
{
    RateClicked(6, checked);
}
