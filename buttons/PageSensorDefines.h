#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The button page's own reading of driver_sensor.h: the "#define" names with
// their values, in file order, for the page's DPI code conversion. Lines
// naming a SUPPORT_* feature are not kept.
//
// A line is split on spaces (tabs do not separate at this level):
// - two parts "#define" and "<name><TAB><value>": the name and the value,
//   hexadecimal with a "0x" prefix, else decimal; no number reads 0. Only a
//   line with its line break counts, so a last line without one is dropped;
//   so is a second part without a tab, which holds a name but no value;
// - three parts whose third holds "//" or the line break: with a tab in the
//   second part, "<name><TAB><value>" read as decimal; without one, the
//   second part is the name and the third the value (hexadecimal with "0x");
// - any other shape is dropped.
struct PageSensorDefines
{
    QStringList names;
    QVector<qint32> values; // as long as names

    // Reads the file at path; a file that cannot be opened gives empty lists.
    static PageSensorDefines Read(const QString &path);
};
