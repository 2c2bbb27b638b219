/*
 * Keeps one start function in an atomic pointer and calls it after the run request is raised.
 */
#include "core/device/WorkerStart.h"

#include "core/device/DeviceGlobals.h"

#include <QtGlobal>

#include <atomic>

namespace {
std::atomic<WorkerStarter> registeredStarter{nullptr};
}

void SetWorkerStarter(WorkerStarter starter)
{
    registeredStarter = starter;
}

bool StartWorkerHandshake()
{
    workerRunRequested = true;
    // Loaded once, so the pointer tested is the pointer called even if it is unregistered in
    // between.
    const WorkerStarter starter = registeredStarter.load();
    if (!starter) {
        qWarning("No Worker to start the handshake");
        return false;
    }
    starter();
    return true;
}
