/*
 * Builds paths below the shared fixtures folder and reads the device list's test data from there.
 */
#include "DeviceListFixtures.h"

#include "ProgramFolder.h"

#include <QFile>

namespace DeviceListFixtures {

QByteArray World(const QString &fileName)
{
    QFile file(::ProgramFolder::Fixtures() + QStringLiteral("/devicelist/") + fileName);
    // A file that won't open only warns; the caller then gets an empty array.
    if (!file.open(QIODevice::ReadOnly))
        qWarning("No device list world %s", qPrintable(fileName));
    return file.readAll();
}

QString ProgramFolder(const QString &name)
{
    return ::ProgramFolder::Fixtures() + QStringLiteral("/devicelist/") + name;
}

} // namespace DeviceListFixtures
