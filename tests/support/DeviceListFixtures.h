#pragma once

#include <QByteArray>
#include <QString>

// The device list's fixtures under tests/fixtures/devicelist.
namespace DeviceListFixtures {

// A world file, e.g. "Seven.json".
QByteArray World(const QString &fileName);

// A fixture program folder with its own usersetting/Config.ini, e.g.
// "ManyModels".
QString ProgramFolder(const QString &name);

} // namespace DeviceListFixtures
