#include "ProgramGlobalsScope.h"

#include "DeviceLinkState.h"

#include "core/DeviceGlobals.h"
#include "core/DeviceListGlobals.h"
#include "core/LanguageText.h"

#include <QByteArray>

ProgramGlobalsScope::ProgramGlobalsScope()
{
    Reset();
}

ProgramGlobalsScope::~ProgramGlobalsScope()
{
    Reset();
}

void ProgramGlobalsScope::Reset()
{
    DeviceLinkState::Reset();
    for (std::atomic<bool> *flag : {&deviceWritesEnabled, &sensorPageUpdating, &lightPageUpdating, &buttonPageUpdating})
        *flag = false;
    SetCurrentDevicePath(QByteArray());
    cardDevices.clear();
    scannedDevices.clear();
    duplicateDevicesFound = false;
    languageIndex = 0;
}
