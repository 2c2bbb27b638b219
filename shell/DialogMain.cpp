#include "shell/DialogMain.h"
#include "ui_DialogMain.h"

#include "widgets/ContainReset.h"
#include "shell/DeviceListUsbChanged.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DeviceListValues.h"
#include "shell/Match.h"
#include "widgets/ModalRunner.h"
#include "shell/MouseOffLine.h"
#include "shell/NoticeReasons.h"
#include "shell/TrayAvailability.h"
#include "macro/MacroRecordingFlag.h"
#include "settings/UpDateRepair.h"
#include "settings/UpDateWarning.h"
#include "widgets/DialogPlacement.h"
#include "widgets/WidgetFonts.h"

#include "core/files/AppPaths.h"
#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DevicePageHotPlug.h"
#include "core/device/DeviceSession.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageLoader.h"
#include "core/language/LanguageText.h"
#include "core/files/MacroIniStore.h"
#include "core/product/Pictures.h"
#include "core/base/ProgramTimer.h"
#include "core/upgrade/ReceiverFirmwareCheck.h"
#include "core/base/TimeSource.h"
#include "core/files/UserRegistry.h"
#include "core/base/TraceCategories.h"
#include "core/device/DeviceReadHold.h"
#include "core/link/Worker.h"
#include "platform/MemoryRelease.h"
#include "widgets/EmbeddedStyleRelease.h"
#include "widgets/FontCache.h"
#include "widgets/PictureCache.h"
#include "settings/WiredModeText.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cstdlib>

namespace {
constexpr int listReturnPause = 100;
constexpr int shutdownWait = 200;
constexpr int offlineNoticeRaise = 20;

enum MainPage { ListPage = 0, FramePage = 1 };

} // namespace

DialogMain::DialogMain(QWidget *parent) : QDialog(parent), ui(new Ui::DialogMain)
{
    ui->setupUi(this);
    // A file that did not load leaves its texts empty; the walker has said
    // which, and the program runs on as it would with a blank text.
    (void)LanguageLoader().LoadLanguageData();
    MigrateRegistryLanguage();
    // A hand-edited file may hold anything: outside 0..2 means English.
    languageIndex = BoundedLanguageIndex(MacroIniStore::GetInstance()->LanguageIndex());
    picturePath = AppPaths::PictureDir(QStringLiteral("Dialog"));

    deviceList = new DialogChange(this);
    ui->stackedWidgetMain->addWidget(deviceList);
    ui->stackedWidgetMain->setCurrentWidget(deviceList);
    deviceList->SetDeviceFrameMaker([this](Dialog::Pages pages) { return DeviceFrame(pages); });
    frameReleaseTimer = new ProgramTimer(this);
    frameReleaseTimer->setSingleShot(true);
    frameReleaseTimer->setInterval(frameReleaseDelayMs);
    connect(frameReleaseTimer, &ProgramTimer::timeout, this, &DialogMain::ReleaseDeviceFrame);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(size());

    ConnectHub(&PostMsg::SigAllLanguage, this, &DialogMain::SlotAllLanguage);
    ConnectHub(&PostMsg::SigChangeMainDialog, this, &DialogMain::SlotChangeMainDialog);
    ConnectHub(&PostMsg::SigChangeSize, this, &DialogMain::SlotChangeSize);
    ConnectHub(&PostMsg::SigMouseOffLineo, this, &DialogMain::SlotMouseOffLine);
    ConnectHub(&PostMsg::SigUpPageLight, this, &DialogMain::SlotUpPageLight);

    trayIcon = new QSystemTrayIcon;
    trayIcon->setIcon(QIcon(Pictures::Path("Dialog", "Logo.png")));
    trayIcon->setToolTip(QStringLiteral("Veltrane"));

    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigLanguageSameA(languageIndex);
    hub->EmitSigLanguageSameB(languageIndex);
    hub->EmitSigAllLanguage(languageIndex);
}

DialogMain::~DialogMain()
{
    delete trayIcon;
}

Dialog *DialogMain::DeviceFrame(Dialog::Pages pages)
{
    if (!deviceFrame) {
        // Built under the window's fonts as they were before the start-up
        // pass, which then gives it the fonts it gives a frame built with the
        // window.
        QWidget fontHolder;
        fontHolder.setFont(unscaledFont);
        deviceFrame = new Dialog(fontFactor != 0 ? &fontHolder : this, Dialog::Pages::RestLater);
        // Before the fonts are scaled, as at the window's own start.
        deviceFrame->TakeLanguage(languageIndex);
        if (fontFactor != 0)
            ScaleWidgetFonts(deviceFrame, fontFactor);
        ui->stackedWidgetMain->addWidget(deviceFrame);
        // Built for a road that may stay on the list (pairing, the repair, a
        // card that did not open): let go as after leaving a device.
        if (ui->stackedWidgetMain->currentWidget() == deviceList)
            frameReleaseTimer->start();
    }
    if (pages == Dialog::Pages::All)
        deviceFrame->BuildPages(languageIndex, fontFactor);
    return deviceFrame;
}

void DialogMain::ReleaseDeviceFrame()
{
    // Closing: letting go now would start the hot-plug watch again.
    if (closing || !deviceFrame || ui->stackedWidgetMain->currentWidget() != deviceList)
        return;
    // A dialog may be running on the frame's behalf (the repair, pairing),
    // or a handshake report to its pages: the button page would wait for it
    // with events running, half torn down.
    const Worker *worker = workerThread.load();
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || (worker && worker->isRunning())) {
        frameReleaseTimer->start();
        return;
    }
    ui->stackedWidgetMain->removeWidget(deviceFrame);
    // Else Qt's style sheet caches keep an entry for the line edits of the
    // spin boxes and combo boxes, and the combo boxes' list windows, of
    // every frame let go.
    ForgetEmbeddedWidgetStyles(deviceFrame);
    delete deviceFrame;
    deviceFrame = nullptr;
    // What Qt keeps of the frame: its pictures decoded, in the cache it loads
    // pictures through, and the fonts it laid the frame's texts out in. What
    // the list shows keeps its own.
    EmptyPictureCache(AppPaths::PictureDir(QString()));
    ForgetCachedFonts();
    // Before the list's cards are made anew below: they are then made in the
    // freed memory taken together, not in the holes the frame left.
    ReturnFreedMemory();
    // The button page's Worker went with it, and its end stopped the
    // hot-plug watch; the list watches again.
    WatchHotPlug(DeviceListUsbChanged, hotPlugWatchInterval);
    // Once the cards that were replaced have been deleted.
    QMetaObject::invokeMethod(this, &ReturnFreedMemory, Qt::QueuedConnection);
}

void DialogMain::ScaleFonts(double factor)
{
    fontFactor = factor;
    unscaledFont = font();
    ScaleWidgetFonts(this, factor);
}

void DialogMain::MigrateRegistryLanguage()
{
    Registry &registry = UserRegistry::Instance();
    const QLatin1String key(Registry::programKey);
    const QLatin1String value(Registry::languageIndexValue);
    // Nothing to take over: no write, no scan of the folder, at each start.
    if (!registry.Contains(key, value))
        return;
    const int index = registry.ReadValue(key, value).toInt();
    // The registry keeps the language until Macro.ini has taken it.
    if (index != 0 && !MacroIniStore::GetInstance()->SetLanguageIndex(index))
        return;
    // Left behind, the same index is taken over again at the next start.
    (void)registry.RemoveValue(key, value);
}

void DialogMain::SlotAllLanguage(int index)
{
    openMainText = LanguageText(homeTexts, index, QStringLiteral("OpenMain"));
    exitText = LanguageText(homeTexts, index, QStringLiteral("Exit"));
}

void DialogMain::SlotChangeMainDialog(int page)
{
    deviceWritesEnabled = true;
    if (page == ListPage) {
        // A hot-plug call in the pause below may ask for the list again.
        if (returningToList)
            return;
        PostMsg *hub = PostMsg::GetInstance();
        hub->EmitSigSecondPageChange();
        devicePageActive = 0;
        // A handshake waiting for the pages ends without its read.
        ReleaseDeviceReads();
        hub->EmitSigMainPageChange();
        CloseDeviceLink();
        returningToList = true;
        TimeSource::WaitProcessingEvents(listReturnPause);
        returningToList = false;
        // Closed meanwhile: no list, and no hot-plug watch after its stop.
        if (closing)
            return;
        ui->stackedWidgetMain->setCurrentWidget(deviceList);
        WatchHotPlug(DeviceListUsbChanged, hotPlugWatchInterval);
        frameReleaseTimer->start();
    } else if (page == FramePage) {
        frameReleaseTimer->stop();
        Dialog *frame = DeviceFrame(Dialog::Pages::RestLater);
        ui->stackedWidgetMain->setCurrentWidget(frame);
        // Shown now, before the turns that build the pages a frame built
        // for this showing lacks.
        repaint();
        // The device page's watch finds the opened device's path at once,
        // which the Worker the button page makes would put back to its
        // placeholder: watched once the Worker is made, before the handshake.
        frame->WhenWorkerMade([] { WatchHotPlug(DevicePageUsbChanged, hotPlugWatchInterval); });
        frame->BuildPagesInTurns(fontFactor);
    }
}

void DialogMain::SlotChangeSize(int value)
{
    if (value == 0 || value == 1)
        SetPcDriverPresent(false);
    if (value == 0 || value == 2) {
        if (TrayAvailability::Available())
            HideToTray();
        else
            MinimiseWithoutTray();
    } else if (value == 1 || value == 3) {
        qCDebug(lcFrame, "close");
        // The frame is not let go any more: its release, due within the
        // wait below, would watch hot-plug again after the stop.
        closing = true;
        frameReleaseTimer->stop();
        StopHotPlugWatch();
        TimeSource::WaitProcessingEvents(shutdownWait);
        CloseDeviceLink();
        close();
    }
}

void DialogMain::HideToTray()
{
    hide();
    openMainAction = new QAction(openMainText, this);
    exitAction = new QAction(exitText, this);
    connect(openMainAction, &QAction::triggered, this, &DialogMain::slotActionMain);
    connect(exitAction, &QAction::triggered, this, &DialogMain::slotActionExitApp);
    QMenu *previousMenu = trayMenu;
    trayMenu = new QMenu(this);
    trayMenu->addAction(openMainAction);
    trayMenu->addSeparator();
    trayMenu->addAction(exitAction);
    trayIcon->setContextMenu(trayMenu);
    // The icon keeps only the newest menu; the older one and its actions go.
    if (previousMenu)
        previousMenu->deleteLater();
    if (!trayActivationConnected) {
        connect(trayIcon, &QSystemTrayIcon::activated, this, &DialogMain::on_activatedSysTrayIcon);
        trayActivationConnected = true;
    }
    trayIcon->setVisible(true);
}

void DialogMain::ShowFromTray(bool restoreDriverStatus)
{
    show();
    if (restoreDriverStatus)
        RestoreDriverStatus();
    trayIcon->setVisible(false);
}

// With no tray host the window stays reachable on the task bar, and its
// close button still quits.
void DialogMain::MinimiseWithoutTray()
{
    minimisedWithoutTray = true;
    showMinimized();
}

void DialogMain::RestoreDriverStatus()
{
    if (ui->stackedWidgetMain->currentIndex() == FramePage)
        SetPcDriverPresent(true);
}

void DialogMain::changeEvent(QEvent *event)
{
    // Back from the task bar: as a click on the tray icon would.
    if (event->type() == QEvent::WindowStateChange && minimisedWithoutTray && !isMinimized()) {
        minimisedWithoutTray = false;
        RestoreDriverStatus();
    }
    QDialog::changeEvent(event);
}

void DialogMain::on_activatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        trayMenu->exec(QCursor::pos());
        break;
    case QSystemTrayIcon::DoubleClick:
        ShowFromTray(false);
        break;
    case QSystemTrayIcon::Trigger:
        ShowFromTray(true);
        break;
    default:
        break;
    }
}

void DialogMain::slotActionMain()
{
    ShowFromTray(true);
}

void DialogMain::slotActionExitApp()
{
    std::exit(0);
}

void DialogMain::SlotUpPageLight() {}

void DialogMain::on_pushButton_clicked()
{
    close();
}

void DialogMain::SlotMouseOffLine(int reason)
{
    offlineReason = reason;
    MouseOffLine notice(nullptr);
    CentreOn(&notice, this, QPoint(0, -offlineNoticeRaise));
    waitingForMouse = true;
    workerRestartRequested = true;
    ModalRunner::Run(&notice);
}

void DialogMain::keyPressEvent(QKeyEvent *event)
{
    if (macroRecordingActive.load())
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F12:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PostMsg::GetInstance()->EmitSigEnterKey();
        return;
    case Qt::Key_Space:
        if (ui->stackedWidgetMain->currentIndex() == FramePage)
            PairFromKeyboard(true);
        else
            CheckReceiverOfSingleCard();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DialogMain::PairFromKeyboard(bool withOpenedDevice)
{
    // Pairing may open the device.
    DeviceFrame();
    Match::Open(withOpenedDevice ? MatchOpener::FrameSpace : MatchOpener::ListSpace, this, DeviceDataCallback);
}

void DialogMain::CheckReceiverOfSingleCard()
{
    if (cardDevices.size() != 1 || cardDevices.first().wired)
        return;
    const DeviceAllInfo device = cardDevices.first();
    const ReceiverFirmwareState firmware = CheckReceiverFirmware(device);
    if (firmware.versionUnknown) {
        PairFromKeyboard(false);
        return;
    }
    const bool mouseUpdate = firmware.mouseUpdate;
    const bool receiverUpdate = firmware.receiverUpdate;

    UpDateRepair repair(nullptr);
    CentreOn(&repair, this);

    if (receiverUpdate && !mouseUpdate) {
        ContainReset question(nullptr);
        question.SetMessage(newFirmwareTipText);
        CentreOn(&question, this, QPoint(-frameWarningLeftShift, 0));
        ModalRunner::Run(&question);
        if (question.answer) {
            repair.StartUpgrade(device.deviceKind);
            ModalRunner::Run(&repair);
        }
    } else if (mouseUpdate && !receiverUpdate) {
        UpDateWarning warning(nullptr);
        warning.SetMessage(WiredModeText(languageIndex));
        CentreOn(&warning, this, QPoint(-frameWarningLeftShift, 0));
        ModalRunner::Run(&warning);
    } else {
        PairFromKeyboard(false);
    }
}

void DialogMain::mousePressEvent(QMouseEvent *event)
{
    pressGlobalPos = event->globalPos();
    pressWindowPos = pos();
    dragOffset = pressGlobalPos - pressWindowPos;
}

void DialogMain::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton && !isMaximized() && !dragOffset.isNull())
        move(event->globalPos() - dragOffset);
}

void DialogMain::mouseReleaseEvent(QMouseEvent *)
{
    dragOffset = QPoint();
}
