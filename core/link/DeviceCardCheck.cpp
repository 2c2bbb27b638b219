/*
 * Counts the card entries by connection and model, and drops receiver cards only when no count
 * shows a duplicate. Counting must be finished before the first removal, since the cable counts
 * decide what is removed.
 */
#include "core/link/DeviceCardCheck.h"

#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/product/ProductModels.h"

#include <QHash>
#include <QPair>

#include <algorithm>

namespace {
constexpr int cableRow = 0;
} // namespace

int ConnectionRow(const DeviceAllInfo &entry)
{
    if (entry.wired)
        return cableRow;
    // The receivers follow, slowest first.
    const auto found = std::find(receiverRateClasses.begin(), receiverRateClasses.end(),
                                 RateClassOfKind(entry.deviceKind));
    // A receiver's row is its place in receiverRateClasses plus 1, so the first class found at
    // place 0 gives row 1.
    return found == receiverRateClasses.end() ? -1 : cableRow + 1 + int(found - receiverRateClasses.begin());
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
        ProductModels::ModelTotal();
    // Only known models are tried, so an unrecognised device on a cable removes no receiver
    // entries.
    for (int model = 0; model < modelTotal; ++model) {
        if (counters.value(qMakePair(cableRow, model)) != 1)
            continue;
        // Runs backwards so that removing entry i shifts only entries already visited.
        for (int i = cardDevices.size() - 1; i >= 0; --i) {
            if (cardDevices.at(i).driveIndex == model && !cardDevices.at(i).wired)
                RemoveDeviceEntry(cardDevices, i);
        }
    }
    return false;
}
