#pragma once

#include "sensor/GrowingTitle.h"

#include <QFrame>
#include <memory>

class ChoiceBoxGroup;

namespace Ui {
class SensorRateB;
}

// The second layout of the report rate row: an exclusive check box per rate
// of ReportRates::rates, in its order (box = rate index), writing
// FlashDataMap::reportRate. A written rate tells the page with SigHideModel
// whether it is 2000 Hz or above; a refused one puts the row back on the rate
// last shown or written. It announces no rate.
class SensorRateB : public QFrame
{
    Q_OBJECT

public:
    explicit SensorRateB(QWidget *parent = nullptr);
    ~SensorRateB() override;

    // The boxes right of the title move along when it grows.
    void SetTitle(const QString &text);
    // 0: up to 1000 Hz, 1: up to 4000 Hz, 2: up to 2000 Hz, 3: up to 8000 Hz;
    // hidden boxes keep their places and their check state.
    void ShowRateRange(int range);
    // Checks a rate index of ReportRates::rates; any other index changes
    // nothing. Nothing is written or announced.
    void SetRate(int index);

private slots:
    void on_Button125HZ_clicked(bool checked);
    void on_Button250HZ_clicked(bool checked);
    void on_Button500HZ_clicked(bool checked);
    void on_Button1000HZ_clicked(bool checked);
    void on_Button2000HZ_clicked(bool checked);
    void on_Button4000HZ_clicked(bool checked);
    void on_Button8000HZ_clicked(bool checked);

private:
    void RateClicked(int index, bool checked);

    std::unique_ptr<Ui::SensorRateB> ui;
    ChoiceBoxGroup *group;
    GrowingTitle title;
};
