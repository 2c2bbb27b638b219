#include "MacroIniStore.h"

#include "AppPaths.h"

#include <mutex>

namespace {
std::mutex macroIniStoreMutex;
MacroIniStore *macroIniStoreInstance = nullptr;

QString KeyPath(const QString &group, const QString &key)
{
    return group + QLatin1Char('/') + key;
}
} // namespace

MacroIniStore *MacroIniStore::GetInstance()
{
    std::lock_guard<std::mutex> lock(macroIniStoreMutex);
    const QString wanted = DefaultFilePath();
    if (!macroIniStoreInstance)
        macroIniStoreInstance = new MacroIniStore(wanted);
    else if (macroIniStoreInstance->FilePath() != wanted)
        macroIniStoreInstance->file.SetFilePath(wanted);
    return macroIniStoreInstance;
}

MacroIniStore::MacroIniStore(const QString &filePath) : file(filePath) {}

QString MacroIniStore::DefaultFilePath()
{
    return AppPaths::UserDir() + QStringLiteral("/Macro.ini");
}

void MacroIniStore::WriteValue(const QString &group, const QString &key, const QString &value)
{
    file.SetValue(KeyPath(group, key), value);
}

QString MacroIniStore::ReadValue(const QString &group, const QString &key) const
{
    return file.Value(KeyPath(group, key)).toString();
}

void MacroIniStore::RemoveKey(const QString &group, const QString &key)
{
    file.Remove(KeyPath(group, key));
}

QStringList MacroIniStore::ReadValueList(const QString &group, const QString &key) const
{
    return file.Value(KeyPath(group, key)).toStringList();
}
