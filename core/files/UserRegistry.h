#pragma once

#include "platform/Registry.h"

// The registry of the current user: on this build an INI file in the per-user
// folder, <home>/AppData/Local/Veltrane/Registry.ini.
class UserRegistry
{
public:
    // The program-wide registry. It follows the per-user folder current at the
    // call, so a test's HOME is honoured.
    static Registry &Instance();

    static QString FilePath();
};
