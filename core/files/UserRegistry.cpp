/*
 * Keeps a single IniRegistry whose changes are saved through SaveIniFile. The lock makes comparing
 * and switching the path one step; it is released before the caller uses the reference.
 */
#include "core/files/UserRegistry.h"

#include "core/files/AppPaths.h"
#include "core/files/LockedIniFile.h"
#include "platform/IniRegistry.h"

#include <mutex>

Registry &UserRegistry::Instance()
{
    static IniRegistry registry(FilePath(), &SaveIniFile);
    static std::mutex retargetMutex;
    std::lock_guard<std::mutex> lock(retargetMutex);
    const QString wanted = FilePath();
    if (registry.FilePath() != wanted)
        registry.SetFilePath(wanted);
    return registry;
}

QString UserRegistry::FilePath()
{
    return AppPaths::UserDir() + QStringLiteral("/Registry.ini");
}
