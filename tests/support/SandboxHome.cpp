/*
 * Counts on the SavedVariable members to have stored both variables before the constructor's body
 * changes them.
 */
#include "SandboxHome.h"

#include "core/files/AppPaths.h"

SandboxHome::SandboxHome()
{
    qputenv("HOME", dir.path().toLocal8Bit());
    qunsetenv("VELTRANE_SIM_FLASH_DIR");
}

SandboxHome::~SandboxHome() = default;

QString SandboxHome::UserDir() const
{
    return AppPaths::UserDir();
}
