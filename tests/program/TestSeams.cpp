#include "app/TestSeams.h"

#include "EnvironmentAnswerer.h"

void AtMainEntry() {}

void InstallTestSeams()
{
    ModalRunner::SetAnswerer(EnvironmentAnswerer());
}
