#pragma once

#include "platform/IniFileWrite.h"
#include "platform/Registry.h"

#include <functional>
#include <mutex>

// The registry stand-in of this build: one INI file, safe to use from any
// thread. Each operation opens the file afresh and a change is written through
// at once (ChangeIniFile, whole, by the save it is given), so other threads
// and other copies of the program see it. A change the file did not take
// leaves the file as it was, with a warning.
//
// A read never waits for a change being saved (the GUI thread reads while the
// library's report thread writes a version): it reads the file as the last
// finished save left it, which a save replaces whole at once.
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
    [[nodiscard]] bool Change(const std::function<void(IniValues &)> &change);

    // Guards path, and is held only to copy it: never across a read or a save.
    mutable std::mutex pathMutex;
    // Held by a change across its read, change and save, so that this
    // process's changes follow one another, each made on the file the one
    // before left (none lost, none saved over by an older copy). Readers
    // never take it.
    std::mutex changeMutex;
    QString path;
    const SaveWhole save;
};
