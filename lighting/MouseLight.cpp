/*
 * Shows the mouse's light settings and hands each change to the light writers. ShowImage carries
 * the stored bytes to the controls, and a user's change comes back through the on_ handlers, where
 * WriteGateOpen or deviceWritesEnabled decides between writing and merely showing. A fill with
 * lightPageUpdating set therefore runs the mode handler for its layout alone. mouseLightLastMode
 * links the two directions: the fill and an accepted mode write set it, and a refused mode write
 * reads it back.
 */
#include "lighting/MouseLight.h"
#include "ui_MouseLight.h"

#include "lighting/CheckedSlider.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/protocol/FlashDataMap.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"

#include <QSignalBlocker>

int mouseLightLastMode = 0;

MouseLight::MouseLight(QWidget *parent) : LightEditor(parent), ui(new Ui::MouseLight)
{
    // setupUi creates the controls and connects the on_ slots by object name, so it has to come
    // before TakeControls and everything else that uses a ui pointer. Renaming a control in the
    // form silently cuts off its handler.
    ui->setupUi(this);
    ui->line->hide();
    ui->line_2->hide();
    TakeControls({ui->TitleButton_4,
                  ui->LightMod,
                  {ui->label, ui->label_2, ui->label_3, ui->label_4, ui->label_6, ui->label_8, ui->label_13},
                  ui->horizontalLight,
                  ui->horizontalSpeed,
                  ui->LightSpinBox_2,
                  ui->SpeedSpinBox_2,
                  {ui->RSpinBox, ui->GSpinBox, ui->BSpinBox},
                  ui->label_7,
                  ui->labelPreView,
                  {ui->AddR, ui->AddG, ui->AddB},
                  {ui->ReduceR, ui->ReduceG, ui->ReduceB},
                  LightPanel::PresetButtons(this)},
                 {ui->label_6, ui->label_7, ui->label_8, ui->labelPreView, ui->label_11, ui->label_10, ui->label_12},
                 ui->label_13, ui->line, ui->line_2);
    SetStyles();
    // The form's entry: the off layout, with writes not yet open.
    ApplyModeLayout(ui->LightMod->currentIndex());

    ConnectHub(&PostMsg::SigAllLanguage, this, &MouseLight::SlotAllLanguage);
    // The connection only reports later language changes, so the first texts are set by this
    // direct call.
    SlotAllLanguage(languageIndex);
}

// Defined here because the header only forward-declares Ui::MouseLight, and unique_ptr needs the
// complete type to delete it.
MouseLight::~MouseLight() = default;

void MouseLight::SetStyles()
{
    ui->RippeControl->setStyleSheet(
        QStringLiteral("#RippeControl{color: rgb(255, 255, 255);}")
        + LightPanelStyles::Picture(QStringLiteral("RippeControl"), Pictures::Url("Light", "Close.png"))
        + QStringLiteral("#RippeControl:checked{background-image: %1;}").arg(Pictures::Url("Light", "Open.png")));
}

void MouseLight::SetMovingOffChecked(bool checked)
{
    ui->RippeControl->setChecked(checked);
}

// Each level goes to both slider and number box, since blocked value signals keep one from
// updating the other. A stored 0 is shown as 1 and a stored 9 as 10.
void MouseLight::ShowImage(const FlashDataMap &image)
{
    SetBrightnessSlider(image.lightBrightness + 1);
    SetBrightnessNumber(image.lightBrightness + 1);
    SetSpeedSlider(image.lightSpeed + 1);
    SetSpeedNumber(image.lightSpeed + 1);
    SetColor(image.lightRed, image.lightGreen, image.lightBlue);
    // While the light is off its stored mode is not shown: lightOn 0 with lightMode 3 gives entry
    // 0.
    const int mode = image.lightOn ? image.lightMode : 0;
    // Recorded here because the mode handler updates it only when the write gate is open, which it
    // is not during a fill. Without this a later refusal would return to a mode from before the
    // fill.
    mouseLightLastMode = mode;
    SetModeIndex(mode);
    SetMovingOffChecked(image.lightsOffWhileMoving != 0);
}

// --- texts

void MouseLight::SlotAllLanguage(int index)
{
    const auto text = [index](const char *key) { return LanguageText(lightTexts, index, QLatin1String(key)); };
    ui->label->setText(text("LightMode"));
    // Renames entries the form already holds, so the selected index stays and the mode handler
    // does not run.
    for (int mode = 0; mode < LightPanel::modeCount; ++mode)
        ui->LightMod->setItemText(mode, LanguageText(lightModeOptions, index, QString::number(mode)));
    ui->label_2->setText(text("Brightness"));
    ui->label_3->setText(text("Speed"));
    ui->label_4->setText(text("MovingOffLight"));
    ui->label_6->setText(text("Preview"));
    ui->label_8->setText(text("CustomColor"));
    ui->label_13->setText(text("Preset"));
    ui->label_11->setText(QStringLiteral("R:"));
    ui->label_10->setText(QStringLiteral("G:"));
    ui->label_12->setText(QStringLiteral("B:"));
}

// --- handlers

void MouseLight::on_LightMod_currentIndexChanged(int mode)
{
    // No entry (an index the box does not hold): no mode to write or show.
    if (mode < 0 || mode >= LightPanel::modeCount)
        return;
    if (WriteGateOpen()) {
        // A refusal returns before ApplyModeLayout, so the layout still fits the mode the box goes
        // back to. The blocker keeps that step back from being written as a new change.
        if (!SetLightMode(mode)) {
            const QSignalBlocker blocker(ui->LightMod);
            ui->LightMod->setCurrentIndex(mouseLightLastMode);
            return;
        }
        mouseLightLastMode = mode;
        // setChecked does not emit clicked, so on_RippeControl_clicked does not run and the
        // switch's byte needs its own write below.
        if (mode == 0) {
            // The light off turns the moving-off switch off with it.
            ui->RippeControl->setChecked(false);
            if (!SetLightsOffWhileMoving(0)) {
                const QSignalBlocker blocker(ui->RippeControl);
                ui->RippeControl->setChecked(true);
            }
        }
    }
    ApplyModeLayout(mode);
}

void MouseLight::on_horizontalLight_valueChanged(int level)
{
    // The writer takes the stored value, one below the level shown: level 10 is written as 9.
    CheckedSlider::ValueChanged(ui->horizontalLight, ui->LightSpinBox_2, level, WriteGateOpen(),
                                [](int shown) { return SetLightBrightness(shown - 1); });
}

void MouseLight::on_horizontalLight_sliderMoved(int level)
{
    CheckedSlider::SliderMoved(ui->horizontalLight, ui->LightSpinBox_2, level);
}

void MouseLight::on_horizontalSpeed_valueChanged(int level)
{
    CheckedSlider::ValueChanged(ui->horizontalSpeed, ui->SpeedSpinBox_2, level, WriteGateOpen(),
                                [](int shown) { return SetLightSpeed(shown - 1); });
}

void MouseLight::on_horizontalSpeed_sliderMoved(int level)
{
    CheckedSlider::SliderMoved(ui->horizontalSpeed, ui->SpeedSpinBox_2, level);
}

void MouseLight::on_RSpinBox_valueChanged(int red)
{
    // The changed box's value comes from the signal, the other two are read from their boxes, so a
    // complete colour is passed on each time.
    ColourChanged(red, ui->GSpinBox->value(), ui->BSpinBox->value());
}

void MouseLight::on_GSpinBox_valueChanged(int green)
{
    ColourChanged(ui->RSpinBox->value(), green, ui->BSpinBox->value());
}

void MouseLight::on_BSpinBox_valueChanged(int blue)
{
    ColourChanged(ui->RSpinBox->value(), ui->GSpinBox->value(), blue);
}

void MouseLight::ColourChanged(int red, int green, int blue)
{
    ShowPreview(red, green, blue);
    // Unlike WriteGateOpen this does not look at lightPageUpdating, so a fill must block the
    // colour boxes' signals or it would write the colour it is showing.
    if (!deviceWritesEnabled)
        return;
    // A refused colour stays shown until the page's next fill.
    static_cast<void>(SetLightColor(red, green, blue));
}

void MouseLight::on_RippeControl_clicked(bool checked)
{
    if (!WriteGateOpen())
        return;
    // checked is the state after the click, so its opposite is the state to restore.
    if (!SetLightsOffWhileMoving(checked ? 1 : 0)) {
        const QSignalBlocker blocker(ui->RippeControl);
        ui->RippeControl->setChecked(!checked);
    }
}
