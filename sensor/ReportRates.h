#pragma once

#include <QList>

#include "core/protocol/ImageFieldCodes.h"

class QAbstractButton;

// The report rates of the mouse by rate index, slowest first, with the code
// FlashDataMap::reportRate stores for each, and the rate ranges a receiver
// offers.
namespace ReportRates {

using Rate = ReportRateCode;
inline constexpr const auto &rates = reportRateCodes; // defined with the image's other codes
constexpr int rateCount = int(sizeof rates / sizeof rates[0]);
constexpr int firstFastRate = 4;
static_assert(rates[firstFastRate].hertz == 2000, "the fast rates start at 2000 Hz");

// 1 for 2000 Hz and above, else 0: what a written rate tells the page.
constexpr int FastFlag(int index)
{
    return index >= firstFastRate ? 1 : 0;
}

// The rate index of an image code; -1 for a code of no rate.
int IndexOfCode(int code);
// Whether an image code is a rate of 2000 Hz or more.
bool IsFastCode(int code);

// The range that offers every rate up to fastestHz (a device kind's fastest
// rate, core/protocol/DeviceKinds.h); -1 for a rate no range ends at.
int RangeUpTo(int fastestHz);

// Shows the rates of a range, given the rate buttons in rate order:
// 0 up to 1000 Hz, 1 up to 4000 Hz, 2 up to 2000 Hz, 3 up to 8000 Hz.
// Hidden buttons keep their places and their check state; another range
// changes nothing.
void ShowRange(const QList<QAbstractButton *> &buttons, int range);

} // namespace ReportRates
