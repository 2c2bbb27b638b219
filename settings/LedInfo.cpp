/*
 * Keeps three exclusive check boxes in step with the indication mode found in the receiver's light
 * records. The constructor groups the boxes and connects the hub signal, so records are handled
 * whether or not the dialog is shown. SlotRGBValue drops a record unless the selected device
 * qualifies, then ticks the box for its mode. Data flows one way: a click on a box changes only
 * the tick.
 */
#include "settings/LedInfo.h"
#include "ui_LedInfo.h"

#include "settings/SettingsDialogKit.h"

#include "widgets/LightPanel.h"
#include "widgets/ThemeStyles.h"

#include "core/device/DeviceAllInfo.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/HubConnect.h"
#include "core/product/Pictures.h"
#include "core/product/ProductModels.h"
#include "core/product/ThemeColors.h"

#include <QButtonGroup>

namespace {

// The indication modes the three options stand for, in form order.
constexpr int firstIndicationMode = 1;
// Sizes both the range check and the option array; a further option must also join the box lists
// in the constructor and SetStyles.
constexpr int indicationModeCount = 3;

// The opened model has an indication mode, and is a 4K receiver off its
// cable.
bool SelectedDeviceShowsLedMode()
{
    // One copy serves both tests, so they judge the same device.
    const DeviceAllInfo selected = SelectedDevice();
    return ProductModel(selected.driveIndex).HasIndicationMode() && HasIndicationLight(selected);
}

} // namespace

LedInfo::LedInfo(QWidget *parent) : QDialog(parent), ui(new Ui::LedInfo)
{
    ui->setupUi(this);
    optionGroup = new QButtonGroup(this);
    optionGroup->setExclusive(true);
    SettingsDialogKit::LookWhenFirstShown(this, [this] { SetStyles(); });
    for (QCheckBox *option : {ui->ReUntil, ui->ReUntil_2, ui->ReUntil_3})
        optionGroup->addButton(option);
    ConnectHub(&PostMsg::SigRGBValue, this, &LedInfo::SlotRGBValue);
    SettingsDialogKit::PrepareUnparented(this);
}

// Defined here because unique_ptr needs the complete Ui::LedInfo, which the header only declares.
LedInfo::~LedInfo() = default;

void LedInfo::SetStyles()
{
    const QString label = ThemeColors::Style(QStringLiteral("LabelColor"));
    ui->label_14->setStyleSheet(LabelStyle());
    ui->TitleButton_7->setStyleSheet(
        LightPanelStyles::TitleMark(QStringLiteral("TitleButton_7"), Pictures::Url("FormSetting", "Title.png")));
    const QString option = QStringLiteral("QCheckBox{color: %1;}QCheckBox:indicator::checked {image: %2;}"
                                          "QCheckBox::indicator::unchecked {image: %3;}")
                               .arg(label, Pictures::Url("FormSetting", "CheckBoxCheck.png"),
                                    Pictures::Url("FormSetting", "CheckBox2.png"));
    for (QCheckBox *box : {ui->ReUntil, ui->ReUntil_2, ui->ReUntil_3})
        box->setStyleSheet(option);
    ui->LedInfoFrame->setStyleSheet(
        LightPanelStyles::Picture(QStringLiteral("LedInfoFrame"), Pictures::Url("FormSetting", "Back.png")));
    // The #name selector keeps the transparent look to the edit itself; its child widgets, such as
    // scroll bars, do not match.
    for (QTextEdit *edit : {ui->textEdit_2, ui->textEdit_3, ui->textEdit_4})
        edit->setStyleSheet(QStringLiteral("#%1{border: transparent;background-color: transparent;color: %2;}")
                                .arg(edit->objectName(), label));
    ui->CloseButton->setStyleSheet(SettingsDialogKit::CloseButton(Pictures::Url("FormSetting", "Close.png"),
                                                                  Pictures::Url("FormSetting", "CloseHover.png"),
                                                                  Pictures::Url("FormSetting", "CloseClick.png")));
}

void LedInfo::SlotRGBValue(DongleRGB *record)
{
    if (!SelectedDeviceShowsLedMode())
        return;
    // The list type is spelled out because the widgets' differing pointer types would defeat
    // deduction.
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->TitleButton_7, ui->label_14, ui->ReUntil, ui->ReUntil_2,
                                                             ui->ReUntil_3, ui->textEdit_2, ui->textEdit_3,
                                                             ui->textEdit_4})
        widget->show();
    const int mode = record->ledMode;
    // Another mode ticks none and leaves the tick as it is.
    if (mode < firstIndicationMode || mode >= firstIndicationMode + indicationModeCount)
        return;
    // The order must follow the modes: mode 2 gives index 1, ReUntil_2.
    QCheckBox *const options[indicationModeCount] = {ui->ReUntil, ui->ReUntil_2, ui->ReUntil_3};
    // The exclusive group unticks the previous option.
    options[mode - firstIndicationMode]->setChecked(true);
}

// setupUi connects this slot by its name, so renaming it or the button breaks the link.
void LedInfo::on_CloseButton_clicked()
{
    SettingsDialogKit::CloseWithButtonCheck(this);
}
