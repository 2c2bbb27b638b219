#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class Advanced;
class Buttoninterface;
class FormSetting;
class LampLight;
class Macro;
class PreVier;
class QButtonGroup;
class Sensor;
class UpDataParam;

namespace Ui {
class Dialog;
}

// The frame of an opened device: page 1 of the main window's stack. Builds
// every device page once, as it is built, and switches between them with its
// page buttons; its header shows battery, charge and connection of a mouse
// that answers, and the offline state otherwise. It opens the wait notice
// when a handshake starts, locks the page buttons while a macro is recorded
// and saves the device's image when the device is left or the program
// closed.
class Dialog : public QWidget
{
    Q_OBJECT

public:
    explicit Dialog(QWidget *parent = nullptr);
    ~Dialog() override;

    UpDataParam *WaitNotice() const { return waitNotice; }
    // The language for the pages that take it only from the hub's signal,
    // for a frame built after the language was sent; before its fonts are
    // scaled (the button page scales its own fonts from its second call on).
    void TakeLanguage(int index);

public slots:
    void WindowClosed();
    void WindowMin();

private slots:
    void on_ButtonMain_clicked();
    void on_SensorButton_clicked();
    void on_MacroButton_clicked();
    void on_LightsButton_clicked();
    void on_UpArrow_clicked();
    void on_SetButton_clicked();
    void on_MouseB_clicked();
    void on_MouseC_clicked();
    void SlotSecondDialog();
    void SlotIsUsb(bool usb, bool second);
    void SlotUpDataParam(int mode);
    void SlotStartRecord(int state);
    void SlotBattery(bool charging, int level, bool showPercent);
    // The header without connection and battery: no mouse answers.
    void ShowOffline();
    void SlotMouseIndex(int index);
    void on_CloseButton_clicked();
    void on_FormSetting_clicked();
    void on_PreButton_clicked();
    void on_stackedWidgetDialog_currentChanged(int index);
    void on_Advanced_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetStyles();

    std::unique_ptr<Ui::Dialog> ui;
    QButtonGroup *unusedGroup;
    QButtonGroup *pageButtons;
    PreVier *preVier;
    Advanced *advancedPage;
    Buttoninterface *buttonPage;
    LampLight *lightPage;
    Macro *macroPage;
    Sensor *sensorPage;
    FormSetting *settingsPage;
    UpDataParam *waitNotice;
    QString picturePath;
};
