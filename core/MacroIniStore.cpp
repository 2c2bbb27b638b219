#include "MacroIniStore.h"

#include "AppPaths.h"

#include <QSettings>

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
        macroIniStoreInstance->Retarget(wanted);
    return macroIniStoreInstance;
}

MacroIniStore::MacroIniStore(const QString &filePath)
{
    Retarget(filePath);
}

MacroIniStore::~MacroIniStore() = default;

QString MacroIniStore::DefaultFilePath()
{
    return AppPaths::UserDir() + QStringLiteral("/Macro.ini");
}

void MacroIniStore::Retarget(const QString &filePath)
{
    std::lock_guard<std::mutex> lock(mutex);
    path = filePath;
    settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    settings->setIniCodec("UTF-8");
}

QString MacroIniStore::FilePath() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return path;
}

void MacroIniStore::WriteValue(const QString &group, const QString &key, const QString &value)
{
    std::lock_guard<std::mutex> lock(mutex);
    settings->setValue(KeyPath(group, key), value);
    settings->sync();
}

QString MacroIniStore::ReadValue(const QString &group, const QString &key) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return settings->value(KeyPath(group, key)).toString();
}

void MacroIniStore::RemoveKey(const QString &group, const QString &key)
{
    std::lock_guard<std::mutex> lock(mutex);
    settings->remove(KeyPath(group, key));
    settings->sync();
}

QStringList MacroIniStore::ReadValueList(const QString &group, const QString &key) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return settings->value(KeyPath(group, key)).toStringList();
}
