#pragma once

#include "SavedVariable.h"

#include <QString>
#include <QTemporaryDir>

// Points HOME at a fresh temporary folder for the life of the object, so
// the per-user tree (<home>/AppData/Local/Veltrane) never touches the real
// one. The simulated mice keep their flash under that HOME too: a flash
// folder named by the environment is set aside meanwhile.
class SandboxHome
{
public:
    SandboxHome();
    ~SandboxHome();

    QString Home() const { return dir.path(); }
    QString UserDir() const; // <home>/AppData/Local/Veltrane

private:
    QTemporaryDir dir;
    SavedVariable home{"HOME"};
    SavedVariable flashFolder{"VELTRANE_SIM_FLASH_DIR"};
};
