/*
 * Opens the simulated mouse for a test and reads back its flash. The constructor sets the device
 * path, starts the server on the receiver and copies the parsed flash into the program's device
 * image. The static readers fetch the parsed flash anew on each call, so they show the mouse's
 * side and not that image.
 */
#include "OpenedMouseScope.h"

#include "core/protocol/FlashDataMap.h"

#include <cstddef>

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"

#include <cstring>

OpenedMouseScope::OpenedMouseScope(const QByteArray &worldJson) : world(worldJson)
{
    const QByteArray path(SimWorldScope::Path(receiverId));
    SetCurrentDevicePath(path);
    // The server is started only when the world has loaded; either failure just leaves started
    // false, for the test to ask.
    started = world.Loaded() && UsbServerC_Start(path.constData(), path.constData(), nullptr);
    const QByteArray image = SimWorldScope::ParsedFlash(mouseId);
    ImageLock lock;
    std::memcpy(static_cast<void *>(&lock.Image()), image.constData(), sizeof(FlashDataMap));
}

OpenedMouseScope::~OpenedMouseScope()
{
    sensorPageUpdating = false;
    lightPageUpdating = false;
    buttonPageUpdating = false;
    SetCurrentDevicePath(QByteArray());
}

bool OpenedMouseScope::SetMousePower(bool on) const
{
    return HidSim_SetMousePower(mouseId, on);
}

int OpenedMouseScope::FlashByte(int offset)
{
    // The cast keeps bytes from 0x80 up positive: 0xFF reads as 255, not -1.
    return static_cast<unsigned char>(SimWorldScope::ParsedFlash(mouseId).at(offset));
}

QByteArray OpenedMouseScope::FlashBytes(int offset, int count)
{
    // A range running past the image's end is cut, so fewer than count bytes may come back.
    return SimWorldScope::ParsedFlash(mouseId).mid(offset, count);
}

QByteArray OpenedMouseScope::FlashBinding(int button)
{
    return FlashBytes(int(offsetof(FlashDataMap, buttonBindings) + sizeof(ButtonBinding) * button),
                      sizeof(ButtonBinding));
}

QByteArray OpenedMouseScope::FlashMacroRecord(int button)
{
    return FlashBytes(int(offsetof(FlashDataMap, macroRecords) + sizeof(MacroRecord) * button), sizeof(MacroRecord));
}
