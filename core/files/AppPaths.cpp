/*
 * Works out each folder anew at every call; the program folder is the SetProgramDir override, else
 * the environment variable, else the executable's folder.
 */
#include "core/files/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex programDirMutex;
QString programDirOverride;
}

namespace AppPaths {

QString ProgramDir()
{
    {
        // The lock spans both the test and the copy of the string, and ends before the environment
        // is read.
        QMutexLocker lock(&programDirMutex);
        if (!programDirOverride.isEmpty())
            return programDirOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable("VELTRANE_PROGRAM_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::fromNativeSeparators(fromEnvironment);
    return QCoreApplication::applicationDirPath();
}

void SetProgramDir(const QString &dir)
{
    QMutexLocker lock(&programDirMutex);
    // An empty dir clears the override, and ProgramDir falls back to the environment variable or
    // the executable's folder.
    programDirOverride = dir;
}

QString UserDir()
{
    return QDir::homePath() + QStringLiteral("/AppData/Local/") + QLatin1String(appFolderName);
}

QString PictureDir(const QString &page)
{
    return ProgramDir() + QStringLiteral("/Picture/") + page + QLatin1Char('/');
}

} // namespace AppPaths
