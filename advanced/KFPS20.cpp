/*
 * Shows a titled switch whose clicks go to the device through SetKfps20Mode, and turns it back
 * when that call returns false. Changes made by the program go through SetSwitchChecked and reach
 * no write, because the write hangs on clicked, which setChecked does not emit. The texts are
 * filled in at construction and again at each SigAllLanguage.
 */
#include "advanced/KFPS20.h"

#include "ui_KFPS20.h"

#include "advanced/AdvancedStyles.h"
#include "widgets/ThemeStyles.h"
#include "core/device/DeviceWriters.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"

KFPS20::KFPS20(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::KFPS20>())
{
    ui->setupUi(this);
    ui->TitleButton_2->setStyleSheet(AdvancedStyles::TitleMarker(QStringLiteral("TitleButton_2")));
    ui->label_3->setStyleSheet(LabelStyle());
    ui->Error_2->setStyleSheet(AdvancedStyles::Tips());
    ui->KFPS->setStyleSheet(
        QStringLiteral("#KFPS{color: rgb(255, 255, 255);border:0px;background-position:center;"
                       "background-repeat:no-repeat;background-image: %1;}#KFPS:checked {background-image: %2;}")
            .arg(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("Close.png")),
                 Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("Open.png"))));
    ConnectHub(&PostMsg::SigAllLanguage, this, &KFPS20::SlotAllLanguage);
    // The signal reports later changes only, so the first texts are set from the current
    // languageIndex.
    SlotAllLanguage(languageIndex);
}

KFPS20::~KFPS20() = default;

void KFPS20::SetSwitchChecked(bool on)
{
    ui->KFPS->setChecked(on);
}

void KFPS20::MoveTipsIcon(int x, int y)
{
    ui->Error_2->move(x, y);
}

void KFPS20::SlotAllLanguage(int index)
{
    ui->label_3->setText(LanguageText(advancedSettingsTexts, index, QStringLiteral("scanningTitle")));
    ui->Error_2->setToolTip(LanguageText(advancedSettingsTexts, index, QStringLiteral("scanningTips")));
}

void KFPS20::on_KFPS_clicked(bool checked)
{
    // The button has already flipped when clicked arrives, so a refused write has to flip it back.
    if (!SetKfps20Mode(checked ? 1 : 0))
        ui->KFPS->setChecked(!checked);
}
