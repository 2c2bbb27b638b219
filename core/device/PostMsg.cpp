/*
 * Creates the hub on first use and forwards the Emit calls to its signals along two paths. The
 * device-data members go through EmitBlocking, which asks MayEmitBlocking first and then holds the
 * calling thread until the connected slots have run. The void members emit at once, unchecked. The
 * deviceDataSignals table joins this to HubConnectionType, which picks the blocking connection by
 * the same names, so table, connection and Emit member must agree.
 */
#include "core/device/PostMsg.h"

#include <atomic>
#include <mutex>

#include <QCoreApplication>
#include <QThread>

#include "core/device/HubHandOver.h"
#include "core/device/ImageLock.h"

namespace {

std::atomic<PostMsg *> postMsgInstance{nullptr};
std::mutex instanceMutex;

// A name listed here is connected blocking-queued by ConnectHub, so its Emit member has to go
// through EmitBlocking; a plain emit would skip the checks that keep a thread from waiting for
// itself.
const char *const deviceDataSignals[] = {
    "SigUpDataConfigUI", "SigUpDataLightUIButton", "SigUpDataLightLight", "SigUpDataLightSensor",
    "SigUpDataReportRate", "SigUpDataDPI", "SigUpDataDPILed", "SigBattery",
    "SigRGBValue", "SigLongRangeMode", "SigForm", "SigFormReset",
};

} // namespace

PostMsg *PostMsg::GetInstance()
{
    // Pairs with the release store below: a thread that sees the pointer also sees the finished
    // object and its move to the GUI thread. Once the hub exists, no call takes the mutex.
    PostMsg *hub = postMsgInstance.load(std::memory_order_acquire);
    if (hub)
        return hub;
    std::lock_guard<std::mutex> hold(instanceMutex);
    // Asked again under the mutex, since another thread may have created the hub between the first
    // look and the lock. Relaxed is enough here because the mutex gives the ordering.
    hub = postMsgInstance.load(std::memory_order_relaxed);
    if (!hub) {
        // Created without a parent, as moveToThread requires, and moved by its creator, because an
        // object can only be pushed away from its current thread. With no application object yet
        // it stays on the creating thread.
        hub = new PostMsg;
        // The hub belongs to the GUI thread even when a test thread asks first.
        if (QCoreApplication *app = QCoreApplication::instance())
            hub->moveToThread(app->thread());
        // Published last, so no other thread gets a hub that is still being moved.
        postMsgInstance.store(hub, std::memory_order_release);
    }
    return hub;
}

void PostMsg::ResetInstance()
{
    // The next GetInstance builds a new hub. Connections made earlier stay with the old object, so
    // their receivers hear nothing from the new one.
    postMsgInstance.store(nullptr, std::memory_order_release);
}

bool PostMsg::IsDeviceDataSignal(const QByteArray &signalName)
{
    // The whole name must match, without parameter list: "SigUpDataLightUIButton" is found,
    // "SigUpDataLightUIA" is not and so connects automatically.
    for (const char *name : deviceDataSignals) {
        if (signalName == name)
            return true;
    }
    return false;
}

bool PostMsg::MayEmitBlocking(const char *signalName) const
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object, the thread the hub lives on stands in for the GUI thread.
    const QThread *guiThread = app ? app->thread() : thread();
    if (QThread::currentThread() == guiThread) {
        qWarning("PostMsg: %s refused on the GUI thread: a blocking-queued emit there waits for itself",
                 signalName);
        return false;
    }
    // A slot on the GUI thread may want the image lock; if this thread kept it while waiting for
    // that slot, neither could go on.
    if (ImageLock::HeldByCurrentThread()) {
        qWarning("PostMsg: %s refused while this thread holds the image lock", signalName);
        return false;
    }
    return true;
}

// signalName serves only the warnings and has to be kept equal to the signal by hand. True means
// that the emit was made and has returned, not that a slot was connected; false means that no slot
// ran.
template <typename Emit>
bool PostMsg::EmitBlocking(const char *signalName, Emit emitSignal)
{
    if (!MayEmitBlocking(signalName))
        return false;
    HubHandOver::BeforeEmit();
    emitSignal();
    HubHandOver::AfterEmit();
    return true;
}

// As in the other void members, a receiver joined by ConnectHub runs before the return if it lives
// on the calling thread, and later from its event loop if it lives on another.
void PostMsg::EmitSigChangeMainDialog(int page)
{
    emit SigChangeMainDialog(page);
}

void PostMsg::EmitSigChangeSize(int mode)
{
    emit SigChangeSize(mode);
}

bool PostMsg::EmitSigUpDataConfigUI(int kind, int profile, bool valid)
{
    // Capturing by reference is enough, as EmitBlocking runs the lambda before it returns.
    return EmitBlocking("SigUpDataConfigUI", [&] { emit SigUpDataConfigUI(kind, profile, valid); });
}

// The by-value parameter is the copy the slots read; it lives until the blocking emit returns.
bool PostMsg::EmitSigUpDataLightUIButton(FlashDataMap image)
{
    return EmitBlocking("SigUpDataLightUIButton", [&] { emit SigUpDataLightUIButton(image); });
}

bool PostMsg::EmitSigUpDataLightLight(FlashDataMap image)
{
    return EmitBlocking("SigUpDataLightLight", [&] { emit SigUpDataLightLight(image); });
}

bool PostMsg::EmitSigUpDataLightSensor(FlashDataMap image)
{
    return EmitBlocking("SigUpDataLightSensor", [&] { emit SigUpDataLightSensor(image); });
}

// Carries an image but is not a blocking signal: emit it on the receivers' thread, where the slots
// run directly and read this parameter while it still exists.
void PostMsg::EmitSigUpDataLightUIA(FlashDataMap image)
{
    emit SigUpDataLightUIA(image);
}

void PostMsg::EmitSigUpDataSensorUIB(FlashDataMap image)
{
    emit SigUpDataSensorUIB(image);
}

void PostMsg::EmitSigUpDataButtonUIC(FlashDataMap image)
{
    emit SigUpDataButtonUIC(image);
}

void PostMsg::EmitSigButtonToMacro(FlashDataMap image, int button)
{
    emit SigButtonToMacro(image, button);
}

void PostMsg::EmitSigSelectMouseInfo(DeviceAllInfo device)
{
    emit SigSelectMouseInfo(device);
}

void PostMsg::EmitSigMouseOffLineo(int reason)
{
    emit SigMouseOffLineo(reason);
}

void PostMsg::EmitSigMainPageChange()
{
    emit SigMainPageChange();
}

void PostMsg::EmitSigSecondPageChange()
{
    emit SigSecondPageChange();
}

void PostMsg::EmitSigUpPageLight()
{
    emit SigUpPageLight();
}

void PostMsg::EmitSigAddMacroButton()
{
    emit SigAddMacroButton();
}

void PostMsg::EmitSigDeleteMacroButton(const QString &name)
{
    emit SigDeleteMacroButton(name);
}

// A queued delivery takes its own copy of the string, so the caller's need not outlive the call.
void PostMsg::EmitSigMacroDownLoadData(const QString &name, int button)
{
    emit SigMacroDownLoadData(name, button);
}

void PostMsg::EmitSigUpDataMacro(const QString &name, int button)
{
    emit SigUpDataMacro(name, button);
}

void PostMsg::EmitSigUpDataParam(int mode)
{
    emit SigUpDataParam(mode);
}

bool PostMsg::EmitSigUpDataReportRate(int code)
{
    return EmitBlocking("SigUpDataReportRate", [&] { emit SigUpDataReportRate(code); });
}

bool PostMsg::EmitSigUpDataDPI(int level)
{
    return EmitBlocking("SigUpDataDPI", [&] { emit SigUpDataDPI(level); });
}

bool PostMsg::EmitSigUpDataDPILed(FlashDataMap image)
{
    return EmitBlocking("SigUpDataDPILed", [&] { emit SigUpDataDPILed(image); });
}

// Pairing emits this from the report thread and goes on without waiting for the dialog. Events
// queued to one receiver keep their order, so the dialog gets this before the SigButtonEnable that
// follows.
void PostMsg::EmitSigTimerStop()
{
    emit SigTimerStop();
}

void PostMsg::EmitSigButtonEnable(int result)
{
    emit SigButtonEnable(result);
}

void PostMsg::EmitSigLabelText(int which, const QString &text)
{
    emit SigLabelText(which, text);
}

void PostMsg::EmitSigLabelTextB(const QString &receiverVersion, const QString &updateMark)
{
    emit SigLabelTextB(receiverVersion, updateMark);
}

void PostMsg::EmitSigCloseUpdate()
{
    emit SigCloseUpdate();
}

void PostMsg::EmitSigProgress(int value, int state)
{
    emit SigProgress(value, state);
}

bool PostMsg::EmitSigBattery(bool charging, int level, bool showPercent)
{
    return EmitBlocking("SigBattery", [&] { emit SigBattery(charging, level, showPercent); });
}

void PostMsg::EmitSigAutoRepair(int step)
{
    emit SigAutoRepair(step);
}

void PostMsg::EmitSigAutoRepairProgress(int value)
{
    emit SigAutoRepairProgress(value);
}

void PostMsg::EmitSigChangeLanguage(int index)
{
    emit SigChangeLanguage(index);
}

void PostMsg::EmitSigLanguageSameA(int index)
{
    emit SigLanguageSameA(index);
}

void PostMsg::EmitSigLanguageSameB(int index)
{
    emit SigLanguageSameB(index);
}

void PostMsg::EmitSigCloseOffOnline()
{
    emit SigCloseOffOnline();
}

void PostMsg::EmitSigSetMacroPage()
{
    emit SigSetMacroPage();
}

void PostMsg::EmitSigStartRecord(int state)
{
    emit SigStartRecord(state);
}

void PostMsg::EmitSigUpDateButton(bool enable)
{
    emit SigUpDateButton(enable);
}

void PostMsg::EmitSigMacroRename(const QString &oldName, const QString &newName)
{
    emit SigMacroRename(oldName, newName);
}

void PostMsg::EmitSigSetver(int mode)
{
    emit SigSetver(mode);
}

void PostMsg::EmitSigCloseProgress()
{
    emit SigCloseProgress();
}

// Only the pointer travels: the record must stay alive and unchanged until this returns, and a
// slot must not keep the pointer.
bool PostMsg::EmitSigRGBValue(DongleRGB *record)
{
    return EmitBlocking("SigRGBValue", [&] { emit SigRGBValue(record); });
}

bool PostMsg::EmitSigLongRangeMode(bool on)
{
    return EmitBlocking("SigLongRangeMode", [&] { emit SigLongRangeMode(on); });
}

bool PostMsg::EmitSigForm()
{
    return EmitBlocking("SigForm", [&] { emit SigForm(); });
}

// Unlike SigForm and SigFormReset this is not a device-data signal, so the GUI thread may emit it.
void PostMsg::EmitSigFormB()
{
    emit SigFormB();
}

void PostMsg::EmitSigEnterKey()
{
    emit SigEnterKey();
}

bool PostMsg::EmitSigFormReset()
{
    return EmitBlocking("SigFormReset", [&] { emit SigFormReset(); });
}

void PostMsg::EmitSigHideModel(int mode)
{
    emit SigHideModel(mode);
}

void PostMsg::EmitSigContinue(int answer)
{
    emit SigContinue(answer);
}

void PostMsg::EmitSigMouseIndex(int index)
{
    emit SigMouseIndex(index);
}

void PostMsg::EmitSigUpdateStart()
{
    emit SigUpdateStart();
}

void PostMsg::EmitSigCheckUpdate()
{
    emit SigCheckUpdate();
}

void PostMsg::EmitSigRepairCheckUpdate()
{
    emit SigRepairCheckUpdate();
}

void PostMsg::EmitSigSetNewVer()
{
    emit SigSetNewVer();
}

void PostMsg::EmitSigLightToFrom(int value)
{
    emit SigLightToFrom(value);
}

void PostMsg::EmitSigButtonCheck()
{
    emit SigButtonCheck();
}

void PostMsg::EmitSigAllLanguage(int index)
{
    emit SigAllLanguage(index);
}

void PostMsg::EmitSigUpdateFrame(bool show)
{
    emit SigUpdateFrame(show);
}

void PostMsg::EmitSigAddSensor(int value)
{
    emit SigAddSensor(value);
}

void PostMsg::EmitSigAddReport(int value)
{
    emit SigAddReport(value);
}

void PostMsg::EmitSigAddLOD(const QString &text)
{
    emit SigAddLOD(text);
}

void PostMsg::EmitSigDebunce(const QString &text)
{
    emit SigDebunce(text);
}

void PostMsg::EmitSigAddConfig(const QString &text)
{
    emit SigAddConfig(text);
}

void PostMsg::EmitSigAddVer(int which, const QString &text)
{
    emit SigAddVer(which, text);
}

void PostMsg::EmitSigAddUpdate(int which, bool available)
{
    emit SigAddUpdate(which, available);
}

void PostMsg::EmitSig20KOpen(bool on)
{
    emit Sig20KOpen(on);
}

void PostMsg::EmitSigtVis(int position)
{
    emit SigtVis(position);
}

void PostMsg::EmitSigIsUsb(bool usb, bool second)
{
    emit SigIsUsb(usb, second);
}

// Takes the automatic path, so the caller is not held up by a receiver on another thread.
void PostMsg::EmitSigMouseGone()
{
    emit SigMouseGone();
}
