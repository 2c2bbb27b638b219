/*
 * Sends the long-range mode to the receiver when the box changes state, whether by the user or by
 * SetChecked, because the write hangs on toggled and not on clicked. ShowOff and the way back
 * after a failed send block the box's signals, so they change only what is shown.
 */
#include "advanced/LongMode.h"

#include "ui_LongMode.h"

#include "advanced/AdvancedStyles.h"
#include "widgets/ThemeStyles.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/device/ReceiverLongRange.h"

#include <QSignalBlocker>

LongMode::LongMode(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::LongMode>())
{
    ui->setupUi(this);
    ui->TitleButton_3->setStyleSheet(AdvancedStyles::TitleMarker(QStringLiteral("TitleButton_3")));
    ui->label_5->setStyleSheet(LabelStyle());
    ui->label_6->setStyleSheet(LabelStyle());
    ui->checkBox->setStyleSheet(
        AdvancedStyles::CheckBox(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("CheckBoxChecked.png")),
                                 Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("CheckBox.png"))));
    ConnectHub(&PostMsg::SigAllLanguage, this, &LongMode::SlotAllLanguage);
    SlotAllLanguage(languageIndex);
}

LongMode::~LongMode() = default;

void LongMode::SetChecked(bool on)
{
    ui->checkBox->setChecked(on);
}

void LongMode::ShowOff()
{
    // Unblocked, the uncheck would reach on_checkBox_toggled and send the mode to the receiver.
    const QSignalBlocker blocker(ui->checkBox);
    ui->checkBox->setChecked(false);
}

bool LongMode::Checked() const
{
    return ui->checkBox->isChecked();
}

void LongMode::SlotAllLanguage(int index)
{
    ui->label_5->setText(LanguageText(advancedSettingsTexts, index, QStringLiteral("LongDistance")));
    ui->label_6->setText(LanguageText(advancedSettingsTexts, index, QStringLiteral("LongDistanceTips")));
}

void LongMode::on_checkBox_toggled(bool on)
{
    if (!deviceWritesEnabled)
        return;
    if (SendLongRangeMode(on))
        return;
    // A failed send is announced first, then the box returns to its former state. That return is a
    // toggle too: without the blocker it would enter this slot again and send the opposite mode.
    PostMsg::GetInstance()->EmitSigMouseOffLineo(0);
    const QSignalBlocker blocker(ui->checkBox);
    ui->checkBox->setChecked(!on);
}
