#pragma once

#include <QFrame>

#include <memory>

#include "lighting/LightPanel.h"

struct FlashDataMap;

namespace Ui {
class MouseLight;
}

// The mode entry the mouse light last took (a write the mouse accepted, or
// the page's fill); the mode box goes back to it when a mode write is
// refused. GUI thread only.
extern int mouseLightLastMode;

// The mouse's own light: effect mode, brightness and speed (shown 1..10,
// stored 0..9), colour with preview, presets and colour board, and the
// switch that turns the light off while the mouse moves. Every change goes
// through the light writers into the device image; a refused mode, level or
// switch is put back, a refused colour stays shown. The lighting page fills
// the panel through the setters, with its filling flag set.
class MouseLight : public QFrame
{
    Q_OBJECT

public:
    explicit MouseLight(QWidget *parent = nullptr);
    ~MouseLight() override;

    // --- setters of the page; none blocks signals by itself

    void BlockValueSignals(bool block); // sliders and colour boxes
    void SetSlidersEnabled(bool enabled);
    void SetModeIndex(int index); // the mode handler runs
    void SetBrightnessSlider(int level);
    void SetSpeedSlider(int level);
    void SetBrightnessNumber(int level);
    void SetSpeedNumber(int level);
    void SetColor(int red, int green, int blue); // boxes in that order, then the preview
    void SetMovingOffChecked(bool checked);

    // The image's light bytes on the controls, for the page's fill (which
    // sets lightPageUpdating and blocks the value signals around it): levels
    // are stored values + 1, the mode is the off entry while the light is off.
    void ShowImage(const FlashDataMap &image);

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_LightMod_currentIndexChanged(int mode);
    void on_horizontalLight_valueChanged(int level);
    void on_horizontalLight_sliderMoved(int level);
    void on_horizontalSpeed_valueChanged(int level);
    void on_horizontalSpeed_sliderMoved(int level);
    void on_RSpinBox_valueChanged(int red);
    void on_GSpinBox_valueChanged(int green);
    void on_BSpinBox_valueChanged(int blue);
    void on_AddR_clicked() { StepChannel(Channel::Red, +1); }
    void on_AddG_clicked() { StepChannel(Channel::Green, +1); }
    void on_AddB_clicked() { StepChannel(Channel::Blue, +1); }
    void on_ReduceR_clicked() { StepChannel(Channel::Red, -1); }
    void on_ReduceG_clicked() { StepChannel(Channel::Green, -1); }
    void on_ReduceB_clicked() { StepChannel(Channel::Blue, -1); }
    void on_toolButtonColorA_clicked() { PresetClicked(0); }
    void on_toolButtonColorB_clicked() { PresetClicked(1); }
    void on_toolButtonColorC_clicked() { PresetClicked(2); }
    void on_toolButtonColorD_clicked() { PresetClicked(3); }
    void on_toolButtonColorE_clicked() { PresetClicked(4); }
    void on_toolButtonColorF_clicked() { PresetClicked(5); }
    void on_toolButtonColorG_clicked() { PresetClicked(6); }
    void on_toolButtonColorH_clicked() { PresetClicked(7); }
    void on_toolButtonColorI_clicked() { PresetClicked(8); }
    void on_toolButtonColorJ_clicked() { PresetClicked(9); }
    void on_toolButtonColorK_clicked() { PresetClicked(10); }
    void on_toolButtonColorL_clicked() { PresetClicked(11); }
    void on_toolButtonColorM_clicked() { PresetClicked(12); }
    void on_toolButtonColorN_clicked() { PresetClicked(13); }
    void on_RippeControl_clicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum class Channel { Red, Green, Blue };

    void SetStyles();
    void StepChannel(Channel channel, int step);
    void PresetClicked(int preset);
    // The colour boxes' common handler: preview, then the colour write.
    void ColourChanged(int red, int green, int blue);
    void ShowPreview(int red, int green, int blue);
    // Writes open: deviceWritesEnabled set and lightPageUpdating clear.
    static bool WriteGateOpen();
    LightPanel::ColourBoxes Boxes() const;

    std::unique_ptr<Ui::MouseLight> ui;
    LightPanel::ModeWidgets modeWidgets;
};
