#pragma once

#include <QFrame>

#include "widgets/LightPanel.h"

// A colour editor the lighting page fills (the mouse's own light, the
// receiver's light bar): the page's setters, the preview, the presets and
// step buttons behind the online check, and a press on the panel (focus
// release, colour board). What a change writes and what a refusal puts back
// stays with each editor.
class LightEditor : public QFrame
{
    Q_OBJECT

public:
    ~LightEditor() override;

    // --- setters of the page; none writes, none blocks signals by itself

    void BlockValueSignals(bool block); // sliders and colour boxes
    void SetSlidersEnabled(bool enabled);
    void SetModeIndex(int index); // the mode handler runs
    void SetBrightnessSlider(int level);
    void SetSpeedSlider(int level);
    void SetBrightnessNumber(int level);
    void SetSpeedNumber(int level);
    void SetColor(int red, int green, int blue); // boxes in that order, then the preview

protected:
    explicit LightEditor(QWidget *parent);

    // The form's controls, once its setupUi has run: given the look every
    // light editor shares, presets and step buttons wired behind the online
    // check, and the mode layout's colour group made of colourLabels, the
    // boxes with their step buttons, presetCaption and the presets.
    void TakeControls(const LightPanel::EditorWidgets &widgets, const QList<QWidget *> &colourLabels,
                      QWidget *presetCaption, QWidget *line, QWidget *line2);

    // Writes open: deviceWritesEnabled set and lightPageUpdating clear.
    static bool WriteGateOpen();
    void ShowPreview(int red, int green, int blue);
    // Shows and hides the controls for mode; a mode outside 0..6 changes nothing.
    void ApplyModeLayout(int mode);

    // Focus off the number boxes for a press outside them; a press on the
    // board takes the colour under the cursor after the online check.
    void mousePressEvent(QMouseEvent *event) override;

private:
    LightPanel::EditorWidgets controls;
    LightPanel::ModeWidgets modeWidgets;
};
