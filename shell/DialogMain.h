#pragma once

#include "shell/Dialog.h"

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

class DialogChange;
class ProgramTimer;
class QAction;
class QMenu;

namespace Ui {
class DialogMain;
}

// The program's one top-level window: a frameless 1020 x 700 window holding
// the device list (stack index 0) and the device frame (index 1). The frame,
// the larger part by far, is built when a road first needs it, and let go
// again a while after the device is left, so that the list, where the
// program rests in the tray, holds little. It switches between them together
// with the library's hot-plug callback, hides to the tray (minimises where
// the desktop has no tray) and shuts down, shows the offline notice, turns
// Space into pairing or a receiver firmware check, and moves when dragged.
// Never deleted.
class DialogMain : public QDialog
{
    Q_OBJECT

public:
    // How long the device list is shown before the frame is let go.
    static constexpr int frameReleaseDelayMs = 5000;

    explicit DialogMain(QWidget *parent = nullptr);
    ~DialogMain() override;

    DialogChange *DeviceList() const { return deviceList; }
    // The device frame, built now when it is not yet: with all its pages, or
    // with those an opening reaches first when the others may wait until the
    // frame is shown (Dialog::Pages::RestLater).
    Dialog *DeviceFrame(Dialog::Pages pages = Dialog::Pages::All);
    bool DeviceFrameBuilt() const { return deviceFrame != nullptr; }
    // Scales the fonts of the window as drawn for 96 DPI (see WidgetFonts.h),
    // now for what is built and later for the frame when it is built then.
    void ScaleFonts(double factor);
    QSystemTrayIcon *TrayIcon() const { return trayIcon; }
    QMenu *TrayMenu() const { return trayMenu; }

public slots:
    void SlotChangeMainDialog(int page);
    void SlotChangeSize(int value);
    void SlotMouseOffLine(int reason);
    void SlotUpPageLight();
    void on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void slotActionMain();
    void slotActionExitApp();
    void SlotAllLanguage(int index);
    // The form has no pushButton: never called.
    void on_pushButton_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static void MigrateRegistryLanguage();
    void HideToTray();
    void ShowFromTray(bool restoreDriverStatus);
    void MinimiseWithoutTray();
    // Driver status 1 again while the device frame is shown.
    void RestoreDriverStatus();
    // Top-left corner for a dialog centred on the window, moved by offset.
    void PairFromKeyboard(bool withOpenedDevice);
    void CheckReceiverOfSingleCard();
    // Deletes the frame while the device list is shown and nothing modal
    // runs (else tries again later), and gives its memory back.
    void ReleaseDeviceFrame();

    std::unique_ptr<Ui::DialogMain> ui;
    QString picturePath;
    DialogChange *deviceList;
    Dialog *deviceFrame = nullptr;
    ProgramTimer *frameReleaseTimer;
    // Set once the window shuts down; the frame stays until the end.
    bool closing = false;
    // In the pause between closing the link and showing the list.
    bool returningToList = false;
    // Zero until ScaleFonts: the fonts stay as the forms set them.
    double fontFactor = 0;
    QFont unscaledFont;
    QSystemTrayIcon *trayIcon;
    QMenu *trayMenu = nullptr;
    QAction *openMainAction = nullptr;
    QAction *exitAction = nullptr;
    QString openMainText;
    QString exitText;
    bool trayActivationConnected = false;
    bool minimisedWithoutTray = false;
    QPoint dragOffset;
    QPoint pressGlobalPos;
    QPoint pressWindowPos;
};
