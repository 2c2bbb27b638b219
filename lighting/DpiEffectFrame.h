#pragma once

#include <QFrame>
#include <QString>

#include "core/protocol/ImageFieldCodes.h"

class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;

// The image byte of a brightness level; a level outside 1..10 counts as the
// nearest end.
int DpiLedBrightnessByte(int level);
// The level of an image byte of the table; any other byte is passed on as
// it is (the frame's controls hold it within 1..10).
int DpiLedBrightnessLevel(int byte);

// What both layouts of the DPI-indicator light frame share: the effect
// (0 off, 1 steady, 2 breathing) with the controls each effect shows, a
// speed slider (1..5) and a brightness slider (1..10) each beside a read-only
// number, the texts, and the setters the lighting page fills the frame with
// (none of them writes to the mouse), and what a change writes: a refused
// effect puts the choice and its controls back, a refused level puts its
// slider back and leaves it disabled until the page enables it again. How a
// choice is made belongs to each layout.
class DpiEffectFrame : public QFrame
{
    Q_OBJECT

public:
    static constexpr int effectCount = 3;

    // The effect's choice shown without signals, the effect stored, and its
    // controls shown; another value is stored too but shows no choice and
    // changes no control.
    void SetMode(int mode);
    void SetSpeed(int value);      // slider (held within 1..5) and number, without signals
    void SetBrightness(int level); // the same for the brightness
    void SetSlidersEnabled(bool enabled);
    // Enabled, and their signals open again.
    void EnableSliders();
    void SetModeItemText(int index, const QString &text);
    void SetTitleText(const QString &text);
    void SetSpeedText(const QString &text);
    void SetBrightnessText(const QString &text);
    // The lighting page's texts for the frame in language index: the effect
    // names of DPIEffectOptions and the light section's captions.
    void ShowTexts(int index);

    // The effect last accepted by the mouse or set by the page.
    int CurrentMode() const { return currentMode; }

protected:
    struct Parts
    {
        QToolButton *titleMark;
        QLabel *title;
        QLabel *speedCaption;
        QLabel *brightnessCaption;
        QSlider *speed;
        QSpinBox *speedNumber;
        QSlider *brightness;
        QSpinBox *brightnessNumber;
        QWidget *line;  // in the speed slider's place
        QWidget *line2; // in the brightness slider's place
    };

    explicit DpiEffectFrame(QWidget *parent);

    // The derived frame's form, once set up: keeps the parts and sets their styles.
    void SetUpFrame(const Parts &parts);
    // Shows the controls of effect 0..2; false for another.
    bool ShowEffectControls(int mode);
    // deviceWritesEnabled set and sensorPageUpdating clear.
    static bool WriteGuardOpen();

    // The user's effect 0..2 (another changes nothing): written while the
    // guard is open, its controls shown once the mouse took it; refused, the
    // effect the mouse kept is shown again, choice and controls.
    void ChooseEffect(int mode);
    // The sliders' handlers: a drag asks only whether the mouse answers, the
    // release writes (CheckedSlider).
    void SpeedMoved(int value);
    void SpeedChanged(int value);
    void BrightnessMoved(int level);
    void BrightnessChanged(int level);

    // The effect's choice shown without signals; index -1 shows none.
    virtual void ShowChoice(int mode) = 0;
    virtual void SetChoiceText(int index, const QString &text) = 0;

    Parts parts{};
    int currentMode = 0;
};
