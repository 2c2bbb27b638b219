#include "settings/MyThread.h"

#include <QDebug>

#include "core/TraceCategories.h"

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
