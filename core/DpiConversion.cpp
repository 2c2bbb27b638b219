/*
 * Converts between a DPI and the code plus range byte that stand for it. The model name and the
 * ranges must be set first: EncodeDpiCode reads both, DecodeLevelDpi only the model name. Where
 * the sensor defines hold DPI names for the model, the code is looked up there; otherwise it is
 * computed in steps of 50. The range byte records how far the DPI was divided before coding, and
 * decoding multiplies it back.
 */
#include "core/DpiConversion.h"

#include <QtGlobal>

#include "core/DeviceGlobals.h"
#include "core/DeviceWriters.h"
#include "core/ImageLock.h"
#include "core/ProductModels.h"
#include "core/SensorHeader.h"

QString sensorModel;
int dpiRangeMode = 0;
int dpiRangeCount = 0;
QList<int> dpiRangeMinima;
QList<int> dpiRangeMaxima;
// Three texts for each of up to four ranges. ReadDpiRangeList assigns them by index, so all twelve
// entries must exist from the start.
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
// No sensor reaches this; a table name beyond it is refused like a malformed
// one, which also keeps the two doublings of a decoded DPI within int.
constexpr int maxTableDpi = 100000;

int ReadInt(const QString &text, int base)
{
    // Text that is no number in the given base reads as 0. Base 16 takes "33" and "0x33" alike.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, base);
    return ok ? value : 0;
}

bool HasHighCodeBits()
{
    return SensorHasHighCodeBits(sensorModel);
}

QString TablePrefix()
{
    // Model 3395 gives "SENSOR_3395_DPI".
    return QStringLiteral("SENSOR_") + sensorModel + QStringLiteral("_DPI");
}

bool SensorHasTable()
{
    const QString prefix = TablePrefix();
    for (const QString &name : qAsConst(sensorDefineNames)) {
        if (name.contains(prefix))
            return true;
    }
    return false;
}

// Range byte and divisor by the model's ranges. Lists the range reading
// never filled (no complete range, more than four) give (0x00, 1).
DpiCode RangeFor(int dpi, int &divisor)
{
    DpiCode result;
    divisor = 1;
    if (dpiRangeMode == 0x33) {
        if (dpiRangeCount < 1 || dpiRangeCount > maxRanges || dpiRangeMinima.size() < dpiRangeCount)
            return result;
        static const int bits[maxRanges] = {0x00, 0x22, 0x11, 0x33};
        static const int divisors[maxRanges] = {1, 2, 2, 4};
        // Tried from the last range down, so the minima must be in rising order. With minima 50,
        // 10000 and 20000, a DPI of 12000 fails at n = 2 and stops at n = 1: range byte 0x22,
        // divisor 2. A DPI below every minimum keeps 0x00 and 1.
        for (int n = dpiRangeCount - 1; n >= 0; --n) {
            if (dpi >= dpiRangeMinima.at(n)) {
                result.rangeBits = bits[n];
                divisor = divisors[n];
                return result;
            }
        }
    } else if (dpiRangeMode == 0x11 || dpiRangeMode == 0x22) {
        // The first maximum itself still belongs to the first range; only a DPI above it is
        // halved.
        if (!dpiRangeMaxima.isEmpty() && dpi > dpiRangeMaxima.at(0)) {
            result.rangeBits = dpiRangeMode;
            divisor = 2;
        }
    }
    return result;
}

} // namespace

bool SensorHasHighCodeBits(const QString &sensor)
{
    return sensor == QLatin1String("3395") || sensor == QLatin1String("3950");
}

int DpiRangeModeOf(const QStringList &items)
{
    // The mode is the last item of the list, in hexadecimal.
    return items.isEmpty() ? 0 : ReadInt(items.last(), 16);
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
    dpiRangeMode = DpiRangeModeOf(items);
    dpiRangeMinima.clear();
    dpiRangeMaxima.clear();
    // The list holds three items for each range and the mode at its end: 7 items give (7 - 1) / 3
    // = 2 ranges. An empty list gives -1 / 3, which is 0, and stops at the next check.
    dpiRangeCount = (items.size() - 1) / 3;
    // The mode is already set and the bounds are cleared here, so RangeFor falls back to its
    // default. Both output texts stay as the caller had them.
    if (dpiRangeCount < 1 || dpiRangeCount > maxRanges)
        return;
    dpiMinText = items.at(0);
    // The maximum of the last range: with two ranges item 3 * 2 - 2 = 4, after the first range's
    // items 0 to 2 and the second's minimum at 3.
    dpiMaxText = items.at(3 * dpiRangeCount - 2);
    for (int r = 0; r < dpiRangeCount; ++r) {
        for (int part = 0; part < 3; ++part)
            dpiRangeTexts[3 * r + part] = items.at(3 * r + part);
        dpiRangeMinima.append(ReadInt(items.at(3 * r), 10));
        dpiRangeMaxima.append(ReadInt(items.at(3 * r + 1), 10));
    }
}

void ReadDpiRanges(QString &dpiMinText, QString &dpiMaxText)
{
    ReadDpiRangeList(ProductModel::Selected().DpiRanges(), dpiMinText, dpiMaxText);
}

DpiCode EncodeDpiCode(int dpi, int previousRangeBits)
{
    // Codes are clamped: a value under the first step or beyond the sensor's
    // reach must not wrap round to a far-off DPI.
    int divisor = 1;
    DpiCode result = RangeFor(dpi, divisor);
    if (SensorHasTable()) {
        // The table is searched for the divided DPI, and the name must match exactly: 12000 with
        // divisor 2 looks for the name ending in "_DPI_6000".
        const QString name = TablePrefix() + QLatin1Char('_') + QString::number(dpi / divisor);
        const int index = sensorDefineNames.indexOf(name);
        // Used when the table lacks the name: the step size comes from the level's previous range
        // byte, so 800 gives 16 at 50 a step and 8 at 100.
        const int guess = dpi / ((previousRangeBits & rangeBitsHundreds) ? 100 : 50);
        result.code = qBound(0, index >= 0 ? sensorDefineValues.at(index) : guess, byteCodeLimit);
        return result;
    }
    // Code 0 stands for the first step, hence the -1: 1600 with divisor 1 gives 31, 12000 with
    // divisor 2 gives 119. A remainder is dropped, so 1630 gives 31 too.
    const int code = dpi / (divisor * 50) - 1;
    if (HasHighCodeBits()) {
        result.code = qBound(0, code, highBitsCodeLimit);
        // The bits above the low byte go into the range byte twice, at bits 2 and 3 and at bits 6
        // and 7, which the range values 0x11, 0x22 and 0x33 leave free. Code 519 is 0x207: high is
        // 2 and adds 0x08 and 0x80.
        const int high = result.code >> 8;
        result.rangeBits |= (high << 2) | (high << 6);
    } else {
        result.code = qBound(0, code, byteCodeLimit);
    }
    return result;
}

bool EncodeLevelDpi(int level, int dpi)
{
    // Level -1 writes nothing and counts as success.
    if (level == -1)
        return true;
    int previousRangeBits = 0;
    // The lock is held only while the old range byte is copied and is gone before the write. A
    // level outside the slots keeps 0 here and is still passed on, so SetDpiLevelValue decides its
    // result.
    if (level >= 0 && level < DpiLevelSlots) {
        ImageLock lock;
        previousRangeBits = lock->dpiLevels[level].rangeBits;
    }
    const DpiCode code = EncodeDpiCode(dpi, previousRangeBits);
    // Only the low byte fits here; the upper bits of a longer code travel in the range byte.
    const int byteCode = code.code & 0xFF;
    return SetDpiLevelValue(level, byteCode, byteCode, code.rangeBits);
}

int DecodeLevelDpi(int xCode, int rangeBits)
{
    int dpi = 0;
    if (SensorHasTable()) {
        // The DPI is the number after the prefix's "_DPI_", whatever letters
        // the sensor's own name holds.
        const QString prefix = TablePrefix() + QLatin1Char('_');
        for (int i = 0; i < sensorDefineNames.size(); ++i) {
            const QString &name = sensorDefineNames.at(i);
            // The first name with this code wins. A code that no name carries leaves the DPI at 0.
            if (!name.contains(TablePrefix()) || sensorDefineValues.at(i) != xCode)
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
        // Moves bits 6 and 7 of the range byte back to bits 8 and 9 of the code: 0x80 gives 0x200,
        // and with the low byte 0x07 the code is 519 again, or 26000 DPI at 50 a step.
        if (HasHighCodeBits())
            code |= (rangeBits & 0xC0) << 2;
        dpi = (code + 1) * ((rangeBits & rangeBitsHundreds) ? 100 : 50);
    }
    // Applies to both paths and on top of the doubling above, so a range byte with both bits set
    // gives four times the base DPI.
    if (rangeBits & rangeBitsDoubled)
        dpi *= 2;
    return dpi;
}
