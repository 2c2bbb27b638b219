#pragma once

#include "lighting/DpiEffectFrame.h"

#include <memory>

class QButtonGroup;
class QCheckBox;

namespace Ui {
class SensorEffectB;
}

// The second layout of the DPI-indicator light frame, which no page builds:
// the effect chosen with three exclusive check boxes. A change is written as
// the first layout writes it, and a refused one is put back the same way.
class SensorEffectB : public DpiEffectFrame
{
    Q_OBJECT

public:
    explicit SensorEffectB(QWidget *parent = nullptr);
    ~SensorEffectB() override;

private slots:
    void on_MM1_clicked(bool checked) { EffectClicked(1, checked); }
    void on_MM2_clicked(bool checked) { EffectClicked(2, checked); }
    void on_MM3_clicked(bool checked) { EffectClicked(0, checked); }
    void on_SpeedH_sliderMoved(int value);
    void on_SpeedH_valueChanged(int value);
    void on_LightH_sliderMoved(int level);
    void on_LightH_valueChanged(int level);

protected:
    void ShowChoice(int mode) override;
    void SetChoiceText(int index, const QString &text) override;

private:
    void EffectClicked(int mode, bool checked);
    // The box of effect 0 (MM3), 1 (MM1) or 2 (MM2); null for another.
    QCheckBox *EffectBox(int mode) const;

    std::unique_ptr<Ui::SensorEffectB> ui;
    QButtonGroup *effectGroup = nullptr;
};
