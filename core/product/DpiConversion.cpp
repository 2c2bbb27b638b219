/*
 * Converts a DPI value to the code and range byte that a mouse's DPI level holds, and back. The
 * range texts are parsed first into a mode byte and minimum and maximum lists, kept in globals;
 * encoding then picks a range and its divisor, and either looks the code up in the sensor's table
 * of defines or computes it in steps of 50. Decoding goes the same way in reverse. The overloads
 * without a sensor argument use those globals, so SetSensorModel and ReadDpiRanges or
 * ReadDpiRangeList must run for the opened model before them.
 */
#include "core/product/DpiConversion.h"

#include <QtGlobal>

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/product/ProductModels.h"
#include "core/product/SensorHeader.h"

QString sensorModel;
int dpiRangeMode = 0;
int dpiRangeCount = 0;
QList<int> dpiRangeMinima;
QList<int> dpiRangeMaxima;
// Filled up front with one entry for each of three texts in four ranges, because ReadDpiRangeList
// assigns by index and never appends.
QStringList dpiRangeTexts = [] {
    QStringList texts;
    for (int i = 0; i < 12; ++i)
        texts.append(QString());
    return texts;
}();

namespace {

constexpr int maxRanges = 4;
constexpr int byteCodeLimit = 255;
constexpr int highBitsCodeLimit = 1023;
// The code width of a sensor whose bits 8-9 travel in the range byte.
constexpr int highBitsCodeWidth = 10;
// No sensor reaches this; a table name beyond it is refused like a malformed
// one, which also keeps the two doublings of a decoded DPI within int.
constexpr int maxTableDpi = 100000;

// Malformed text gives 0, which callers cannot tell from a real 0. With base 16, both "33" and
// "0x33" read as 0x33.
int ReadInt(const QString &text, int base)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, base);
    return ok ? value : 0;
}

QString TablePrefix(const QString &sensor)
{
    return QStringLiteral("SENSOR_") + sensor + QStringLiteral("_DPI");
}

bool SensorHasTable(const QString &sensor)
{
    const QString prefix = TablePrefix(sensor);
    for (const QString &name : qAsConst(sensorDefineNames)) {
        if (name.contains(prefix))
            return true;
    }
    return false;
}

// Range byte and divisor by the model's ranges. Lists the range reading
// never filled (no complete range, more than four) give (0x00, 1).
DpiCode RangeFor(const DpiRangeSet &ranges, int dpi, int &divisor)
{
    DpiCode result;
    divisor = 1;
    if (ranges.mode == 0x33) {
        if (ranges.count < 1 || ranges.count > maxRanges || ranges.minima.size() < ranges.count)
            return result;
        static const int bits[maxRanges] = {0x00, 0x22, 0x11, 0x33};
        static const int divisors[maxRanges] = {1, 2, 2, 4};
        // Searched from the last range down, so the minima must ascend: with minima 100, 5000,
        // 10000 and 20000, a DPI of 12000 stops at n = 2 and gives 0x11 with divisor 2. A DPI
        // below every minimum falls through to divisor 1.
        for (int n = ranges.count - 1; n >= 0; --n) {
            if (dpi >= ranges.minima.at(n)) {
                result.rangeBits = bits[n];
                divisor = divisors[n];
                return result;
            }
        }
    } else if (ranges.mode == 0x11 || ranges.mode == 0x22) {
        // Only the first maximum counts in these modes, and a DPI equal to it still belongs to the
        // undivided range.
        if (!ranges.maxima.isEmpty() && dpi > ranges.maxima.at(0)) {
            result.rangeBits = ranges.mode;
            divisor = 2;
        }
    }
    return result;
}

// The ranges the sensor page last read for the opened model.
DpiRangeSet OpenedModelRanges()
{
    DpiRangeSet ranges;
    ranges.mode = dpiRangeMode;
    ranges.count = dpiRangeCount;
    ranges.minima = dpiRangeMinima;
    ranges.maxima = dpiRangeMaxima;
    return ranges;
}

} // namespace

bool SensorHasHighCodeBits(const QString &sensor)
{
    const int index = sensorDefineNames.indexOf(QStringLiteral("SENSOR_") + sensor + QStringLiteral("_CODE_BITS"));
    // The names and values are parallel lists, joined by index. A sensor without this define
    // counts as having codes of one byte.
    return index >= 0 && sensorDefineValues.at(index) == highBitsCodeWidth;
}

int DpiRangeModeOf(const QStringList &items)
{
    return items.isEmpty() ? 0 : ReadInt(items.last(), 16);
}

// The items are three texts per range, minimum first and maximum second, followed by the mode.
// Seven items thus make two ranges, with minima at 0 and 3, maxima at 1 and 4, and the mode at 6.
// On a count outside 1 to 4 both lists stay empty while the count keeps its value, so callers must
// check it.
DpiRangeSet DpiRangeSetOf(const QStringList &items)
{
    DpiRangeSet ranges;
    ranges.mode = DpiRangeModeOf(items);
    ranges.count = (items.size() - 1) / 3;
    if (ranges.count < 1 || ranges.count > maxRanges)
        return ranges;
    for (int r = 0; r < ranges.count; ++r) {
        ranges.minima.append(ReadInt(items.at(3 * r), 10));
        ranges.maxima.append(ReadInt(items.at(3 * r + 1), 10));
    }
    return ranges;
}

// Both bounds are inclusive, and an empty set contains no DPI.
bool WithinDpiRanges(const DpiRangeSet &ranges, int dpi)
{
    for (int r = 0; r < ranges.minima.size() && r < ranges.maxima.size(); ++r) {
        if (dpi >= ranges.minima.at(r) && dpi <= ranges.maxima.at(r))
            return true;
    }
    return false;
}

QVector<int> RangeBytesOfMode(int mode)
{
    if (mode == 0x33)
        return {0x00, rangeBitsHundreds, rangeBitsDoubled, 0x33};
    if (mode == rangeBitsDoubled || mode == rangeBitsHundreds)
        return {0x00, mode};
    return {0x00};
}

void SetSensorModel(const QString &sensor)
{
    sensorModel = sensor;
}

void ReadDpiRangeList(const QStringList &items, QString &dpiMinText, QString &dpiMaxText)
{
    const DpiRangeSet ranges = DpiRangeSetOf(items);
    dpiRangeMode = ranges.mode;
    dpiRangeCount = ranges.count;
    dpiRangeMinima = ranges.minima;
    dpiRangeMaxima = ranges.maxima;
    // The globals already hold the new reading here, but the caller's texts and dpiRangeTexts keep
    // their old contents when the count is unusable.
    if (dpiRangeCount < 1 || dpiRangeCount > maxRanges)
        return;
    dpiMinText = items.at(0);
    // This is the maximum of the last range: item 4 when there are two ranges.
    dpiMaxText = items.at(3 * dpiRangeCount - 2);
    for (int r = 0; r < dpiRangeCount; ++r) {
        for (int part = 0; part < 3; ++part)
            dpiRangeTexts[3 * r + part] = items.at(3 * r + part);
    }
}

void ReadDpiRanges(QString &dpiMinText, QString &dpiMaxText)
{
    ReadDpiRangeList(ProductModel::Selected().DpiRanges(), dpiMinText, dpiMaxText);
}

DpiCode EncodeDpiCode(const QString &sensor, const DpiRangeSet &ranges, int dpi, int previousRangeBits)
{
    // Codes are clamped: a value under the first step or beyond the sensor's
    // reach must not wrap round to a far-off DPI.
    int divisor = 1;
    DpiCode result = RangeFor(ranges, dpi, divisor);
    if (SensorHasTable(sensor)) {
        const QString name = TablePrefix(sensor) + QLatin1Char('_') + QString::number(dpi / divisor);
        const int index = sensorDefineNames.indexOf(name);
        // The level's former range byte matters only here, for a DPI the table does not list; it
        // chooses the step by which the code is estimated.
        const int guess = dpi / ((previousRangeBits & rangeBitsHundreds) ? 100 : 50);
        result.code = qBound(0, index >= 0 ? sensorDefineValues.at(index) : guess, byteCodeLimit);
        return result;
    }
    // Code 0 stands for the first step, hence the minus one: 1600 with divisor 1 gives 31, with
    // divisor 2 gives 15. A DPI between steps rounds down.
    const int code = dpi / (divisor * 50) - 1;
    if (SensorHasHighCodeBits(sensor)) {
        result.code = qBound(0, code, highBitsCodeLimit);
        const int high = result.code >> 8;
        // Bits 8-9 are written twice, at bits 2-3 and 6-7, which the range values up to 0x33 leave
        // clear. Code 599 (0x257) has high bits 2, so 0x88 is added to the range byte.
        result.rangeBits |= (high << 2) | (high << 6);
    } else {
        result.code = qBound(0, code, byteCodeLimit);
    }
    return result;
}

DpiCode EncodeDpiCode(int dpi, int previousRangeBits)
{
    return EncodeDpiCode(sensorModel, OpenedModelRanges(), dpi, previousRangeBits);
}

bool EncodeLevelDpi(int level, int dpi)
{
    // Level -1 means there is nothing to write and counts as success.
    if (level == -1)
        return true;
    int previousRangeBits = 0;
    if (level >= 0 && level < DpiLevelSlots) {
        // The lock covers only the reading of the old range byte and is released before the level
        // is written.
        ImageLock lock;
        previousRangeBits = lock->dpiLevels[level].rangeBits;
    }
    const DpiCode code = EncodeDpiCode(dpi, previousRangeBits);
    // Only the low byte is passed on; for a wide code the rest already travels in rangeBits.
    const int byteCode = code.code & 0xFF;
    return SetDpiLevelValue(level, byteCode, byteCode, code.rangeBits);
}

int DecodeLevelDpi(const QString &sensor, int xCode, int rangeBits)
{
    int dpi = 0;
    if (SensorHasTable(sensor)) {
        // The DPI is the number after the prefix's "_DPI_", whatever letters
        // the sensor's own name holds.
        const QString tablePrefix = TablePrefix(sensor);
        const QString prefix = tablePrefix + QLatin1Char('_');
        for (int i = 0; i < sensorDefineNames.size(); ++i) {
            const QString &name = sensorDefineNames.at(i);
            // The first define with this code decides; if none matches, the result is 0.
            if (!name.contains(tablePrefix) || sensorDefineValues.at(i) != xCode)
                continue;
            const int at = name.indexOf(prefix);
            dpi = at < 0 ? 0 : ReadInt(name.mid(at + prefix.size()), 10);
            if (dpi < 0 || dpi > maxTableDpi)
                dpi = 0;
            if (rangeBits & rangeBitsHundreds)
                dpi *= 2;
            break;
        }
    } else {
        int code = xCode;
        if (SensorHasHighCodeBits(sensor))
            code |= (rangeBits & 0xC0) << 2;
        dpi = (code + 1) * ((rangeBits & rangeBitsHundreds) ? 100 : 50);
    }
    // Applies to table and computed values alike. With both flags set the step becomes 200, so
    // code 31 decodes to 6400, matching the divisor of 4 in encoding.
    if (rangeBits & rangeBitsDoubled)
        dpi *= 2;
    return dpi;
}

int DecodeLevelDpi(int xCode, int rangeBits)
{
    return DecodeLevelDpi(sensorModel, xCode, rangeBits);
}
