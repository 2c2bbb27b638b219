#pragma once

#include "CallLog.h"
#include "FaultPlan.h"
#include "HotPlug.h"
#include "PairingService.h"
#include "PathPool.h"
#include "ReportServer.h"
#include "RequestExecutor.h"
#include "SimWorld.h"
#include "UpgradeService.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <string>

// The library's one state: the world and everything that serves it. One
// lock guards it all; it is never held while a callback runs. Created on
// first use and never destroyed, so a report thread still waiting at
// process exit finds it intact.
class Library
{
public:
    static Library &Instance();

    // Locks, loading the world first if need be.
    std::unique_lock<std::mutex> Lock();

    // --- with the lock held ---
    // Replaces the world (every device restarts: flash read from its file);
    // the world it replaces need not have been loaded.
    void ReplaceWorld(SimWorld newWorld);
    // Runs change on the world; an arrival or removal posts a hot-plug call.
    template <class Change>
    void ChangeWorld(Change change)
    {
        const std::vector<std::string> before = world.AttachedDevices();
        change();
        if (world.AttachedDevices() != before)
            hotPlug.NotifyChange();
        server.Wake();
    }
    // Sends a report the mouse or receiver makes by itself, when the open
    // connection reaches it.
    void PostFromMouse(const SimMouse &mouse, SimReport report);
    void PostFromReceiver(const SimReceiver &receiver, SimReport report);

    // --- without the lock ---
    // Calls the hot-plug callback of that registration, if still current.
    void CallHotPlug(uint64_t generation, bool posted);
    // The world file read at start changed to text: merged into the running
    // world (devices arrive and leave, are plugged and switched as the file
    // says), or refused with a warning when it is not a valid world. False
    // when the world has been replaced or reset since that file was read.
    bool ApplyWorldFile(uint64_t generation, const QString &filePath, const QByteArray &text);
    void Reset();

    static std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
    static std::string PathText(const char *path);

    std::mutex mutex;
    CallLog log;
    PathPool paths;
    FaultPlan faults;
    SimWorld world;
    PairingService pairing;
    std::map<std::string, int> lastVersions; // by path: the version the mouse last gave
    RequestExecutor executor{world, pairing, lastVersions};
    ReportServer server{mutex, executor, log};
    HotPlug hotPlug;
    UpgradeService upgrade{mutex, world, faults, log,
                           [this](const std::function<void()> &change) { ChangeWorld(change); }};
    std::string rawDevicePath; // UsbFinderC_OpenDevice

private:
    Library() = default;
    void EnsureWorld();

    bool worldLoaded = false;
    uint64_t worldGeneration = 0; // one more at every load or replacement
};
