#pragma once

// Starting one connection handshake of the Worker thread from core code that
// must not depend on the Worker itself (the device-page hot-plug). The one
// Worker registers how it is started when it is built.
using WorkerStarter = void (*)();

// Null unregisters (the Worker is gone).
void SetWorkerStarter(WorkerStarter starter);

// Sets workerRunRequested, then starts the Worker thread. Returns false, with
// a warning, while no Worker has registered: the request stays set for the
// first start.
bool StartWorkerHandshake();
