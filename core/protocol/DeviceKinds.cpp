/*
 * Answers what a device kind byte or a rate class stands for, mostly from one constant table of
 * receivers. Lookups by kind and by rate class each return a row or null, and the public functions
 * turn null into 0, false or an empty string. Whether a kind is wired is decided from its bits
 * alone, without the table.
 */
#include "core/protocol/DeviceKinds.h"

namespace {

// Any of these bits marks a wired kind. 0xFA leaves only bits 0 and 2 clear, so a receiver kind
// can use no others.
constexpr quint8 wiredKindBits = 0xFA;

struct ReceiverKindRow {
    quint8 kind;
    int rateClass;
    int fastestRateHz;
    bool indicationLight;
    const char *imageKey;
    const char *productIdKey;
};

// One row per receiver, slowest first (the order of receiverRateClasses).
constexpr ReceiverKindRow receiverKindRows[] = {
    {Receiver1KKind, 1, 1000, false, "DM", "Wireless_PID"},
    {Receiver2KKind, 2, 2000, false, "D2M", "Wireless2_PID"},
    {Receiver4KKind, 4, 4000, true, "D4M", "Wireless4_PID"},
    {Receiver8KKind, 8, 8000, false, "D8M", "Wireless8_PID"},
};

constexpr bool ReceiverRowsAgree()
{
    int index = 0;
    for (const ReceiverKindRow &row : receiverKindRows) {
        // Evaluated at compile time: a new row with a wired bit, or out of step with
        // receiverRateClasses, stops the build.
        if ((row.kind & wiredKindBits) != 0 || row.rateClass != receiverRateClasses[size_t(index)])
            return false;
        ++index;
    }
    // Catches a rate class that was added without a row.
    return index == int(receiverRateClasses.size());
}
static_assert(ReceiverRowsAgree(), "every receiver kind reads as not wired, one row per rate class in order");

const ReceiverKindRow *RowOfKind(quint8 deviceKind)
{
    for (const ReceiverKindRow &row : receiverKindRows) {
        if (row.kind == deviceKind)
            return &row;
    }
    return nullptr;
}

const ReceiverKindRow *RowOfRateClass(int rateClass)
{
    for (const ReceiverKindRow &row : receiverKindRows) {
        if (row.rateClass == rateClass)
            return &row;
    }
    return nullptr;
}

} // namespace

bool IsWiredKind(quint8 deviceKind)
{
    return (deviceKind & wiredKindBits) != 0;
}

bool IsReceiverKind(quint8 deviceKind)
{
    // Looks at the bits only, so a true answer does not promise a table row; RateClassOfKind may
    // still return 0.
    return !IsWiredKind(deviceKind);
}

int RateClassOfKind(quint8 deviceKind)
{
    const ReceiverKindRow *row = RowOfKind(deviceKind);
    return row ? row->rateClass : 0;
}

int RateClassOfText(const QString &text)
{
    for (const int rateClass : receiverRateClasses) {
        // The text must match exactly: "4" gives 4, while "04" or " 4" gives 0.
        if (text == QString::number(rateClass))
            return rateClass;
    }
    return 0;
}

bool IsFastRateClass(int rateClass)
{
    const ReceiverKindRow *row = RowOfRateClass(rateClass);
    // Strictly above 1000 Hz, so class 1 is not fast and class 2, at 2000 Hz, is.
    return row && row->fastestRateHz > 1000;
}

bool IsFastReceiverKind(quint8 deviceKind)
{
    return IsFastRateClass(RateClassOfKind(deviceKind));
}

int FastestRateOfKind(quint8 deviceKind)
{
    if (const ReceiverKindRow *row = RowOfKind(deviceKind))
        return row->fastestRateHz;
    // Cable kinds have no row in the receiver table, so their rates are given here.
    switch (deviceKind) {
    case Cable1KKind: return 1000;
    case Cable8KKind: return 8000;
    default: return 0;
    }
}

bool HasIndicationLightKind(quint8 deviceKind)
{
    const ReceiverKindRow *row = RowOfKind(deviceKind);
    return row && row->indicationLight;
}

QString ReceiverImageKey(int rateClass)
{
    const ReceiverKindRow *row = RowOfRateClass(rateClass);
    return row ? QLatin1String(row->imageKey) : QString();
}

QString ReceiverProductIdKey(int rateClass)
{
    const ReceiverKindRow *row = RowOfRateClass(rateClass);
    return row ? QLatin1String(row->productIdKey) : QString();
}
