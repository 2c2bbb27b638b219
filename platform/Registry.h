#pragma once

#include <QString>
#include <QVariant>

// The per-user registry the program keeps a few values in: the language index
// an earlier installation left, the last firmware version read from each model,
// the marker of an unfinished upgrade, and the autostart entry.
//
// Key paths are written with "/" and are relative to the current user's hive.
// This build keeps them in an INI file (IniRegistry); a Windows build would
// put the real registry behind the same interface.
class Registry
{
public:
    // The current user's software key of the program: value LanguageIndex.
    static constexpr const char *programKey = "Software/Veltrane/Veltrane/Veltrane";
    // Values UpdateFailInfo and MouseVer<CID><MID>.
    static constexpr const char *driveTestKey = "Software/Veltrane/Veltrane/Mouse Drive Test";
    // The current user's autostart entries.
    static constexpr const char *runKey = "Software/Microsoft/Windows/CurrentVersion/Run";

    static constexpr const char *languageIndexValue = "LanguageIndex";
    static constexpr const char *updateFailInfoValue = "UpdateFailInfo";
    static constexpr const char *mouseVersionPrefix = "MouseVer";

    virtual ~Registry();

    // Invalid when the value is absent.
    virtual QVariant ReadValue(const QString &keyPath, const QString &name) const = 0;
    virtual bool Contains(const QString &keyPath, const QString &name) const = 0;
    // True when the store took the change (removing an absent value counts);
    // false when it could not be written, which the store has traced.
    [[nodiscard]] virtual bool WriteValue(const QString &keyPath, const QString &name, const QVariant &value) = 0;
    [[nodiscard]] virtual bool RemoveValue(const QString &keyPath, const QString &name) = 0;
};
