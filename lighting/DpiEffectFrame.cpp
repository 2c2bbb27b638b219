/*
 * Fills the DPI light's controls for the page and carries the user's changes to the mouse. An
 * effect goes through ChooseEffect, which writes it, stores it in currentMode and then swaps the
 * visible controls. A level goes through CheckedSlider, where the number box holds the level to
 * return to after a refusal. SetUpFrame must run first, because parts holds null pointers until
 * then.
 */
#include "lighting/DpiEffectFrame.h"

#include "lighting/CheckedSlider.h"

#include "widgets/DpiEditorStyles.h"
#include "widgets/LightPanel.h"
#include "widgets/ThemeStyles.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

int DpiLedBrightnessByte(int level)
{
    // Clamping comes before the lookup, so level 0 reads entry 0, as level 1 does, and no level
    // indexes outside the table.
    const int index = std::clamp(level, 1, int(dpiLedBrightnessTable.size())) - 1;
    return dpiLedBrightnessTable[size_t(index)];
}

int DpiLedBrightnessLevel(int byte)
{
    const auto found = std::find(dpiLedBrightnessTable.begin(), dpiLedBrightnessTable.end(), byte);
    return found != dpiLedBrightnessTable.end() ? int(found - dpiLedBrightnessTable.begin()) + 1 : byte;
}

DpiEffectFrame::DpiEffectFrame(QWidget *parent) : QFrame(parent) {}

void DpiEffectFrame::SetUpFrame(const Parts &frameParts)
{
    parts = frameParts;
    // The style is built from the button's object name, so the form must have named the button by
    // now.
    parts.titleMark->setStyleSheet(
        LightPanelStyles::TitleMark(parts.titleMark->objectName(), Pictures::Url("Sensor", "Title.png")));
    for (QLabel *label : {parts.title, parts.speedCaption, parts.brightnessCaption})
        label->setStyleSheet(LabelStyle());
    parts.speed->setStyleSheet(DpiEditorStyles::Slider());
    parts.brightness->setStyleSheet(DpiEditorStyles::Slider());
    parts.speedNumber->setStyleSheet(LightPanelStyles::NumberBox());
    parts.brightnessNumber->setStyleSheet(LightPanelStyles::NumberBox());
}

bool DpiEffectFrame::WriteGuardOpen()
{
    // lightPageUpdating plays no part here, so a fill by the lighting page relies on the setters'
    // signal blockers to keep from writing.
    return deviceWritesEnabled && !sensorPageUpdating;
}

bool DpiEffectFrame::ShowEffectControls(int mode)
{
    if (mode < 0 || mode >= effectCount)
        return false;
    // Steady adjusts only the brightness, breathing only the speed.
    const bool speed = mode == 2;
    const bool brightness = mode == 1;
    parts.speed->setVisible(speed);
    parts.speedNumber->setVisible(speed);
    parts.brightness->setVisible(brightness);
    parts.brightnessNumber->setVisible(brightness);
    // Each line fills the gap of a hidden slider: effect 1 shows line and hides line2, effect 2
    // does the reverse, and effect 0 shows both.
    parts.line->setVisible(!speed);
    parts.line2->setVisible(!brightness);
    return true;
}

void DpiEffectFrame::ChooseEffect(int mode)
{
    if (mode < 0 || mode >= effectCount)
        return;
    // With the guard closed the controls still change but currentMode does not, so a later refusal
    // returns to the effect stored before.
    if (WriteGuardOpen()) {
        if (!SetDpiLedMode(mode)) {
            SetMode(currentMode);
            return;
        }
        currentMode = mode;
    }
    ShowEffectControls(mode);
}

void DpiEffectFrame::SpeedMoved(int value)
{
    CheckedSlider::SliderMoved(parts.speed, parts.speedNumber, value);
}

void DpiEffectFrame::SpeedChanged(int value)
{
    CheckedSlider::ValueChanged(parts.speed, parts.speedNumber, value, WriteGuardOpen(), &SetDpiLedSpeed);
}

void DpiEffectFrame::BrightnessMoved(int level)
{
    CheckedSlider::SliderMoved(parts.brightness, parts.brightnessNumber, level);
}

void DpiEffectFrame::BrightnessChanged(int level)
{
    // The slider and number keep the level; only the write converts it to the table's byte.
    CheckedSlider::ValueChanged(parts.brightness, parts.brightnessNumber, level, WriteGuardOpen(),
                                [](int shown) { return SetDpiLedBrightness(DpiLedBrightnessByte(shown)); });
}

void DpiEffectFrame::SetMode(int mode)
{
    const bool known = mode >= 0 && mode < effectCount;
    ShowChoice(known ? mode : -1);
    currentMode = mode;
    const QSignalBlocker speedBlocker(parts.speed);
    const QSignalBlocker brightnessBlocker(parts.brightness);
    ShowEffectControls(mode);
}

void DpiEffectFrame::SetSpeed(int value)
{
    // Without the blocker, the handler of a disabled slider would pull the new value back to the
    // old number, and an enabled one could write it.
    const QSignalBlocker blocker(parts.speed);
    parts.speed->setValue(value);
    parts.speedNumber->setValue(value);
}

void DpiEffectFrame::SetBrightness(int level)
{
    const QSignalBlocker blocker(parts.brightness);
    parts.brightness->setValue(level);
    parts.brightnessNumber->setValue(level);
}

void DpiEffectFrame::SetSlidersEnabled(bool enabled)
{
    parts.speed->setEnabled(enabled);
    parts.brightness->setEnabled(enabled);
}

void DpiEffectFrame::EnableSliders()
{
    SetSlidersEnabled(true);
    // Blocking is a plain flag in Qt, not a count, so one call reopens the signals however often
    // they were blocked.
    parts.speed->blockSignals(false);
    parts.brightness->blockSignals(false);
}

void DpiEffectFrame::SetModeItemText(int index, const QString &text)
{
    SetChoiceText(index, text);
}

void DpiEffectFrame::SetTitleText(const QString &text)
{
    parts.title->setText(text);
}

void DpiEffectFrame::SetSpeedText(const QString &text)
{
    parts.speedCaption->setText(text);
}

void DpiEffectFrame::SetBrightnessText(const QString &text)
{
    parts.brightnessCaption->setText(text);
}

void DpiEffectFrame::ShowTexts(int index)
{
    // The effect's number is its text key: effect 2 is looked up as "2".
    for (int effect = 0; effect < effectCount; ++effect)
        SetModeItemText(effect, LanguageText(dpiEffectOptions, index, QString::number(effect)));
    SetTitleText(LanguageText(lightTexts, index, QStringLiteral("DPIEffect")));
    SetSpeedText(LanguageText(lightTexts, index, QStringLiteral("Speed")));
    SetBrightnessText(LanguageText(lightTexts, index, QStringLiteral("Brightness")));
}
