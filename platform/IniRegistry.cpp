#include "platform/IniRegistry.h"
#include "platform/IniFileLeftovers.h"

#include <QSettings>

namespace {
QString ValuePath(const QString &keyPath, const QString &name)
{
    return keyPath + QLatin1Char('/') + name;
}

bool RegistryFileWritten(QSettings &file)
{
    file.sync();
    if (file.status() == QSettings::NoError)
        return true;
    qWarning("Registry file %s could not be written", qUtf8Printable(file.fileName()));
    return false;
}
} // namespace

IniRegistry::IniRegistry(const QString &filePath) : path(filePath) {}

QString IniRegistry::FilePath() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return path;
}

void IniRegistry::SetFilePath(const QString &filePath)
{
    std::lock_guard<std::mutex> lock(mutex);
    path = filePath;
}

QVariant IniRegistry::ReadValue(const QString &keyPath, const QString &name) const
{
    std::lock_guard<std::mutex> lock(mutex);
    QSettings file(path, QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    return file.value(ValuePath(keyPath, name));
}

bool IniRegistry::Contains(const QString &keyPath, const QString &name) const
{
    std::lock_guard<std::mutex> lock(mutex);
    QSettings file(path, QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    return file.contains(ValuePath(keyPath, name));
}

bool IniRegistry::WriteValue(const QString &keyPath, const QString &name, const QVariant &value)
{
    std::lock_guard<std::mutex> lock(mutex);
    ClearIniFileLeftovers(path);
    QSettings file(path, QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    file.setValue(ValuePath(keyPath, name), value);
    return RegistryFileWritten(file);
}

bool IniRegistry::RemoveValue(const QString &keyPath, const QString &name)
{
    std::lock_guard<std::mutex> lock(mutex);
    ClearIniFileLeftovers(path);
    QSettings file(path, QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    file.remove(ValuePath(keyPath, name));
    return RegistryFileWritten(file);
}
