/*
 * Converts between DPI values and sensor codes by searching the name and value lists the caller
 * passes in, and keeps no state of its own. Both directions build the same name prefix and first
 * establish whether the sensor has any entry at all. That decides between the table and plain
 * arithmetic in 50-DPI steps.
 */
#include "core/product/DpiLockCodes.h"

namespace DpiLockCodes {
namespace {
constexpr int dpiPerCode = 50;

QString SensorKey(const QString &sensor)
{
    return QStringLiteral("SENSOR_") + sensor + QStringLiteral("_DPI");
}

bool HasSensorEntry(const QStringList &names, const QString &key)
{
    for (const QString &name : names) {
        if (name.contains(key))
            return true;
    }
    return false;
}

// The number of a name such as "SENSOR_3395_DPI_800": what follows "I_".
int NumberAfterI(const QString &name)
{
    const int at = name.indexOf(QLatin1Char('I'));
    bool ok = false;
    const int number = name.mid(at + 2).toInt(&ok, 10);
    return ok ? number : 0;
}
} // namespace

int ValueToCode(const QStringList &names, const QVector<qint32> &values, const QString &sensor, int dpi)
{
    const QString key = SensorKey(sensor);
    if (!HasSensorEntry(names, key))
        return dpi / dpiPerCode - 1;
    const int at = names.indexOf(key + QLatin1Char('_') + QString::number(dpi));
    if (at >= 0 && at < values.size())
        return values.at(at);
    return dpi / dpiPerCode;
}

int CodeToValue(const QStringList &names, const QVector<qint32> &values, const QString &sensor, int code)
{
    const QString key = SensorKey(sensor);
    bool sensorHasEntries = false;
    // Bounded by both lists, since a name without a value cannot be compared; among equal codes
    // the earliest entry wins.
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        if (!names.at(i).contains(key))
            continue;
        sensorHasEntries = true;
        if (values.at(i) == code)
            return NumberAfterI(names.at(i));
    }
    return sensorHasEntries ? 0 : (code + 1) * dpiPerCode;
}

} // namespace DpiLockCodes
