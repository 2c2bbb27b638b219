#pragma once

#include <memory>

#include "lighting/LightEditor.h"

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
class ReceiveLight : public LightEditor
{
    Q_OBJECT

public:
    explicit ReceiveLight(QWidget *parent = nullptr);
    ~ReceiveLight() override;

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

private:
    // A level slider's release: the byte of the level sent, or the slider and
    // its number put back to the last accepted level.
    void LevelChanged(QSlider *slider, QSpinBox *number, int level, int *lastAccepted,
                      void (*store)(DongleLightBar &bar, int level));
    void ColourChanged(int red, int green, int blue);

    std::unique_ptr<Ui::ReceiveLight> ui;
};
