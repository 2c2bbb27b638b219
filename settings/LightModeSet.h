#pragma once

#include <QDialog>

#include <memory>

#include "widgets/LightPanel.h"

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
    void on_CloseButton_clicked();

private:
    void SetStyles();
    void ShowPreview();
    LightPanel::ColourBoxes Boxes() const;

    std::unique_ptr<Ui::LightModeSet> ui;
    LightPanel::ModeWidgets modeWidgets;
};
