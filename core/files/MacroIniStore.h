#pragma once

#include "core/files/IniStore.h"

#include <QString>
#include <QStringList>

// The user's settings file, <home>/AppData/Local/Veltrane/Macro.ini: the
// language (Language/Language), autostart (AutoStart/Enable) and the device
// list's do-not-show-again choice (FindNew/IsShow). Values are plain text.
// A write reaches the file at once, so a choice survives even the tray's
// immediate exit.
class MacroIniStore : public IniStore
{
public:
    // The program-wide store, created on first use, over the Macro.ini of the
    // per-user folder current at the call (so a test's HOME is followed).
    static MacroIniStore *GetInstance();

    explicit MacroIniStore(const QString &filePath);

    // The stored text; empty when absent.
    QString ReadValue(const QString &group, const QString &key) const;
    QStringList ReadValueList(const QString &group, const QString &key) const;

    // Language/Language as a number, as stored (0 when absent or no number);
    // a reader that indexes with it bounds it itself.
    int LanguageIndex() const;
    // Whether the file took the index.
    [[nodiscard]] bool SetLanguageIndex(int index);
};
