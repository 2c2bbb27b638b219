#pragma once

#include "lighting/DpiEffectFrame.h"

#include <memory>

namespace Ui {
class SensorEffect;
}

// The DPI-indicator light of the lighting page: the effect chosen in a drop-
// down list, speed and brightness on sliders. Each change is written at once
// through the DPI-light writers; a refused effect puts the list and its
// controls back, a refused level puts its slider back and leaves it disabled
// until the page's next full refresh.
class SensorEffect : public DpiEffectFrame
{
    Q_OBJECT

public:
    explicit SensorEffect(QWidget *parent = nullptr);
    ~SensorEffect() override;

    // The effect list enabled or not.
    void SetModeEnabled(bool enabled);

private slots:
    void on_Model_currentIndexChanged(int index);
    void on_SpeedH_sliderMoved(int value);
    void on_SpeedH_valueChanged(int value);
    void on_LightH_sliderMoved(int level);
    void on_LightH_valueChanged(int level);

protected:
    void ShowChoice(int mode) override;
    void SetChoiceText(int index, const QString &text) override;

private:
    std::unique_ptr<Ui::SensorEffect> ui;
};
