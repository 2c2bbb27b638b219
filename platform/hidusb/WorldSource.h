#pragma once

#include "SimWorld.h"

#include <QString>

// Finds the world to simulate: VELTRANE_SIM_WORLD, the program folder's
// usersetting/SimWorld.json, or the built-in default (order in
// HIDUsbControl.h). The mice's flash is not loaded here.
class WorldSource
{
public:
    static SimWorld Load(QString *origin);
    static bool ReadFile(const QString &filePath, SimWorld *world, QString *error);

private:
    static QString LibraryFolder();
};
