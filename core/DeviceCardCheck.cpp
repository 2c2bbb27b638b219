/*
 * Decides whether the listed devices can have cards. CheckCardDevices counts the devices per
 * connection row and model and refreshes each entry; a count above one sets the shared duplicate
 * flag and ends with true. Otherwise it drops the entries without a cable of each model that is
 * also present on its cable, and returns false.
 */
#include "DeviceCardCheck.h"

#include "ConfigIniStore.h"
#include "DeviceListGlobals.h"
#include "DeviceListScan.h"

#include <QHash>
#include <QPair>

namespace {
constexpr int cableRow = 0;
} // namespace

int ConnectionRow(const DeviceAllInfo &entry)
{
    if (entry.wired)
        return cableRow;
    // Rows 1 to 4 follow the polling rate (1K, 2K, 4K, 8K), not the kind number. Row -1 keeps a
    // device out of the count.
    switch (entry.deviceKind) {
    case 0: return 1;
    case 4: return 2;
    case 1: return 3;
    case 5: return 4;
    default: return -1;
    }
}

bool CheckCardDevices()
{
    // Keyed by (row, drive index), so any number of models, and the
    // unrecognised index past the last of them, has its own counter.
    QHash<QPair<int, int>, int> counters;
    for (int i = 0; i < cardDevices.size(); ++i) {
        const DeviceAllInfo &entry = cardDevices.at(i);
        const int row = ConnectionRow(entry);
        if (row >= 0)
            ++counters[qMakePair(row, entry.driveIndex)];
        RefreshDeviceEntry(i);
    }

    duplicateDevicesFound = false;
    for (const int count : qAsConst(counters)) {
        if (count > 1)
            duplicateDevicesFound = true;
    }
    if (duplicateDevicesFound)
        return true;

    const int modelTotal =
        ConfigIniStore::GetInstance()->ReadValue(QStringLiteral("Option"), QStringLiteral("DeviceTotal")).toInt();
    // An unrecognised device has the index modelTotal, which this loop does not reach, so its
    // entries stay.
    for (int model = 0; model < modelTotal; ++model) {
        if (counters.value(qMakePair(cableRow, model)) != 1)
            continue;
        // Runs backwards because a removal shifts the later entries down.
        for (int i = cardDevices.size() - 1; i >= 0; --i) {
            if (cardDevices.at(i).driveIndex == model && !cardDevices.at(i).wired)
                RemoveDeviceEntry(cardDevices, i);
        }
    }
    return false;
}
