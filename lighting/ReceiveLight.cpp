/*
 * Edits the receiver's light bar by altering its record and sending it through
 * ChangeReceiverLightBar. Each handler passes a small function that touches only its own fields:
 * mode with the on flag, one level, or the three colour bytes. The result decides what follows for
 * mode and levels: an accepted value goes into its receiverLightLast variable, a refused one is
 * replaced on screen from there. Both sliders share LevelChanged, which is told them apart by the
 * store function and the variable's address.
 */
#include "lighting/ReceiveLight.h"
#include "ui_ReceiveLight.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/device/ReceiverLights.h"

#include <QSignalBlocker>

int receiverLightLastMode = 0;
// Starts below the shown range of 1..10, as the speed does, so the page's fill has to set both
// before a refusal can restore a real level.
int receiverLightLastBrightness = 0;
int receiverLightLastSpeed = 0;

namespace {

// Level 1 is stored as 0 and level 10 as 9. The level must be at least 1, since 0 would wrap to
// 255 in the byte.
void StoreBrightness(DongleLightBar &bar, int level)
{
    bar.brightness = quint8(level - 1);
}

void StoreSpeed(DongleLightBar &bar, int level)
{
    bar.speed = quint8(level - 1);
}

} // namespace

ReceiveLight::ReceiveLight(QWidget *parent) : LightEditor(parent), ui(new Ui::ReceiveLight)
{
    // Must run first: it creates the controls handed to TakeControls and connects the on_ slots by
    // object name.
    ui->setupUi(this);
    ui->line_3->hide();
    ui->line_4->hide();
    TakeControls({ui->TitleButton_5,
                  ui->LightMod_2,
                  {ui->label_9, ui->label_14, ui->label_15, ui->label_18, ui->label_19, ui->label_20, ui->label_21,
                   ui->label_22, ui->label_23},
                  ui->horizontalLight_2,
                  ui->horizontalSpeed_2,
                  ui->LightSpinBox_3,
                  ui->SpeedSpinBox_3,
                  {ui->RSpinBox_2, ui->GSpinBox_2, ui->BSpinBox_2},
                  ui->label_24,
                  ui->labelPreView_2,
                  {ui->AddR_2, ui->AddG_2, ui->AddB_2},
                  {ui->ReduceR_2, ui->ReduceG_2, ui->ReduceB_2},
                  LightPanel::PresetButtons(this, QStringLiteral("_2"))},
                 {ui->label_23, ui->label_24, ui->label_18, ui->labelPreView_2, ui->label_19, ui->label_20,
                  ui->label_21},
                 ui->label_22, ui->line_3, ui->line_4);
    // No layout yet: every control stays shown until the mode first changes.

    ConnectHub(&PostMsg::SigAllLanguage, this, &ReceiveLight::SlotAllLanguage);
    SlotAllLanguage(languageIndex);
}

ReceiveLight::~ReceiveLight() = default;

// --- texts

void ReceiveLight::SlotAllLanguage(int index)
{
    const auto text = [index](const char *key) { return LanguageText(lightTexts, index, QLatin1String(key)); };
    for (int mode = 0; mode < LightPanel::modeCount; ++mode)
        ui->LightMod_2->setItemText(mode, LanguageText(lightModeOptions, index, QString::number(mode)));
    ui->label_9->setText(text("receiverLight"));
    ui->label_14->setText(text("Brightness"));
    ui->label_15->setText(text("Speed"));
    ui->label_23->setText(text("Preview"));
    ui->label_18->setText(text("CustomColor"));
    ui->label_22->setText(text("Preset"));
}

// --- handlers

void ReceiveLight::on_LightMod_2_currentIndexChanged(int mode)
{
    // No entry (an index the box does not hold): nothing to send or show.
    if (mode < 0 || mode >= LightPanel::modeCount)
        return;
    if (WriteGateOpen()) {
        // Mode and on flag change together so that one send carries both: entry 3 gives mode 3 and
        // on 1, entry 0 gives mode 0 and on 0.
        const bool taken = ChangeReceiverLightBar([mode](DongleLightBar &bar) {
            bar.mode = quint8(mode);
            bar.on = mode != 0 ? 1 : 0;
        });
        // Returning here leaves the layout of the last accepted mode in place, and the blocker
        // stops the step back from being sent as another change.
        if (!taken) {
            const QSignalBlocker blocker(ui->LightMod_2);
            ui->LightMod_2->setCurrentIndex(receiverLightLastMode);
            return;
        }
        // Set only after an accepted send; with the gate closed the handler just applies the
        // layout, and the fill has to set this variable itself.
        receiverLightLastMode = mode;
    }
    ApplyModeLayout(mode);
}

// With level 4 accepted and the slider now at 7, the number shows 7 and the record gets 6. If
// taken, 7 becomes the accepted level; if refused, slider and number return to 4 while the record
// still holds 6.
void ReceiveLight::LevelChanged(QSlider *slider, QSpinBox *number, int level, int *lastAccepted,
                                void (*store)(DongleLightBar &bar, int level))
{
    // Before the gate test, so the number follows the slider even when nothing may be sent.
    number->setValue(level);
    if (!WriteGateOpen())
        return;
    if (!ChangeReceiverLightBar([store, level](DongleLightBar &bar) { store(bar, level); })) {
        // The refused byte stays in the record and goes out with the next send.
        const QSignalBlocker blocker(slider);
        // Without the blocker this would enter LevelChanged again and send the restored level too.
        slider->setValue(*lastAccepted);
        number->setValue(*lastAccepted);
        return;
    }
    *lastAccepted = level;
}

void ReceiveLight::on_horizontalLight_2_sliderMoved(int level)
{
    // Touches only the number box; sending is left to the valueChanged handler.
    ui->LightSpinBox_3->setValue(level);
}

void ReceiveLight::on_horizontalLight_2_valueChanged(int level)
{
    LevelChanged(ui->horizontalLight_2, ui->LightSpinBox_3, level, &receiverLightLastBrightness, &StoreBrightness);
}

void ReceiveLight::on_horizontalSpeed_2_sliderMoved(int level)
{
    ui->SpeedSpinBox_3->setValue(level);
}

void ReceiveLight::on_horizontalSpeed_2_valueChanged(int level)
{
    LevelChanged(ui->horizontalSpeed_2, ui->SpeedSpinBox_3, level, &receiverLightLastSpeed, &StoreSpeed);
}

void ReceiveLight::on_RSpinBox_2_valueChanged(int red)
{
    ColourChanged(red, ui->GSpinBox_2->value(), ui->BSpinBox_2->value());
}

void ReceiveLight::on_GSpinBox_2_valueChanged(int green)
{
    ColourChanged(ui->RSpinBox_2->value(), green, ui->BSpinBox_2->value());
}

void ReceiveLight::on_BSpinBox_2_valueChanged(int blue)
{
    ColourChanged(ui->RSpinBox_2->value(), ui->GSpinBox_2->value(), blue);
}

void ReceiveLight::ColourChanged(int red, int green, int blue)
{
    ShowPreview(red, green, blue);
    // lightPageUpdating is not tested here, so the page's fill has to block the colour boxes'
    // signals to avoid sending.
    if (!deviceWritesEnabled)
        return;
    // A refused colour stays shown, and in the record for the next send.
    static_cast<void>(ChangeReceiverLightBar([red, green, blue](DongleLightBar &bar) {
        // All three bytes are set in one change, so a single send carries the whole colour.
        bar.red = quint8(red);
        bar.green = quint8(green);
        bar.blue = quint8(blue);
    }));
}
