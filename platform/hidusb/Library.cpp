#include "Library.h"

#include "FlashStore.h"
#include "WorldSource.h"

#include <cstdarg>
#include <cstdio>

Library &Library::Instance()
{
    static Library *const instance = new Library;
    return *instance;
}

std::unique_lock<std::mutex> Library::Lock()
{
    std::unique_lock<std::mutex> lock(mutex);
    EnsureWorld();
    return lock;
}

void Library::EnsureWorld()
{
    if (worldLoaded)
        return;
    QString origin;
    SimWorld loaded = WorldSource::Load(&origin);
    for (SimMouse &mouse : loaded.mice)
        FlashStore::Load(&mouse);
    world = std::move(loaded);
    worldLoaded = true;
}

void Library::ReplaceWorld(SimWorld newWorld)
{
    for (SimMouse &mouse : newWorld.mice)
        FlashStore::Load(&mouse);
    ChangeWorld([&] {
        world = std::move(newWorld);
        pairing.Clear();
        lastVersions.clear();
    });
    worldLoaded = true;
}

void Library::PostFromMouse(const SimMouse &mouse, SimReport report)
{
    if (!server.IsOpen())
        return;
    const SimEndpoint endpoint = world.Endpoint(server.Path().c_str());
    if (world.AnsweringMouse(endpoint) == &mouse)
        server.Post(std::move(report));
}

void Library::PostFromReceiver(const SimReceiver &receiver, SimReport report)
{
    if (!server.IsOpen())
        return;
    if (world.Endpoint(server.Path().c_str()).receiver == &receiver)
        server.Post(std::move(report));
}

void Library::CallHotPlug(uint64_t generation, bool posted)
{
    UsbChangedCallback callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        callback = hotPlug.Take(generation, posted);
    }
    if (!callback)
        return;
    log.Add("UsbChangedCallback", std::string(), posted ? "posted" : "first");
    callback();
}

void Library::Reset()
{
    std::unique_lock<std::mutex> lock(mutex);
    server.Shutdown(lock);
    upgrade.Reset(lock);
    hotPlug.Unregister();
    pairing.Clear();
    faults = FaultPlan();
    lastVersions.clear();
    rawDevicePath.clear();
    world = SimWorld();
    worldLoaded = false;
    lock.unlock();
    log.Clear();
}

std::string Library::Format(const char *format, ...)
{
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

std::string Library::PathText(const char *path)
{
    return path ? std::string(path) : std::string("(null)");
}
