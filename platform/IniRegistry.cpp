/*
 * Keeps registry-style values in an INI file, a value's key path and name joined into one settings
 * key. Reads build a short-lived QSettings on a copy of the path; writes and removals become small
 * edits of the value map, which Change passes to ChangeIniFile.
 */
#include "platform/IniRegistry.h"

#include <QSettings>

namespace {
QString ValuePath(const QString &keyPath, const QString &name)
{
    // "A/B" and "C" give "A/B/C", which IniText saves in section [A] as B\C.
    return keyPath + QLatin1Char('/') + name;
}
} // namespace

IniRegistry::IniRegistry(const QString &filePath, SaveWhole save) : path(filePath), save(std::move(save)) {}

QString IniRegistry::FilePath() const
{
    std::lock_guard<std::mutex> lock(pathMutex);
    return path;
}

void IniRegistry::SetFilePath(const QString &filePath)
{
    std::lock_guard<std::mutex> lock(pathMutex);
    path = filePath;
}

QVariant IniRegistry::ReadValue(const QString &keyPath, const QString &name) const
{
    QSettings file(FilePath(), QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    return file.value(ValuePath(keyPath, name));
}

bool IniRegistry::Contains(const QString &keyPath, const QString &name) const
{
    QSettings file(FilePath(), QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    return file.contains(ValuePath(keyPath, name));
}

bool IniRegistry::WriteValue(const QString &keyPath, const QString &name, const QVariant &value)
{
    return Change([&](IniValues &values) { values.insert(ValuePath(keyPath, name), value); });
}

bool IniRegistry::RemoveValue(const QString &keyPath, const QString &name)
{
    return Change([&](IniValues &values) { RemoveIniKey(values, ValuePath(keyPath, name)); });
}

bool IniRegistry::Change(const std::function<void(IniValues &)> &change)
{
    // Taken before the path is copied, so a change that waited here uses the path set meanwhile.
    std::lock_guard<std::mutex> lock(changeMutex);
    return ChangeIniFile(FilePath(), change, save);
}
