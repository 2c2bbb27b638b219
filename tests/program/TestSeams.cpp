/*
 * Gives the test build dialog answers taken from environment variables.
 */
#include "app/TestSeams.h"

#include "tests/program/EnvironmentAnswerer.h"

void AtMainEntry() {}

void InstallTestSeams()
{
    ModalRunner::SetAnswerer(EnvironmentAnswerer());
}
