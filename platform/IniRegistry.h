#pragma once

#include "platform/Registry.h"

#include <mutex>

// The registry stand-in of this build: one INI file, safe to use from any
// thread. Each operation opens the file afresh and a change is written through
// at once (atomically, with the settings layer's lock file), so other threads
// and other copies of the program see it.
class IniRegistry : public Registry
{
public:
    explicit IniRegistry(const QString &filePath);

    QString FilePath() const;
    void SetFilePath(const QString &filePath);

    QVariant ReadValue(const QString &keyPath, const QString &name) const override;
    bool Contains(const QString &keyPath, const QString &name) const override;
    [[nodiscard]] bool WriteValue(const QString &keyPath, const QString &name, const QVariant &value) override;
    [[nodiscard]] bool RemoveValue(const QString &keyPath, const QString &name) override;

private:
    mutable std::mutex mutex;
    QString path;
};
