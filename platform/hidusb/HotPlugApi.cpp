// Hot-plug notification: StartUsbChanged and StopUsbChanged.

#include "HIDUsb.h"
#include "Library.h"

bool StartUsbChanged(UsbChangedCallback callback, int interval)
{
    Library &library = Library::Instance();
    uint64_t generation = 0;
    {
        auto lock = library.Lock();
        library.log.Add("StartUsbChanged", std::string(),
                        Library::Format("callback=%p interval=%d", reinterpret_cast<void *>(callback), interval));
        generation = library.hotPlug.Register(
            callback, [](uint64_t posted) { Library::Instance().CallHotPlug(posted, true); });
    }
    if (!callback)
        return false;
    // Synchronous: the caller reads what this first call sets before it
    // runs its event loop again.
    library.CallHotPlug(generation, false);
    return true;
}

void StopUsbChanged(void)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    library.log.Add("StopUsbChanged", std::string(), std::string());
    library.hotPlug.Unregister();
}
