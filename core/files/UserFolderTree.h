#pragma once

#include <QStringList>

// The per-user tree under <home>/AppData/Local/Veltrane that every later
// reader and writer expects to find: the seven folders and Macro.ini.
class UserFolderTree
{
public:
    // Relative to the per-user root, in the order they are created.
    static QStringList Folders();
    // The folder of the macro files, one of the above.
    static constexpr const char *macroFolder = "usersetting/MacroPage";

    // Creates the missing folders (with their parents) and an empty Macro.ini
    // when none exists. An existing Macro.ini is never touched. Failures are
    // left for the later readers and writers to meet.
    static void Create();
};
