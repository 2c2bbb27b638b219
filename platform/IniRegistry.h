#pragma once

#include "platform/IniFileWrite.h"
#include "platform/Registry.h"

#include <mutex>

// The registry stand-in of this build: one INI file, safe to use from any
// thread. Each operation opens the file afresh and a change is written through
// at once (ChangeIniFile, whole, by the save it is given), so other threads
// and other copies of the program see it. A change the file did not take
// leaves the file as it was, with a warning.
class IniRegistry : public Registry
{
public:
    IniRegistry(const QString &filePath, SaveWhole save);

    QString FilePath() const;
    void SetFilePath(const QString &filePath);

    QVariant ReadValue(const QString &keyPath, const QString &name) const override;
    bool Contains(const QString &keyPath, const QString &name) const override;
    [[nodiscard]] bool WriteValue(const QString &keyPath, const QString &name, const QVariant &value) override;
    [[nodiscard]] bool RemoveValue(const QString &keyPath, const QString &name) override;

private:
    mutable std::mutex mutex;
    QString path;
    const SaveWhole save;
};
