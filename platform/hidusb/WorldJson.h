#pragma once

#include "SimWorld.h"

#include <QByteArray>
#include <QString>

// Reads a world from its JSON text (format in HIDUsbControl.h). The mice's
// flash is not part of the text; the caller loads it.
class WorldJson
{
public:
    static bool Parse(const QByteArray &json, SimWorld *world, QString *error);
    static const char *BuiltIn();
};
