/*
 * Tests a device record for a receiver light and formats packed version numbers, working only from
 * its arguments.
 */
#include "core/device/DeviceAllInfo.h"

bool HasIndicationLight(const DeviceAllInfo &device)
{
    return !device.wired && HasIndicationLightKind(device.deviceKind);
}

QString VersionText(int version)
{
    const QString minor = QStringLiteral("%1").arg(version & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("v%1.%2").arg(version >> 8).arg(minor);
}
