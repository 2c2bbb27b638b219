#include "app/TestSeams.h"

#include "EnvironmentAnswerer.h"

void InstallTestSeams()
{
    ModalRunner::SetAnswerer(EnvironmentAnswerer());
}
