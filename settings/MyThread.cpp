/*
 * Logs in a loop until interruption is requested, which the destructor does before waiting for run
 * to return.
 */
#include "settings/MyThread.h"

#include <QDebug>

#include "core/base/TraceCategories.h"

MyThread::~MyThread()
{
    requestInterruption();
    wait();
}

void MyThread::run()
{
    while (!isInterruptionRequested())
        qCDebug(lcPages) << "Thread is running";
}
