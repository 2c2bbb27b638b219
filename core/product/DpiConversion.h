#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// DPI values to the mouse's sensor codes and back.
//
// A DPI level is stored as a code byte (x and y alike) and a range byte:
// 0x00 counts in 50-DPI units, 0x22 and 0x11 in 100-DPI units, 0x33 in
// 200-DPI units. Sensors with entries "SENSOR_<sensor>_DPI_<dpi / divisor>"
// in driver_sensor.h (SensorHeader.h) take their code from that table; the
// others use the formula code = dpi / (50 x divisor) - 1, and for sensors
// with the entry "SENSOR_<sensor>_CODE_BITS" = 10 bits 8-9 of that code
// travel in the range byte (0x0C for x, 0xC0 for y). Both come from the
// definitions the sensor page read (sensorDefineNames).
//
// The values below are set by the sensor page from the opened model's
// Config.ini group and read by the DPI editor to step its slider. GUI thread
// only, unlocked.

// The model's sensor name (Drive<N>/Sensor); empty until the sensor page
// first shows a model.
extern QString sensorModel;
void SetSensorModel(const QString &sensor);

// From Drive<N>/DPIRange: k triplets (minimum, maximum, step), k = 1..4,
// then the range mode in hexadecimal ("0", "22", "11", "33").
extern int dpiRangeMode;
extern int dpiRangeCount;           // (items - 1) / 3
extern QList<int> dpiRangeMinima;   // of ranges 1..count, filled only when count is 1..4
extern QList<int> dpiRangeMaxima;
extern QStringList dpiRangeTexts;   // minimum, maximum, step of ranges 1..4 (twelve texts)

inline constexpr int rangeBitsHundreds = 0x22; // code counts 100 DPI
inline constexpr int rangeBitsDoubled = 0x11;  // DPI doubled
inline constexpr int rangeBitsHighCode = 0xCC; // bits 8-9 of the code, x (0x0C) and y (0xC0)

// Whether the sensor carries bits 8-9 of its formula code in the range byte:
// its definition "SENSOR_<sensor>_CODE_BITS" (the name exactly) holds 10.
bool SensorHasHighCodeBits(const QString &sensor);
// The range mode of a DPIRange list: its last item read as hexadecimal, 0
// when that is no number.
int DpiRangeModeOf(const QStringList &items);

// A model's DPI ranges as the conversion reads them from its DPIRange list.
struct DpiRangeSet
{
    int mode = 0;
    int count = 0;      // (items - 1) / 3
    QList<int> minima;  // of ranges 1..count, filled only when count is 1..4
    QList<int> maxima;
};
DpiRangeSet DpiRangeSetOf(const QStringList &items);
// Whether dpi lies inside one of the ranges, bounds included; never for a
// set without ranges.
bool WithinDpiRanges(const DpiRangeSet &ranges, int dpi);
// The range bytes (high code bits aside) the encoder chooses among under a
// range mode: 0x00 always, the mode's own for 0x11 and 0x22, all four for
// 0x33.
QVector<int> RangeBytesOfMode(int mode);

// Reads DPIRange of the selected device's model and sets the values above.
// dpiMinText and dpiMaxText become the first range's minimum and the last
// range's maximum; with a range count outside 1..4 only the mode and the
// count change (and both lists are left empty).
void ReadDpiRanges(QString &dpiMinText, QString &dpiMaxText);
// The same from the items of a DPIRange list.
void ReadDpiRangeList(const QStringList &items, QString &dpiMinText, QString &dpiMaxText);

struct DpiCode
{
    int code = 0;      // 0..255, or 0..1023 for the sensors whose bits 8-9 go into rangeBits
    int rangeBits = 0; // 0x00, 0x22, 0x11 or 0x33, with those high code bits
};

// The code and range byte for dpi with the sensor and ranges given; the
// sensor's table is the one the program read (SensorHeader.h).
// previousRangeBits, the range byte the level holds now, scales the guess
// stored for a value missing from the sensor's table.
DpiCode EncodeDpiCode(const QString &sensor, const DpiRangeSet &ranges, int dpi, int previousRangeBits);
// The same with the present sensor and ranges (the values above).
DpiCode EncodeDpiCode(int dpi, int previousRangeBits);

// Writes dpi into level (0..7) of the device image through SetDpiLevelValue
// and returns its answer, so that a refused write can be undone by the
// caller. Level -1 (no level selected) writes nothing and returns true.
bool EncodeLevelDpi(int level, int dpi);

// The DPI a level with this code and range byte shows; 0 for a code the
// sensor's table does not hold.
int DecodeLevelDpi(const QString &sensor, int xCode, int rangeBits);
// The same for the present sensor.
int DecodeLevelDpi(int xCode, int rangeBits);
