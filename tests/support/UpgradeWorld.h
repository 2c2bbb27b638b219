#pragma once

#include "core/device/DeviceAllInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QSignalSpy;

// The upgrade tests' world: a model-25 mouse on its cable beside its 4K
// receiver, the images shipped in bin, and the records the device page's
// enumeration makes of them.
namespace UpgradeWorld {

// The versions of the images shipped in bin.
constexpr int shippedMouse = 0x0108;
constexpr int shippedReceiver = 0x0103;

// The two devices at those firmware versions (0: the library's default);
// extra adds a "second receiver" of the model or a "second mouse" of
// model 21 on its cable. The receiver is of receiverKind (the 4K one unless
// asked).
QByteArray World(int mouseFirmware = 0, int receiverFirmware = 0, const QStringList &extra = {},
                 int receiverKind = 1);

// The records of the cable and the receiver, with the versions the device
// page read; the paths are the world's default ones, known before it loads.
DeviceAllInfo Cable(const QString &version, const char *id = "mouse25", quint8 mid = 25);
DeviceAllInfo Receiver(const QString &version, const char *id = "rx25", bool paired = true, quint8 kind = 1);

// Of a spy on SigProgress: the bar's values, and the other states in order.
QList<int> ProgressValues(const QSignalSpy &spy);
QList<int> EndStates(const QSignalSpy &spy);

} // namespace UpgradeWorld
