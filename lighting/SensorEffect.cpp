/*
 * Connects a drop-down list and two sliders to the DPI-light handling in DpiEffectFrame. The slots
 * pass the form's signals straight to the base class, and ShowChoice and SetChoiceText are the
 * overrides that give it access to the list.
 */
#include "lighting/SensorEffect.h"
#include "ui_SensorEffect.h"

#include "widgets/ComboBoxStyle.h"


#include <QSignalBlocker>

SensorEffect::SensorEffect(QWidget *parent) : DpiEffectFrame(parent), ui(new Ui::SensorEffect)
{
    ui->setupUi(this);
    // Needs the controls setupUi has just created.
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
    // Without the blocker, showing an effect would come back through on_Model_currentIndexChanged
    // as a choice to be written.
    const QSignalBlocker blocker(ui->Model);
    ui->Model->setCurrentIndex(mode);
}

void SensorEffect::SetChoiceText(int index, const QString &text)
{
    ui->Model->setItemText(index, text);
}

void SensorEffect::on_Model_currentIndexChanged(int index)
{
    // A cleared list reports -1, which changes nothing.
    ChooseEffect(index);
}

void SensorEffect::on_SpeedH_sliderMoved(int value)
{
    SpeedMoved(value);
}

void SensorEffect::on_SpeedH_valueChanged(int value)
{
    SpeedChanged(value);
}

void SensorEffect::on_LightH_sliderMoved(int level)
{
    BrightnessMoved(level);
}

void SensorEffect::on_LightH_valueChanged(int level)
{
    BrightnessChanged(level);
}
