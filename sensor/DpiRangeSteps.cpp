/*
 * Turns the model's range texts into numbers and moves a DPI value through them. Snap, Raise and
 * Lower scan the ranges from the lowest up and return at the first match, so they rely on
 * ascending order.
 */
#include "sensor/DpiRangeSteps.h"

#include "core/product/DpiConversion.h"

namespace DpiRangeSteps {

QVector<DpiRange> CurrentRanges()
{
    QVector<DpiRange> ranges;
    if (dpiRangeCount < 1 || dpiRangeCount > 4)
        return ranges;
    // Each range takes three texts in a row: minimum, maximum, step. A list that is too short
    // yields an empty text, which is no number as a step, so that range is dropped.
    for (int k = 0; k < dpiRangeCount; ++k) {
        DpiRange range;
        bool stepIsNumber = false;
        range.minimum = dpiRangeTexts.value(3 * k).trimmed().toInt();
        range.maximum = dpiRangeTexts.value(3 * k + 1).trimmed().toInt();
        range.step = dpiRangeTexts.value(3 * k + 2).trimmed().toInt(&stepIsNumber);
        if (stepIsNumber && range.step > 0)
            ranges << range;
    }
    return ranges;
}

int Snap(int value, const QVector<DpiRange> &ranges, int *pageStep)
{
    for (int k = 0; k < ranges.size(); ++k) {
        const DpiRange &range = ranges.at(k);
        if (range.minimum <= value && value <= range.maximum) {
            if (pageStep)
                *pageStep = range.step;
            // Integer division drops the remainder: 1234 at step 50 gives 24 * 50 = 1200.
            return value / range.step * range.step;
        }
        if (k + 1 < ranges.size() && range.maximum < value && value < ranges.at(k + 1).minimum) {
            if (pageStep)
                *pageStep = ranges.at(k + 1).step;
            return ranges.at(k + 1).minimum;
        }
    }
    return value;
}

int Raise(int value, const QVector<DpiRange> &ranges)
{
    const int last = ranges.size() - 1;
    for (int k = 0; k <= last; ++k) {
        const DpiRange &range = ranges.at(k);
        // Below the last range, a maximum counts with the gap above it: with 50-1000 and
        // 1100-2000, raising 1000 gives 1100, not 1000 plus the step.
        if (k < last) {
            if (range.minimum <= value && value < range.maximum)
                return value + range.step;
            if (range.maximum <= value && value < ranges.at(k + 1).minimum)
                return ranges.at(k + 1).minimum;
        } else if (range.minimum <= value && value <= range.maximum) {
            return value + range.step;
        }
    }
    return value;
}

int Lower(int value, const QVector<DpiRange> &ranges)
{
    for (int k = 0; k < ranges.size(); ++k) {
        const DpiRange &range = ranges.at(k);
        if (range.minimum <= value && value <= range.maximum)
            return value - range.step;
        if (k + 1 < ranges.size() && range.maximum < value && value < ranges.at(k + 1).minimum)
            return ranges.at(k + 1).minimum;
    }
    return value;
}

} // namespace DpiRangeSteps
