/*
 * Offers the DPI-light effects as three exclusive check boxes and leaves speed, brightness and the
 * handling of a choice to DpiEffectFrame. EffectBox turns an effect number into its box for
 * ShowChoice and SetChoiceText; in the other direction the clicked slots turn a box into its
 * number for EffectClicked.
 */
#include "lighting/SensorEffectB.h"
#include "ui_SensorEffectB.h"

#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"

#include <QButtonGroup>
#include <QSignalBlocker>

SensorEffectB::SensorEffectB(QWidget *parent) : DpiEffectFrame(parent), ui(new Ui::SensorEffectB)
{
    ui->setupUi(this);
    SetUpFrame({ui->TitleButton_3, ui->label, ui->label_14, ui->label_15, ui->SpeedH, ui->SpeedSpinBox, ui->LightH,
                ui->LightSpinBox, ui->line, ui->line_2});
    effectGroup = new QButtonGroup(this);
    effectGroup->setExclusive(true);
    const QString boxStyle = QStringLiteral("QCheckBox{color: %1;}QCheckBox:indicator::checked {image: %2;}"
                                            "QCheckBox::indicator::unchecked {image: %3;}")
                                 .arg(ThemeColors::Style(QStringLiteral("LabelColor")),
                                      Pictures::Url("Sensor", "LODCheck.png"), Pictures::Url("Sensor", "LOD.png"));
    for (QCheckBox *box : {ui->MM1, ui->MM2, ui->MM3}) {
        effectGroup->addButton(box);
        box->setStyleSheet(boxStyle);
    }
}

SensorEffectB::~SensorEffectB() = default;

// The boxes are not in effect order: 0 is MM3, 1 is MM1, 2 is MM2. The clicked slots in the header
// hold the same pairs in reverse, so both must change together.
QCheckBox *SensorEffectB::EffectBox(int mode) const
{
    switch (mode) {
    case 0:
        return ui->MM3;
    case 1:
        return ui->MM1;
    case 2:
        return ui->MM2;
    default:
        return nullptr;
    }
}

void SensorEffectB::ShowChoice(int mode)
{
    QCheckBox *box = EffectBox(mode);
    // An effect without a box leaves the present check where it is.
    if (!box)
        return;
    const QSignalBlocker blocker(box);
    // The group unchecks the former box by itself. Its signals are not blocked, but the handlers
    // listen to clicked, which setChecked does not emit.
    box->setChecked(true);
}

void SensorEffectB::SetChoiceText(int index, const QString &text)
{
    if (QCheckBox *box = EffectBox(index))
        box->setText(text);
}

void SensorEffectB::EffectClicked(int mode, bool checked)
{
    // A click on the box already checked leaves it checked and reports true, so the same effect is
    // chosen again.
    if (checked)
        ChooseEffect(mode);
}

void SensorEffectB::on_SpeedH_sliderMoved(int value)
{
    SpeedMoved(value);
}

void SensorEffectB::on_SpeedH_valueChanged(int value)
{
    SpeedChanged(value);
}

void SensorEffectB::on_LightH_sliderMoved(int level)
{
    BrightnessMoved(level);
}

void SensorEffectB::on_LightH_valueChanged(int level)
{
    BrightnessChanged(level);
}
