#pragma once

#include <QString>
#include <QThread>

#include "core/device/DeviceAllInfo.h"

// Connects the program to the opened mouse. One instance at a time
// (workerThread), made by the button page and deleted with it when the main
// window lets the device frame go. Each start of the thread runs one connection
// handshake (run) and ends; the object lives on the GUI thread, so its slots
// run there.
//
// Every starter sets workerRunRequested first (StartWorkerHandshake does
// both). A start while the thread still runs is lost; the running handshake
// clears the request when it ends.
class Worker : public QThread
{
    Q_OBJECT

public:
    // Sets the device path to the placeholder, starts the reload clock and
    // the 1300 ms online check (onlineCheckTimer: it waits for a mouse found
    // offline, and asks an opened mouse that answers whether it still does),
    // connects the hub and
    // registers itself as the handshake's starter. parent is not passed on:
    // the button page's destructor stops it and has it deleted.
    explicit Worker(QObject *parent = nullptr);
    // Waits for a running handshake (processing events meanwhile, since it
    // may wait for the GUI thread) and unregisters.
    ~Worker() override;

    // Nothing in the program calls these four.
    static Worker *GetInstance();
    static bool EnableRun();
    static bool DisableRun();
    void WaitProcessingEvents(int ms);

    // Clears workerRunRequested; the button page calls it before disposing
    // of the thread.
    void Stop();
    // Returns when no handshake runs. On the GUI thread it processes events
    // meanwhile: a running handshake may wait there in a blocking-queued emit.
    void WaitForHandshake();

    static constexpr int onlineCheckIntervalMs = 1300;

    // What the Worker does with a device chosen for opening (the selection
    // and its cache name); also done for it before it is built.
    static void SelectDevice(const DeviceAllInfo &info);

public slots:
    void SlotSelectMouseInfo(const DeviceAllInfo &info);
    void SlotMainPageChange();
    void SlotCheckOnline();

protected:
    void run() override;

private:
    void OpenDevice(const QByteArray &path);
    // Asks an opened mouse that answered whether it still does.
    void WatchAnsweringMouse();

    // The path the library answers offline for, until the device page finds
    // the real one.
    const char pathPlaceholder[2] = {'a', '\0'};
    // Of the last handshake's device; touched by run only.
    int lastKind = 0;
    QString lastPath;
};
