#pragma once

#include "SimWorld.h"

#include <QString>

// Finds the world to simulate: VELTRANE_SIM_WORLD, the program folder's
// usersetting/SimWorld.json, or the built-in default (order in
// HIDUsbControl.h). The mice's flash is not loaded here.
class WorldSource
{
public:
    // origin: the file read, or "built-in"; text, when given: the file's
    // bytes (null for the built-in world).
    static SimWorld Load(QString *origin, QByteArray *text = nullptr);
    static bool ReadFile(const QString &filePath, SimWorld *world, QString *error, QByteArray *text = nullptr);
    // The one warning for a world file that is not a valid world.
    static void WarnRefused(const QString &filePath, const QString &error);

private:
    static QString LibraryFolder();
};
