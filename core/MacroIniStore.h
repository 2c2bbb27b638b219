#pragma once

#include "LockedIniFile.h"

#include <QString>
#include <QStringList>

// The user's settings file, <home>/AppData/Local/Veltrane/Macro.ini: the
// language (Language/Language), autostart (AutoStart/Enable) and the device
// list's do-not-show-again choice (FindNew/IsShow). Values are plain text.
class MacroIniStore
{
public:
    // The program-wide store, created on first use, over the Macro.ini of the
    // per-user folder current at the call (so a test's HOME is followed).
    static MacroIniStore *GetInstance();

    explicit MacroIniStore(const QString &filePath);

    QString FilePath() const { return file.FilePath(); }

    // Written to the file at once (atomically), so a choice survives even the
    // tray's immediate exit.
    void WriteValue(const QString &group, const QString &key, const QString &value);

    // The stored text; empty when absent.
    QString ReadValue(const QString &group, const QString &key) const;

    void RemoveKey(const QString &group, const QString &key);
    QStringList ReadValueList(const QString &group, const QString &key) const;

private:
    static QString DefaultFilePath();

    LockedIniFile file;
};
