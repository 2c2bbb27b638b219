#pragma once

#include <QVector>

// How the DPI editors step a value through the opened model's DPI ranges
// (Config.ini Drive<N>/DPIRange: ascending ranges, possibly with gaps between
// them that hold no valid value).
struct DpiRange
{
    int minimum = 0;
    int maximum = 0;
    int step = 0;
};

namespace DpiRangeSteps {

// The ranges the sensor page last read for the opened model: none when their
// count is outside 1..4. A range whose step is not a positive number is left
// out, so no rule below ever divides by it.
QVector<DpiRange> CurrentRanges();

// A released slider value snapped into the ranges: inside a range, down to a
// multiple of its step (counted from zero); in a gap, up to the next range's
// minimum; outside every range, unchanged. pageStep, when given, receives the
// step of the range the value ends in and is left alone otherwise.
int Snap(int value, const QVector<DpiRange> &ranges, int *pageStep = nullptr);

// One step up or down from value; a value outside every range stays. Raising
// from a range's maximum, or from the gap above it, lands on the next range's
// minimum.
int Raise(int value, const QVector<DpiRange> &ranges);
int Lower(int value, const QVector<DpiRange> &ranges);

} // namespace DpiRangeSteps
