#pragma once

#include <QThread>

// A thread that only logs that it runs, until asked to stop. Nothing in the
// program starts it. Destroying it asks it to stop and waits, so a running
// one never outlives its owner.
class MyThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;
    ~MyThread() override;

protected:
    void run() override;
};
