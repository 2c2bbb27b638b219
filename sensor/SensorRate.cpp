/*
 * Offers the report rates as exclusive buttons and links a button's position, its entry in
 * ReportRates::rates and the device code found there. SetRate checks and announces a rate without
 * writing it. A click goes through RateClicked, which writes first and announces only a rate that
 * was accepted; after a refusal it calls SetRate with the remembered rateIndex.
 */
#include "sensor/SensorRate.h"

#include "ui_SensorRate.h"

#include <QButtonGroup>

#include <type_traits>

#include "sensor/ReportRates.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"
#include "core/product/ThemeColors.h"

SensorRate::SensorRate(QWidget *parent) : QFrame(parent), ui(new Ui::SensorRate), group(new QButtonGroup(this))
{
    ui->setupUi(this);
    group->setExclusive(true);
    const QString style =
        QStringLiteral("QToolButton{border: none; background-image: %1; background-position: center;"
                       " background-repeat: no-repeat; padding-left: 0px; color: %2;}"
                       "QToolButton:checked{background-image: %3;}")
            .arg(Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("ReportRate.png")),
                 ThemeColors::Style(QStringLiteral("ButtonColor")),
                 Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("ReportRateClick.png")));
    QToolButton *const buttons[] = {ui->Button125HZ,  ui->Button250HZ,  ui->Button500HZ, ui->Button1000HZ,
                                    ui->Button2000HZ, ui->Button4000HZ, ui->Button8000HZ};
    // Checks the count only; the order of the list above has to be kept by hand.
    static_assert(std::extent_v<decltype(buttons)> == ReportRates::rateCount,
                  "the form holds a button per report rate, in rate order");
    // QButtonGroup::buttons() returns the buttons in the order they were added, and SetRate uses
    // that position as the rate index.
    for (QToolButton *button : buttons) {
        group->addButton(button);
        button->setStyleSheet(style);
    }
    ui->label->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColors::Style(QStringLiteral("LabelColor"))));
}

SensorRate::~SensorRate()
{
}

void SensorRate::SetTitle(const QString &text)
{
    ui->label->setText(text);
}

void SensorRate::ShowRateRange(int range)
{
    // The whole group is passed and stays complete, so a hidden button does not shift the index of
    // the others.
    ReportRates::ShowRange(group->buttons(), range);
}

void SensorRate::SetRate(int index)
{
    rateIndex = index;
    const QList<QAbstractButton *> buttons = group->buttons();
    if (index < 0 || index >= buttons.size()) {
        qWarning("Report rate index %d has no button", index);
        return;
    }
    // setChecked emits no clicked signal, so showing a rate never reaches RateClicked and writes
    // nothing.
    buttons.at(index)->setChecked(true);
    PostMsg::GetInstance()->EmitSigAddReport(ReportRates::rates[index].hertz);
}

void SensorRate::RateClicked(int index, bool checked)
{
    if (!checked || !deviceWritesEnabled)
        return;
    // The device takes the code from the table, not the button's index.
    if (!SetReportRate(ReportRates::rates[index].code)) {
        // Back to the last confirmed rate, announced again.
        SetRate(rateIndex);
        return;
    }
    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigAddReport(ReportRates::rates[index].hertz);
    rateIndex = index;
    // Sent only after a successful write; SetRate does not send it, so showing a rate leaves the
    // page's mode as it is.
    hub->EmitSigHideModel(ReportRates::FastFlag(index));
}

// setupUi connects this slot and the six below by name (on_, object name, signal): renaming a
// button in the form without its slot breaks the link. The number passed is the button's place in
// the constructor's list.
void SensorRate::on_Button125HZ_clicked(bool checked)
{
    RateClicked(0, checked);
}

void SensorRate::on_Button250HZ_clicked(bool checked)
{
    RateClicked(1, checked);
}

void SensorRate::on_Button500HZ_clicked(bool checked)
{
    RateClicked(2, checked);
}

void SensorRate::on_Button1000HZ_clicked(bool checked)
{
    RateClicked(3, checked);
}

void SensorRate::on_Button2000HZ_clicked(bool checked)
{
    RateClicked(4, checked);
}

void SensorRate::on_Button4000HZ_clicked(bool checked)
{
    RateClicked(5, checked);
}

void SensorRate::on_Button8000HZ_clicked(bool checked)
{
    RateClicked(6, checked);
}
