#include "app/TestSeams.h"

#include "StartProbe.h"

// The bench copy of the program is timed from main's first line to the first
// paint of the device list, where it stops.
void AtMainEntry()
{
    StartProbe::MainEntered();
}

void InstallTestSeams()
{
    StartProbe::QuitAtFirstPaint("DialogChange");
}
