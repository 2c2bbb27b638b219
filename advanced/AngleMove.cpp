/*
 * Shows the angle as slider, text and turning picture, and writes a changed value to the mouse.
 * User input arrives in on_AngleSet_valueChanged, which refreshes the display first and then tries
 * SetAngleAdjust. acceptedAngleAdjust, shared with the advanced page, holds the value to fall back
 * to. A refused write restores that value and locks the slider until SetSliderEnabled(true) is
 * called.
 */
#include "advanced/AngleMove.h"

#include "ui_AngleMove.h"

#include "advanced/AdvancedStyles.h"
#include "widgets/ThemeStyles.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"

#include <QSignalBlocker>

int acceptedAngleAdjust = 0;

AngleMove::AngleMove(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::AngleMove>())
{
    ui->setupUi(this);
    ui->TitleButton_4->setStyleSheet(AdvancedStyles::TitleMarker(QStringLiteral("TitleButton_4")));
    for (QWidget *label : {ui->label_7, ui->Keydown_3, ui->Keydown_5, ui->Keydown_4})
        label->setStyleSheet(LabelStyle());
    ui->Keydown_6->setStyleSheet(
        QStringLiteral("QLabel{background-color: transparent;color: %1;border-image: %2;}")
            .arg(ThemeColors::Style(QStringLiteral("LabelColor")),
                 Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("Level.png"))));
    ui->Error_3->setStyleSheet(AdvancedStyles::Tips());
    ui->AngleSet->setStyleSheet(
        QStringLiteral("QSlider:groove:horizontal{height:3px;left: 0px;right: 0px;border:0px;border-radius:0px;"
                       "background:rgba(0,0,0,50);}"
                       "QSlider:handle:horizontal{ width:  14px;height: 14px;  margin-top: -6px;margin-left: 0px; "
                       "margin-bottom: -6px;margin-right: 0px; border-image: %1;} "
                       "QSlider:sub-page:horizontal{background-color: %2;}"
                       "QSlider:add-page:horizontal{background-color: rgb(136, 148, 158);}")
            .arg(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("HuaKuai.png")),
                 ThemeColors::Style(QStringLiteral("SliderColor"))));
    ui->widget->setPixmapPath(Pictures::Path(QStringLiteral("Advanced"), QStringLiteral("Back.png")));
    ui->widget->setStyleSheet(QStringLiteral("#widget{border:0px;background-position:center;"
                                             "background-repeat:no-repeat;border-image: %1;}")
                                  .arg(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("Back.png"))));
    ui->widget_2->setPixmapPath(Pictures::Path(QStringLiteral("Advanced"), QStringLiteral("Component.png")));
    ui->widget_2->setStyleSheet(QStringLiteral("#widget_2{border:0px;background-position:center;"
                                               "background-repeat:no-repeat;background-image: %1;}")
                                    .arg(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("Component.png"))));
    ConnectHub(&PostMsg::SigAllLanguage, this, &AngleMove::SlotAllLanguage);
    // The hub signal covers later changes only; this call sets the first texts.
    SlotAllLanguage(languageIndex);
}

AngleMove::~AngleMove() = default;

QString AngleMove::AngleText(int degrees)
{
    return QString::number(degrees) + QStringLiteral("°");
}

// Blocking the signal keeps a value set by the program from being written to the mouse. Text and
// picture do not follow by themselves, so callers set them too.
void AngleMove::SetSliderValue(int degrees)
{
    const QSignalBlocker blocker(ui->AngleSet);
    ui->AngleSet->setValue(degrees);
}

void AngleMove::SetSliderEnabled(bool enabled)
{
    ui->AngleSet->setEnabled(enabled);
}

void AngleMove::SetAngleText(const QString &text)
{
    ui->Keydown_6->setText(text);
}

void AngleMove::SetPictureAngle(int degrees)
{
    ui->widget_2->setAngle(degrees);
}

void AngleMove::MoveTipsIcon(int x, int y)
{
    ui->Error_3->move(x, y);
}

void AngleMove::SlotAllLanguage(int index)
{
    ui->label_7->setText(LanguageText(advancedSettingsTexts, index, QStringLiteral("AngularMode")));
    ui->Error_3->setToolTip(LanguageText(advancedSettingsTexts, index, QStringLiteral("AngularModeTips")));
}

void AngleMove::ShowAngle(int degrees)
{
    SetPictureAngle(degrees);
    SetAngleText(AngleText(degrees));
}

// Only previews the angle during a drag; writing is left to valueChanged.
void AngleMove::on_AngleSet_sliderMoved(int value)
{
    ShowAngle(value);
}

// The display is updated before any check, so it follows the slider even when nothing is written.
void AngleMove::on_AngleSet_valueChanged(int value)
{
    ShowAngle(value);
    if (!ui->AngleSet->isEnabled()) {
        // Locked after a refused write: back to what the mouse holds.
        ui->AngleSet->setValue(acceptedAngleAdjust);
        return;
    }
    // While writes are off or the sensor page is updating, the new angle is shown but not sent,
    // and acceptedAngleAdjust keeps its old value.
    if (!deviceWritesEnabled || sensorPageUpdating)
        return;
    if (SetAngleAdjust(value)) {
        acceptedAngleAdjust = value;
        return;
    }
    // Without the blocker, the setValue below would enter this slot again. Example: 10 is accepted
    // and 15 refused, so text, picture and slider return to 10 and the slider is locked.
    const QSignalBlocker blocker(ui->AngleSet);
    ui->AngleSet->setEnabled(false);
    ShowAngle(acceptedAngleAdjust);
    ui->AngleSet->setValue(acceptedAngleAdjust);
}
