#pragma once

#include <QDialog>

#include <memory>

#include "settings/MyThread.h"

class ProgramTimer;
class QButtonGroup;

namespace Ui {
class InputPicA;
}

// The panel of a device with a picture screen: screen-off switch, brightness
// in five steps, four picture slots, import and export, with a dormant clock
// synchronisation (ScreenClock) and a thread nothing starts. Apart from
// closing, its buttons change only their own look. The settings page keeps
// one, unshown. Its texts are the form's, in every language.
class InputPicA : public QDialog
{
    Q_OBJECT

public:
    explicit InputPicA(QWidget *parent = nullptr);
    ~InputPicA() override;

    // With true: the tick count back to 0, the 200 ms clock started (a report
    // every 50th tick), the path scan made the hot-plug callback. False does
    // nothing. Nothing in the program calls it.
    void StartClockSync(bool on);

    MyThread &Thread() { return myThread; }

public slots:
    void SlotAllLanguage(int) {}

private slots:
    void on_CloseButton_clicked();
    void on_Input_clicked() {}
    void onEraseChipTimeTimer();

private:
    std::unique_ptr<Ui::InputPicA> ui;
    QButtonGroup *pictureButtons;
    ProgramTimer *clockTimer;
    int clockTicks = 0;
    MyThread myThread;
};
