#pragma once

#include "core/files/LockedIniFile.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>

// A store over one INI file, "<group>/<key>" addressed. The program-wide
// instance of each store follows the folder its file lives in, which a test
// may point elsewhere at any time: SharedStore re-points it on each call.
class IniStore
{
public:
    explicit IniStore(const QString &filePath);
    virtual ~IniStore() = default;

    QString FilePath() const { return file.FilePath(); }

    // Written to the file at once (atomically). False when the file did not
    // take the change.
    [[nodiscard]] bool WriteValue(const QString &group, const QString &key, const QString &value);
    [[nodiscard]] bool RemoveKey(const QString &group, const QString &key);
    // Keys of group in one write: each set to its value, or removed where
    // the value is null. The file takes all of them or none.
    [[nodiscard]] bool ChangeValues(const QString &group, const QMap<QString, QString> &values);

protected:
    // Invalid when absent.
    QVariant StoredValue(const QString &group, const QString &key) const;

    // The one instance of Store, created on first use over wantedPath and
    // re-pointed at it when the path has changed since.
    template <class Store>
    static Store *SharedStore(const QString &wantedPath)
    {
        static std::mutex mutex;
        static Store *instance = nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        if (!instance)
            instance = new Store(wantedPath);
        else if (instance->FilePath() != wantedPath)
            instance->file.SetFilePath(wantedPath);
        return instance;
    }

private:
    LockedIniFile file;
};
