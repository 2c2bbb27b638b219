/*
 * Gives a light panel its common editing behaviour: one set of controls is kept here and passed to
 * the LightPanel helpers for styling, mode layout and colour picking. TakeControls must run before
 * the setters, which use the stored pointers. Most setters leave signals open, so a caller filling
 * the panel blocks them or raises lightPageUpdating first.
 */
#include "lighting/LightEditor.h"

#include "core/device/DeviceGlobals.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

LightEditor::LightEditor(QWidget *parent) : QFrame(parent) {}

LightEditor::~LightEditor() = default;

void LightEditor::TakeControls(const LightPanel::EditorWidgets &widgets, const QList<QWidget *> &colourLabels,
                               QWidget *presetCaption, QWidget *line, QWidget *line2)
{
    controls = widgets;
    LightPanel::StyleEditor(controls);
    controls.modeBox->setMaxVisibleItems(LightPanel::modeBoxVisibleItems);
    LightPanel::ConnectColourButtons(this, controls, &LightPanel::OnlinePreCheck);

    modeWidgets.brightness = {controls.brightness, controls.brightnessNumber};
    modeWidgets.speed = {controls.speed, controls.speedNumber};
    modeWidgets.colour = colourLabels;
    // Gathers all the widgets that belong to colour editing; one left out of this list would not
    // be reached by the mode layout.
    modeWidgets.colour << controls.boxes.red << controls.boxes.green << controls.boxes.blue;
    for (QToolButton *button : controls.addButtons + controls.reduceButtons)
        modeWidgets.colour << button;
    modeWidgets.colour << presetCaption;
    for (QToolButton *preset : controls.presets)
        modeWidgets.colour << preset;
    modeWidgets.line = line;
    modeWidgets.line2 = line2;
}

bool LightEditor::WriteGateOpen()
{
    // Tests the lighting page's flag, whereas the DPI-indicator frame tests the sensor page's.
    return deviceWritesEnabled && !lightPageUpdating;
}

void LightEditor::ApplyModeLayout(int mode)
{
    LightPanel::ApplyModeLayout(modeWidgets, mode);
}

// --- setters of the page

void LightEditor::BlockValueSignals(bool block)
{
    // The mode box and number boxes are not covered, so SetModeIndex still signals a change. Calls
    // do not nest: one false reopens everything.
    for (QWidget *widget : std::initializer_list<QWidget *>{controls.brightness, controls.speed, controls.boxes.red,
                                                             controls.boxes.green, controls.boxes.blue})
        widget->blockSignals(block);
}

void LightEditor::SetSlidersEnabled(bool enabled)
{
    controls.brightness->setEnabled(enabled);
    controls.speed->setEnabled(enabled);
}

void LightEditor::SetModeIndex(int index)
{
    controls.modeBox->setCurrentIndex(index);
}

void LightEditor::SetBrightnessSlider(int level)
{
    // Moves the slider alone; the number beside it needs its own call, or a refused change would
    // return to an outdated level.
    controls.brightness->setValue(level);
}

void LightEditor::SetSpeedSlider(int level)
{
    controls.speed->setValue(level);
}

void LightEditor::SetBrightnessNumber(int level)
{
    controls.brightnessNumber->setValue(level);
}

void LightEditor::SetSpeedNumber(int level)
{
    controls.speedNumber->setValue(level);
}

void LightEditor::SetColor(int red, int green, int blue)
{
    LightPanel::ShowColour(controls.boxes, {red, green, blue});
    // Painted directly, so the preview is right even while the colour boxes' signals are blocked.
    ShowPreview(red, green, blue);
}

void LightEditor::ShowPreview(int red, int green, int blue)
{
    controls.preview->setStyleSheet(LightPanel::PreviewStyle(red, green, blue));
}

void LightEditor::mousePressEvent(QMouseEvent *event)
{
    // Focus is handled before the pick, so this step also runs for a click that chooses no colour.
    const QPoint position = event->pos();
    LightPanel::ReleaseFocus(this, position,
                             {{controls.boxes.red, controls.boxes.green, controls.boxes.blue},
                              {controls.brightnessNumber},
                              {controls.speedNumber}});
    const QColor picked = LightPanel::BoardPick(controls.board, position);
    // No pick: the panel keeps its colour.
    if (!picked.isValid())
        return;
    SetColor(picked.red(), picked.green(), picked.blue());
}
