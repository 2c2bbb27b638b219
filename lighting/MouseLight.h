#pragma once

#include <memory>

#include "lighting/LightEditor.h"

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
class MouseLight : public LightEditor
{
    Q_OBJECT

public:
    explicit MouseLight(QWidget *parent = nullptr);
    ~MouseLight() override;

    // Beside the editor's setters; none blocks signals by itself.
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
    void on_RippeControl_clicked(bool checked);

private:
    void SetStyles(); // the moving-off switch; the rest is the editor's look
    // The colour boxes' common handler: preview, then the colour write.
    void ColourChanged(int red, int green, int blue);

    std::unique_ptr<Ui::MouseLight> ui;
};
