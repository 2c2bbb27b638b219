#include "SimWorldScope.h"

#include "HIDUsbControl.h"
#include "SimReportLog.h"

#include <QtGlobal>

SimWorldScope::SimWorldScope(const QByteArray &worldJson)
{
    HidSim_Reset();
    SimReportLog::Clear();
    if (!worldJson.isEmpty())
        loaded = Load(worldJson);
}

SimWorldScope::~SimWorldScope()
{
    HidSim_Reset();
    SimReportLog::Clear();
}

bool SimWorldScope::Load(const QByteArray &worldJson)
{
    char error[512] = {};
    const bool ok = HidSim_LoadWorld(worldJson.constData(), error, sizeof error);
    if (!ok)
        qWarning("World refused: %s", error);
    return ok;
}

const char *SimWorldScope::Path(const char *deviceId)
{
    return HidSim_DevicePath(deviceId);
}
