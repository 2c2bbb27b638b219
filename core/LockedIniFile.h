#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

class QSettings;

// One INI file (UTF-8) read and written through a single settings object
// behind a lock, so that the object can be shared between threads. Keys are
// "<group>/<key>".
class LockedIniFile
{
public:
    explicit LockedIniFile(const QString &filePath);
    ~LockedIniFile();
    LockedIniFile(const LockedIniFile &) = delete;
    LockedIniFile &operator=(const LockedIniFile &) = delete;

    QString FilePath() const;
    // Drops what was read of the old file and reads the new one from now on.
    void SetFilePath(const QString &filePath);

    // Invalid when absent.
    QVariant Value(const QString &keyPath) const;
    // A change reaches the file (atomically) before these return; false
    // (with a warning) when the file could not be written.
    [[nodiscard]] bool SetValue(const QString &keyPath, const QVariant &value);
    [[nodiscard]] bool Remove(const QString &keyPath);

private:
    bool SyncLocked();

    mutable std::mutex mutex;
    std::unique_ptr<QSettings> settings;
    QString path;
};
