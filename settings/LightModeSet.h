#pragma once

#include <QDialog>

#include <memory>

#include "lighting/LightPanel.h"

namespace Ui {
class LightModeSet;
}

// A light editor without a target: the light panel's controls (six modes,
// brightness, speed, colour with presets and board, preview) on a frameless
// dialog. Its values live in its widgets only: it reads and writes neither
// the mouse nor the image nor any file, and needs no online check. The
// settings page keeps one, unshown. Its texts are the form's, in every
// language.
class LightModeSet : public QDialog
{
    Q_OBJECT

public:
    explicit LightModeSet(QWidget *parent = nullptr);
    ~LightModeSet() override;

public slots:
    void SlotAllLanguage(int) {}

protected:
    // Focus off the colour boxes for a press outside them; a press on the
    // board takes the colour under the cursor.
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void on_LightMod_currentIndexChanged(int mode);
    void on_RSpinBox_valueChanged(int) { ShowPreview(); }
    void on_GSpinBox_valueChanged(int) { ShowPreview(); }
    void on_BSpinBox_valueChanged(int) { ShowPreview(); }
    void on_AddR_clicked();
    void on_AddG_clicked();
    void on_AddB_clicked();
    void on_ReduceR_clicked();
    void on_ReduceG_clicked();
    void on_ReduceB_clicked();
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
    void on_CloseButton_clicked();

private:
    void SetStyles();
    void PresetClicked(int preset);
    void ShowPreview();
    LightPanel::ColourBoxes Boxes() const;

    std::unique_ptr<Ui::LightModeSet> ui;
    LightPanel::ModeWidgets modeWidgets;
};
