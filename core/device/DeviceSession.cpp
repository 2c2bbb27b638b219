#include "core/device/DeviceSession.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/OpenedDeviceCache.h"
#include "core/device/PostMsg.h"

#include <QScopedValueRollback>

CacheSave LeaveDevice(const std::function<void()> &beforeClosing)
{
    // An up arrow pressed again while the first leave waits with events
    // running: the device is being left once already.
    static bool leaving = false;
    if (leaving)
        return CacheSave::NothingToSave;
    const QScopedValueRollback<bool> leavingNow(leaving, true);
    UsbServer_SetPCDriverStatus(0);
    const CacheSave cache = SaveOpenedDeviceCache();
    if (beforeClosing)
        beforeClosing();
    UsbServer_Exit();
    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigChangeMainDialog(0);
    hub->EmitSigSetMacroPage();
    return cache;
}

void ResetDeviceToFactory()
{
    UsbServer_SetBatteryOptimizeEnable(0);
    // The clearing request follows whatever the library answered: the mouse
    // reports the reset itself (event 9), and a refusal shows there.
    (void)SendDeviceImageUnchecked();
    UsbServer_SetClearSetting();
}

void CloseDeviceLink()
{
    UsbServer_Exit();
}

void SelectDeviceProfile(int index)
{
    (void)UsbServer_SetCurrentConfig(quint8(index));
}

void SetPcDriverPresent(bool present)
{
    UsbServer_SetPCDriverStatus(present ? 1 : 0);
}

bool WatchHotPlug(UsbChangedCallback callback, int interval)
{
    return StartUsbChanged(callback, interval);
}

void StopHotPlugWatch()
{
    StopUsbChanged();
}
