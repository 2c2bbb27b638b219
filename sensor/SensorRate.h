#pragma once

#include <QFrame>
#include <memory>

class QButtonGroup;
class QToolButton;

namespace Ui {
class SensorRate;
}

// The sensor page's report rate row: an exclusive button per rate of
// ReportRates::rates, in its order (button = rate index), writing
// FlashDataMap::reportRate. The rate is announced with SigAddReport; a
// written rate also tells the page with SigHideModel whether it is 2000 Hz
// or above.
class SensorRate : public QFrame
{
    Q_OBJECT

public:
    explicit SensorRate(QWidget *parent = nullptr);
    ~SensorRate() override;

    void SetTitle(const QString &text);
    // 0: up to 1000 Hz, 1: up to 4000 Hz, 2: up to 2000 Hz, 3: up to 8000 Hz;
    // hidden buttons keep their places and their check state.
    void ShowRateRange(int range);
    // Checks and announces a rate index of ReportRates::rates; any other
    // index is only kept.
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

    std::unique_ptr<Ui::SensorRate> ui;
    QButtonGroup *group;
    // The rate last shown or written: what a refused click returns to.
    int rateIndex = 0;
};
