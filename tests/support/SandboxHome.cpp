#include "SandboxHome.h"

#include "core/AppPaths.h"

SandboxHome::SandboxHome()
    : previousHome(qgetenv("HOME")), hadHome(qEnvironmentVariableIsSet("HOME"))
{
    qputenv("HOME", dir.path().toLocal8Bit());
}

SandboxHome::~SandboxHome()
{
    if (hadHome)
        qputenv("HOME", previousHome);
    else
        qunsetenv("HOME");
}

QString SandboxHome::UserDir() const
{
    return AppPaths::UserDir();
}
