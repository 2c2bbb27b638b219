/*
 * Serialises access to one QSettings object, and syncs each change to disk before the lock is
 * released.
 */
#include "core/LockedIniFile.h"

#include "platform/IniFileLeftovers.h"

#include <QDebug>
#include <QSettings>

LockedIniFile::LockedIniFile(const QString &filePath)
{
    // Creates the settings object, which the other methods use without a null check.
    SetFilePath(filePath);
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
LockedIniFile::~LockedIniFile() = default;

QString LockedIniFile::FilePath() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return path;
}

void LockedIniFile::SetFilePath(const QString &filePath)
{
    std::lock_guard<std::mutex> lock(mutex);
    path = filePath;
    settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // Must precede the first read or write; otherwise Qt 5 reads INI text as Latin-1.
    settings->setIniCodec("UTF-8");
}

QVariant LockedIniFile::Value(const QString &keyPath) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return settings->value(keyPath);
}

bool LockedIniFile::SetValue(const QString &keyPath, const QVariant &value)
{
    std::lock_guard<std::mutex> lock(mutex);
    ClearIniFileLeftovers(path);
    settings->setValue(keyPath, value);
    return SyncLocked();
}

bool LockedIniFile::Remove(const QString &keyPath)
{
    std::lock_guard<std::mutex> lock(mutex);
    ClearIniFileLeftovers(path);
    settings->remove(keyPath);
    return SyncLocked();
}

// The caller must already hold the mutex; it is not recursive, so locking again here would
// deadlock.
bool LockedIniFile::SyncLocked()
{
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    qWarning() << "Could not write" << path;
    return false;
}
