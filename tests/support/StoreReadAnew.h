#pragma once

#include "core/files/MacroIniStore.h"

#include <QByteArray>
#include <QtGlobal>

// The program's Macro.ini read again from its file, as a new start of the
// program reads it: what another process (a killed child) wrote there
// meanwhile counts.
inline void ReadStoreAnew()
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", home + "/elsewhere");
    MacroIniStore::GetInstance();
    qputenv("HOME", home);
    MacroIniStore::GetInstance();
}
