#pragma once

#include "core/DeviceAllInfo.h"

#include <QFont>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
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
// every device page once, with itself or (the main window's way) the summary
// page first and the others once the frame has been shown, and switches
// between them with its page buttons; its header shows battery, charge and
// connection of a mouse that answers, and the offline state otherwise. It
// opens the wait notice when a handshake starts, locks the page buttons while
// a macro is recorded and saves the device's image when the device is left
// or the program closed.
class Dialog : public QWidget
{
    Q_OBJECT

public:
    enum class Pages { All, SummaryFirst };

    explicit Dialog(QWidget *parent = nullptr, Pages pages = Pages::All);
    ~Dialog() override;

    UpDataParam *WaitNotice() const { return waitNotice; }
    // The language for the pages that take it only from the hub's signal,
    // for a frame built after the language was sent; before its fonts are
    // scaled (the button page scales its own fonts from its second call on).
    void TakeLanguage(int index);
    bool PagesBuilt() const { return settingsPage != nullptr; }
    // Builds the pages a frame made with its summary page alone lacks, so
    // that they look and act as pages built with the frame: each under the
    // font the frame was built under, with the language (TakeLanguage), then
    // put in its place and its fonts scaled by fontFactor (0: not scaled, as
    // ScaleWidgetFonts). They then receive what the hub told them meanwhile,
    // in its order. Nothing when they are built.
    void BuildPages(int language, double fontFactor);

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
    // What the hub tells the pages (and the button page's Worker) of a frame
    // whose pages are not built yet, kept for them (BuildPages).
    void KeepMouseIndexForPages(int index);
    void KeepVersionModeForPages(int mode);
    void KeepReceiverVersionForPages(const QString &version, const QString &update);
    void KeepSelectedDeviceForPages(const DeviceAllInfo &device);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetStyles();
    // The frame's background picture, as url(...) text.
    void ShowBackground(const QString &pictureUrl);
    // The six pages after the summary, built with parent and put in their
    // places in the stack.
    void AddPages(QWidget *parent);

    std::unique_ptr<Ui::Dialog> ui;
    QButtonGroup *unusedGroup;
    QButtonGroup *pageButtons;
    PreVier *preVier;
    Advanced *advancedPage = nullptr;
    Buttoninterface *buttonPage = nullptr;
    LampLight *lightPage = nullptr;
    Macro *macroPage = nullptr;
    Sensor *sensorPage = nullptr;
    FormSetting *settingsPage = nullptr;
    UpDataParam *waitNotice;
    QString picturePath;
    // The font the frame was built under, for pages built later.
    QFont pageFont;
    QVector<QMetaObject::Connection> keepingForPages;
    QVector<std::function<void()>> keptForPages;
};
