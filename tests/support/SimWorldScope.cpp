/*
 * Drives the simulated device library for a test and reads the devices' state back. The home
 * member is built before the constructor's body and destroyed after the destructor's, so the load
 * and both of those resets run while HOME points at the temporary folder. The static methods keep
 * nothing in the object and work on the library's current world.
 */
#include "SimWorldScope.h"

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ProgramFolder.h"
#include "SimReportLog.h"

#include <QFile>
#include <QtGlobal>

SimWorldScope::SimWorldScope(const QByteArray &worldJson)
{
    Reset();
    // Without a world, loaded keeps its initial true.
    if (!worldJson.isEmpty())
        loaded = Load(worldJson);
}

SimWorldScope::~SimWorldScope()
{
    Reset();
}

void SimWorldScope::Reset()
{
    // The library is reset first, so reports that arrive up to the end of its reset are cleared as
    // well.
    HidSim_Reset();
    SimReportLog::Clear();
}

bool SimWorldScope::Load(const QByteArray &worldJson)
{
    char error[512] = {};
    const bool ok = HidSim_LoadWorld(worldJson.constData(), error, sizeof error);
    if (!ok)
        qWarning("World refused: %s", error);
    return ok;
}

const char *SimWorldScope::Path(const char *deviceId)
{
    return HidSim_DevicePath(deviceId);
}

QByteArray SimWorldScope::Fixture(const QString &fileName)
{
    QFile file(ProgramFolder::Fixtures() + QStringLiteral("/hidusb/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("No world fixture %s", qPrintable(fileName));
    // A file that did not open yields an empty array, which the constructor takes as no world
    // given.
    return file.readAll();
}

int SimWorldScope::Firmware(const char *deviceId)
{
    int version = -1;
    HidSim_GetFirmware(deviceId, &version, nullptr);
    return version;
}

bool SimWorldScope::InBootMode(const char *deviceId)
{
    bool bootMode = false;
    HidSim_GetFirmware(deviceId, nullptr, &bootMode);
    return bootMode;
}

QByteArray SimWorldScope::Flash(const char *mouseId)
{
    QByteArray flash(HidDumpSize, '\0');
    HidSim_ReadFlash(mouseId, reinterpret_cast<unsigned char *>(flash.data()), flash.size());
    return flash;
}

QByteArray SimWorldScope::ParsedFlash(const char *mouseId)
{
    const QByteArray flash = Flash(mouseId);
    // The parser writes straight into the array, so it needs its full size beforehand.
    QByteArray image(FlashDataMapSize, '\0');
    ProtocolDataParser(reinterpret_cast<const unsigned char *>(flash.constData()),
                       reinterpret_cast<FlashDataMap *>(image.data()));
    return image;
}

bool SimWorldScope::SendImage(const QByteArray &image, const char *deviceId)
{
    const char *device = Path(deviceId);
    // No report callback is passed, so this connection adds nothing to SimReportLog.
    UsbServerC_Start(device, device, nullptr);
    // The cast checks no length: image has to hold a whole FlashDataMap. The result is kept so
    // that the connection closes either way.
    const bool taken = ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(image.constData()));
    UsbServer_Exit();
    return taken;
}
