#include "app/TestSeams.h"

#include "StartProbe.h"

// The bench copy of the program stops at the first paint of the device list.
void InstallTestSeams()
{
    StartProbe::QuitAtFirstPaint("DialogChange");
}
