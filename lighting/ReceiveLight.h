#pragma once

#include <QFrame>

#include <memory>

#include "lighting/LightPanel.h"

struct DongleLightBar;

namespace Ui {
class ReceiveLight;
}

// What the receiver's light bar last accepted, in the units the controls
// show: the mode entry and the levels 1..10. A refused change puts its
// control back to these; the lighting page sets them on each fill and reset.
// GUI thread only.
extern int receiverLightLastMode;
extern int receiverLightLastBrightness;
extern int receiverLightLastSpeed;

// The receiver's light bar: the colour editor bound to the receiver's own
// light-bar record, which each change alters in place and sends whole. The
// receiver's answer is the only test (no online check before a send): a
// refused mode or level goes back to the last accepted one while the record
// keeps the refused byte for the next send; a refused colour stays shown.
// The sliders are never disabled and a drag only shows the level. Every
// control stays shown until the mode first changes.
class ReceiveLight : public QFrame
{
    Q_OBJECT

public:
    explicit ReceiveLight(QWidget *parent = nullptr);
    ~ReceiveLight() override;

    // --- setters of the page; none sends, none blocks signals by itself

    void BlockValueSignals(bool block); // sliders and colour boxes
    void SetSlidersEnabled(bool enabled);
    void SetModeIndex(int index); // the mode handler runs
    void SetBrightnessSlider(int level);
    void SetSpeedSlider(int level);
    void SetBrightnessNumber(int level);
    void SetSpeedNumber(int level);
    void SetColor(int red, int green, int blue); // boxes in that order, then the preview

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_LightMod_2_currentIndexChanged(int mode);
    void on_horizontalLight_2_sliderMoved(int level);
    void on_horizontalLight_2_valueChanged(int level);
    void on_horizontalSpeed_2_sliderMoved(int level);
    void on_horizontalSpeed_2_valueChanged(int level);
    void on_RSpinBox_2_valueChanged(int red);
    void on_GSpinBox_2_valueChanged(int green);
    void on_BSpinBox_2_valueChanged(int blue);
    void on_AddR_2_clicked() { StepChannel(0, +1); }
    void on_AddG_2_clicked() { StepChannel(1, +1); }
    void on_AddB_2_clicked() { StepChannel(2, +1); }
    void on_ReduceR_2_clicked() { StepChannel(0, -1); }
    void on_ReduceG_2_clicked() { StepChannel(1, -1); }
    void on_ReduceB_2_clicked() { StepChannel(2, -1); }
    void on_toolButtonColorA_2_clicked() { PresetClicked(0); }
    void on_toolButtonColorB_2_clicked() { PresetClicked(1); }
    void on_toolButtonColorC_2_clicked() { PresetClicked(2); }
    void on_toolButtonColorD_2_clicked() { PresetClicked(3); }
    void on_toolButtonColorE_2_clicked() { PresetClicked(4); }
    void on_toolButtonColorF_2_clicked() { PresetClicked(5); }
    void on_toolButtonColorG_2_clicked() { PresetClicked(6); }
    void on_toolButtonColorH_2_clicked() { PresetClicked(7); }
    void on_toolButtonColorI_2_clicked() { PresetClicked(8); }
    void on_toolButtonColorJ_2_clicked() { PresetClicked(9); }
    void on_toolButtonColorK_2_clicked() { PresetClicked(10); }
    void on_toolButtonColorL_2_clicked() { PresetClicked(11); }
    void on_toolButtonColorM_2_clicked() { PresetClicked(12); }
    void on_toolButtonColorN_2_clicked() { PresetClicked(13); }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    // A level slider's release: the byte of the level sent, or the slider and
    // its number put back to the last accepted level.
    void LevelChanged(QSlider *slider, QSpinBox *number, int level, int *lastAccepted,
                      void (*store)(DongleLightBar &bar, int level));
    void StepChannel(int channel, int step);
    void PresetClicked(int preset);
    void ColourChanged(int red, int green, int blue);
    void ShowPreview(int red, int green, int blue);
    static bool WriteGateOpen();
    LightPanel::ColourBoxes Boxes() const;

    std::unique_ptr<Ui::ReceiveLight> ui;
    LightPanel::ModeWidgets modeWidgets;
};
