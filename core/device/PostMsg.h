#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "core/device/DeviceAllInfo.h"
#include "core/protocol/FlashDataMap.h"

// The program-wide signal hub: pages, dialogs and the device link tell each
// other what happened through its signals. One instance, created on first
// use and never deleted; it makes no connections of its own (receivers
// connect with ConnectHub, HubConnect.h).
//
// Senders call the Emit members, never the signals. The twelve device-data
// signals (IsDeviceDataSignal) reach their pages blocking-queued, so their
// emitters are called only off the GUI thread and never while the image lock
// is held; otherwise they refuse, log and return false instead of waiting
// for themselves. A FlashDataMap or DongleRGB* they carry is read in place
// by the receiving slots while the emitter waits: pass a copy you own.
//
// No meta type is registered for FlashDataMap, DeviceAllInfo or DongleRGB*:
// their signals are either blocking-queued or delivered by direct call
// between objects of the GUI thread.
class PostMsg : public QObject
{
    Q_OBJECT

public:
    static PostMsg *GetInstance();
    // Forgets the instance without deleting it; nothing in the program calls it.
    static void ResetInstance();

    static bool IsDeviceDataSignal(const QByteArray &signalName);

    void EmitSigChangeMainDialog(int page);
    void EmitSigChangeSize(int mode);
    bool EmitSigUpDataConfigUI(int kind, int profile, bool valid);
    bool EmitSigUpDataLightUIButton(FlashDataMap image);
    bool EmitSigUpDataLightLight(FlashDataMap image);
    bool EmitSigUpDataLightSensor(FlashDataMap image);
    void EmitSigUpDataLightUIA(FlashDataMap image);
    void EmitSigUpDataSensorUIB(FlashDataMap image);
    void EmitSigUpDataButtonUIC(FlashDataMap image);
    void EmitSigButtonToMacro(FlashDataMap image, int button);
    void EmitSigSelectMouseInfo(DeviceAllInfo device);
    void EmitSigMouseOffLineo(int reason);
    void EmitSigMainPageChange();
    void EmitSigSecondPageChange();
    void EmitSigUpPageLight();
    void EmitSigAddMacroButton();
    void EmitSigDeleteMacroButton(const QString &name);
    void EmitSigMacroDownLoadData(const QString &name, int button);
    void EmitSigUpDataMacro(const QString &name, int button);
    void EmitSigUpDataParam(int mode);
    bool EmitSigUpDataReportRate(int code);
    bool EmitSigUpDataDPI(int level);
    bool EmitSigUpDataDPILed(FlashDataMap image);
    void EmitSigTimerStop();
    void EmitSigButtonEnable(int result);
    void EmitSigLabelText(int which, const QString &text);
    void EmitSigLabelTextB(const QString &receiverVersion, const QString &updateMark);
    void EmitSigCloseUpdate();
    void EmitSigProgress(int value, int state);
    bool EmitSigBattery(bool charging, int level, bool showPercent);
    void EmitSigAutoRepair(int step);
    void EmitSigAutoRepairProgress(int value);
    void EmitSigChangeLanguage(int index);
    void EmitSigLanguageSameA(int index);
    void EmitSigLanguageSameB(int index);
    void EmitSigCloseOffOnline();
    void EmitSigSetMacroPage();
    void EmitSigStartRecord(int state);
    void EmitSigUpDateButton(bool enable);
    void EmitSigMacroRename(const QString &oldName, const QString &newName);
    void EmitSigSetver(int mode);
    void EmitSigCloseProgress();
    bool EmitSigRGBValue(DongleRGB *record);
    bool EmitSigLongRangeMode(bool on);
    bool EmitSigForm();
    void EmitSigFormB();
    void EmitSigEnterKey();
    bool EmitSigFormReset();
    void EmitSigHideModel(int mode);
    void EmitSigContinue(int answer);
    void EmitSigMouseIndex(int index);
    void EmitSigUpdateStart();
    void EmitSigCheckUpdate();
    void EmitSigRepairCheckUpdate();
    void EmitSigSetNewVer();
    void EmitSigLightToFrom(int value);
    void EmitSigButtonCheck();
    void EmitSigAllLanguage(int index);
    void EmitSigUpdateFrame(bool show);
    void EmitSigAddSensor(int value);
    void EmitSigAddReport(int value);
    void EmitSigAddLOD(const QString &text);
    void EmitSigDebunce(const QString &text);
    void EmitSigAddConfig(const QString &text);
    void EmitSigAddVer(int which, const QString &text);
    void EmitSigAddUpdate(int which, bool available);
    void EmitSig20KOpen(bool on);
    void EmitSigtVis(int position);
    void EmitSigIsUsb(bool usb, bool second);
    void EmitSigMouseGone();

signals:
    void SigChangeMainDialog(int page);
    void SigChangeSize(int mode);
    void SigUpDataConfigUI(int kind, int profile, bool valid);
    void SigUpDataLightUIButton(const FlashDataMap &image);
    void SigUpDataLightLight(const FlashDataMap &image);
    void SigUpDataLightSensor(const FlashDataMap &image);
    void SigUpDataLightUIA(const FlashDataMap &image);
    void SigUpDataSensorUIB(const FlashDataMap &image);
    void SigUpDataButtonUIC(const FlashDataMap &image);
    void SigButtonToMacro(const FlashDataMap &image, int button);
    void SigSelectMouseInfo(const DeviceAllInfo &device);
    void SigMouseOffLineo(int reason);
    void SigMainPageChange();
    void SigSecondPageChange();
    void SigUpPageLight();
    void SigAddMacroButton();
    void SigDeleteMacroButton(const QString &name);
    void SigMacroDownLoadData(const QString &name, int button);
    void SigUpDataMacro(const QString &name, int button);
    void SigUpDataParam(int mode);
    void SigUpDataReportRate(int code);
    void SigUpDataDPI(int level);
    void SigUpDataDPILed(const FlashDataMap &image);
    void SigTimerStop();
    void SigButtonEnable(int result);
    void SigLabelText(int which, const QString &text);
    void SigLabelTextB(const QString &receiverVersion, const QString &updateMark);
    void SigCloseUpdate();
    void SigProgress(int value, int state);
    void SigBattery(bool charging, int level, bool showPercent);
    void SigAutoRepair(int step);
    void SigAutoRepairProgress(int value);
    void SigChangeLanguage(int index);
    void SigLanguageSameA(int index);
    void SigLanguageSameB(int index);
    void SigCloseOffOnline();
    void SigSetMacroPage();
    void SigStartRecord(int state);
    void SigUpDateButton(bool enable);
    void SigMacroRename(const QString &oldName, const QString &newName);
    void SigSetver(int mode);
    void SigCloseProgress();
    void SigRGBValue(DongleRGB *record);
    void SigLongRangeMode(bool on);
    void SigForm();
    void SigFormB();
    void SigEnterKey();
    void SigFormReset();
    void SigHideModel(int mode);
    void SigContinue(int answer);
    void SigMouseIndex(int index);
    void SigUpdateStart();
    void SigCheckUpdate();
    void SigRepairCheckUpdate();
    void SigSetNewVer();
    void SigLightToFrom(int value);
    void SigButtonCheck();
    void SigAllLanguage(int index);
    void SigUpdateFrame(bool show);
    void SigAddSensor(int value);
    void SigAddReport(int value);
    void SigAddLOD(const QString &text);
    void SigDebunce(const QString &text);
    void SigAddConfig(const QString &text);
    void SigAddVer(int which, const QString &text);
    void SigAddUpdate(int which, bool available);
    void Sig20KOpen(bool on);
    void SigtVis(int position);
    void SigIsUsb(bool usb, bool second);
    // The opened mouse does not answer, as the device link found out by
    // itself (its watch of an answering mouse, a handshake); the frame's
    // header shows it offline. Its return comes with the handshake's answers.
    void SigMouseGone();

private:
    PostMsg() = default;
    bool MayEmitBlocking(const char *signalName) const;
    // The one way a device-data signal is emitted (HubHandOver.h).
    template <typename Emit>
    bool EmitBlocking(const char *signalName, Emit emitSignal);
};
