#include "lighting/SensorEffect.h"
#include "ui_SensorEffect.h"

#include "lighting/CheckedSlider.h"
#include "widgets/ComboBoxStyle.h"

#include "core/DeviceWriters.h"

#include <QSignalBlocker>

SensorEffect::SensorEffect(QWidget *parent) : DpiEffectFrame(parent), ui(new Ui::SensorEffect)
{
    ui->setupUi(this);
    SetUpFrame({ui->TitleButton_3, ui->label, ui->label_14, ui->label_15, ui->SpeedH, ui->SpeedSpinBox, ui->LightH,
                ui->LightSpinBox, ui->line, ui->line_2});
    ApplyComboBoxStyle(ui->Model, QStringLiteral("Sensor"));
}

SensorEffect::~SensorEffect() = default;

void SensorEffect::SetModeEnabled(bool enabled)
{
    ui->Model->setEnabled(enabled);
}

void SensorEffect::ShowChoice(int mode)
{
    const QSignalBlocker blocker(ui->Model);
    ui->Model->setCurrentIndex(mode);
}

void SensorEffect::SetChoiceText(int index, const QString &text)
{
    ui->Model->setItemText(index, text);
}

void SensorEffect::on_Model_currentIndexChanged(int index)
{
    // No item (a cleared list): no effect to write or show.
    if (index < 0 || index >= effectCount)
        return;
    if (WriteGuardOpen()) {
        if (!SetDpiLedMode(index)) {
            SetMode(currentMode);
            return;
        }
        currentMode = index;
    }
    ShowEffectControls(index);
}

void SensorEffect::on_SpeedH_sliderMoved(int value)
{
    CheckedSlider::SliderMoved(ui->SpeedH, ui->SpeedSpinBox, value);
}

void SensorEffect::on_SpeedH_valueChanged(int value)
{
    CheckedSlider::ValueChanged(ui->SpeedH, ui->SpeedSpinBox, value, WriteGuardOpen(), &SetDpiLedSpeed);
}

void SensorEffect::on_LightH_sliderMoved(int level)
{
    CheckedSlider::SliderMoved(ui->LightH, ui->LightSpinBox, level);
}

void SensorEffect::on_LightH_valueChanged(int level)
{
    CheckedSlider::ValueChanged(ui->LightH, ui->LightSpinBox, level, WriteGuardOpen(),
                                [](int shown) { return SetDpiLedBrightness(DpiLedBrightnessByte(shown)); });
}
