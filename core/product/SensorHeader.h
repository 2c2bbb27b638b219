#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// driver_sensor.h of the program folder: the named sensor codes the DPI
// conversion looks up ("SENSOR_<sensor>_DPI_<dpi>" = code), the width of a
// sensor's counted code ("SENSOR_<sensor>_CODE_BITS" = 10: bits 8-9 travel in
// the range byte, DpiConversion.h) and the feature lines ("SUPPORT_<feature>"
// = list of sensor names).
//
// The program reads the definitions once, when the sensor page is first
// built, and the feature lines for each sensor page; the lists are only
// appended to. Everything here runs on the GUI thread, unlocked.

// Names and values of the definitions, in file order; always equally long.
extern QStringList sensorDefineNames;
extern QList<qint32> sensorDefineValues;

// The feature lines, one text per SUPPORT_* key, held by the sensor page.
// A feature is available for a sensor when its text contains the sensor's
// name (case-sensitive substring, so "3395,3950" also offers it to "395").
class SensorSupportTexts
{
public:
    // The keys, in the order a line is tested against them.
    static const QStringList &Keys();

    QString Text(const QString &key) const;
    void SetText(const QString &key, const QString &text);
    bool Supports(const QString &key, const QString &sensor) const;

private:
    QStringList texts = EmptyTexts();

    static QStringList EmptyTexts();
};

inline const char *const supportSensorModeSel = "SUPPORT_SENSOR_MODE_SEL";
inline const char *const supportLodCal = "SUPPORT_LOD_CAL";
// The lift-off list's 0.7 mm choice.
inline const char *const supportLod07mm = "SUPPORT_LOD_07MM";
inline const char *const supportRipple = "SUPPORT_RIPPLE";
inline const char *const supportFixLine = "SUPPORT_FIXLINE";
inline const char *const supportMotionSync = "SUPPORT_MOTION_SYNC";
inline const char *const supportMousepadCal = "SUPPORT_MOUSEPAD_CAL";

// <program folder>/driver_sensor.h
QString SensorHeaderPath();

// Reads the file at path, appending its definitions to the two lists and
// setting supportTexts from its feature lines. A file that cannot be opened
// adds nothing. Lines of a shape it does not know are skipped.
void ParseSensorHeader(const QString &path, SensorSupportTexts &supportTexts);
// The sensor page's reading of SensorHeaderPath(): the same, but the
// definitions are appended only while the lists are empty, so that the page
// built anew with each device frame adds no second copy.
void ParseSensorHeader(SensorSupportTexts &supportTexts);

// Empties the two lists. Nothing in the program calls it: the file is read
// once per run; tests read one fixture after another.
void ClearSensorDefines();
