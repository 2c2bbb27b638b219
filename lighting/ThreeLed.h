#pragma once

#include <QFrame>

#include <array>
#include <memory>

class MyConmboBox;

namespace Ui {
class ThreeLed;
}

// The code each of the receiver's three indicator LEDs last took (accepted
// by the receiver, or loaded by the lighting page); a refused choice goes
// back to it. GUI thread only.
extern std::array<int, 3> acceptedIndicatorLeds;

// The receiver's three indicator LEDs, each given a function (0 off,
// 1 signal quality, 2 battery level, 3 report rate; the code is the item
// index), with a legend of what each function shows. A choice sends the whole
// indicator record at once; a refused one goes back, silently, to the last
// accepted code.
class ThreeLed : public QFrame
{
    Q_OBJECT

public:
    static constexpr int ledCount = 3;

    explicit ThreeLed(QWidget *parent = nullptr);
    ~ThreeLed() override;

    // The item of that code, signals blocked; a code outside 0..3 leaves the
    // list with no item.
    void SetLed1Function(int code) { ShowFunction(0, code); }
    void SetLed2Function(int code) { ShowFunction(1, code); }
    void SetLed3Function(int code) { ShowFunction(2, code); }

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_LightMod_3_currentIndexChanged(int code) { FunctionChosen(0, code); }
    void on_LightMod_4_currentIndexChanged(int code) { FunctionChosen(1, code); }
    void on_LightMod_5_currentIndexChanged(int code) { FunctionChosen(2, code); }

private:
    MyConmboBox *Box(int led) const;
    void ShowFunction(int led, int code);
    void FunctionChosen(int led, int code);

    std::unique_ptr<Ui::ThreeLed> ui;
};
