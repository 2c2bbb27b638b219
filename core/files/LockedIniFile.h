#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

class QSettings;

// One INI file (UTF-8) read through a single settings object behind a lock,
// so that the object can be shared between threads, and changed through
// ChangeIniFile. Keys are "<group>/<key>".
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
    // A change reaches the file, saved whole through FileSave, before these
    // return; false (with a warning) when the file could not be written,
    // which then holds what it held before.
    [[nodiscard]] bool SetValue(const QString &keyPath, const QVariant &value);
    [[nodiscard]] bool Remove(const QString &keyPath);
    // Several keys in one save of the file: each value set, or removed where
    // it is invalid. The file takes all of them or none.
    [[nodiscard]] bool Change(const QMap<QString, QVariant> &values);

private:
    bool ChangeLocked(const std::function<void(QMap<QString, QVariant> &)> &change);
    // A settings object over the file as it is now.
    void ReadAnewLocked();

    mutable std::mutex mutex;
    std::unique_ptr<QSettings> settings;
    QString path;
};

// How the INI stores' text reaches their files (ChangeIniFile): whole,
// through FileSave, in the program's own folders (what killed saves of the
// file left is cleared).
[[nodiscard]] bool SaveIniFile(const QString &path, const QByteArray &bytes, QString *reason);
