#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The DPI-lock function stores the sensor's own code for the locked DPI.
// These convert between the DPI values the button page offers and those
// codes, from the driver_sensor.h definitions as the button page reads them
// (names and values in file order) and the opened model's sensor name.
//
// A definition belongs to the sensor when its name contains
// "SENSOR_<sensor>_DPI" anywhere; the code of dpi is the value of the one
// named exactly "SENSOR_<sensor>_DPI_<dpi>". A sensor without definitions
// counts 50 DPI per code step, code 0 being 50 DPI. They read no DPI range
// and set no range bits (unlike the DPI editor's EncodeDpiCode).
namespace DpiLockCodes {

// No definition of the sensor: dpi / 50 - 1. Else the exact definition's
// value, or dpi / 50 when the sensor has none for dpi.
int ValueToCode(const QStringList &names, const QVector<qint32> &values, const QString &sensor, int dpi);

// The first definition of the sensor whose value is code gives the number
// two characters after the first capital I of its name (0 when that is no
// number); 0 when the sensor has definitions but none of that value; with
// no definition of the sensor, (code + 1) x 50.
int CodeToValue(const QStringList &names, const QVector<qint32> &values, const QString &sensor, int code);

} // namespace DpiLockCodes
