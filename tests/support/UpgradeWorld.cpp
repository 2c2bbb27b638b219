/*
 * Builds the JSON text of a simulated world, makes device records that match it, and splits the
 * calls a progress spy recorded into bar values and states. The text and the records are tied by
 * literals: the ids, the 3A1F/0F10 and 3A1F/0F14 parts of the paths and the address 252525 occur
 * in both, so a change on one side needs the same change on the other.
 */
#include "UpgradeWorld.h"

#include "DeviceLinkState.h"

#include <QSignalSpy>

namespace UpgradeWorld {

namespace {

// The comma comes first so that the field can follow the last one of an object: 258 gives `,
// "firmware": 258`, and 0 leaves the key out.
QString FirmwareField(int firmware)
{
    return firmware ? QStringLiteral(", \"firmware\": %1").arg(firmware) : QString();
}

} // namespace

QByteArray World(int mouseFirmware, int receiverFirmware, const QStringList &extra, int receiverKind)
{
    // arg() fills the lowest-numbered marker left, so the firmware goes to %1 and the kind to %2,
    // although %2 stands first in the text.
    QString receivers = QStringLiteral(R"({"id": "rx25", "kind": %2, "vid": "3A1F", "pid": "0F14",
        "address": "252525"%1})").arg(FirmwareField(receiverFirmware)).arg(receiverKind);
    QString mice = QStringLiteral(R"({"id": "mouse25", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10",
        "receiver": "rx25", "cabled": true%1})").arg(FirmwareField(mouseFirmware));
    // This one has kind 1 whatever receiverKind says; its firmware 258 is 0x0102, one below
    // shippedReceiver.
    if (extra.contains(QStringLiteral("second receiver")))
        receivers += QStringLiteral(R"(, {"id": "rx25b", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7,
            "mid": 25, "address": "262626", "firmware": 258})");
    if (extra.contains(QStringLiteral("second mouse")))
        mice += QStringLiteral(R"(, {"id": "mouse21", "cid": 7, "mid": 21, "vid": "3A1F", "pid": "0F10",
            "cabled": true})");
    return QStringLiteral("{\"receivers\": [%1], \"mice\": [%2]}").arg(receivers, mice).toUtf8();
}

DeviceAllInfo Cable(const QString &version, const char *id, quint8 mid)
{
    DeviceAllInfo device = DeviceLinkState::Record(id, 2, 7, mid);
    device.path = QStringLiteral("sim-hid/3A1F/0F10/") + QLatin1String(id);
    device.firmwareVersion = version;
    return device;
}

// The version goes into usbVersion here, but into firmwareVersion for a cable.
DeviceAllInfo Receiver(const QString &version, const char *id, bool paired, quint8 kind)
{
    DeviceAllInfo device = DeviceLinkState::Record(id, kind, 7, 25);
    device.path = QStringLiteral("sim-hid/3A1F/0F14/") + QLatin1String(id);
    device.usbVersion = version;
    if (paired)
        device.pairedAddress = QByteArray::fromHex("252525");
    return device;
}

// A second argument of 0 marks a bar value. The calls (10, 0), (50, 0), (50, 3) give 10 and 50
// here and 3 from EndStates.
QList<int> ProgressValues(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy) {
        if (call.at(1).toInt() == 0)
            values << call.at(0).toInt();
    }
    return values;
}

QList<int> EndStates(const QSignalSpy &spy)
{
    QList<int> states;
    for (const QList<QVariant> &call : spy) {
        if (call.at(1).toInt() != 0)
            states << call.at(1).toInt();
    }
    return states;
}

} // namespace UpgradeWorld
