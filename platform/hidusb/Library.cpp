/*
 * Holds the library's shared state and moves the simulated world through loading, file edits,
 * replacement and reset. Lock loads the world on demand, while the functions that lock the mutex
 * directly work on whatever is there. Replacements and merges go through ChangeWorld, so that
 * hot-plug and the report thread hear of them. worldGeneration ties a file watch to the world it
 * was started for.
 */
#include "Library.h"

#include "FlashStore.h"
#include "WorldFileWatch.h"
#include "WorldJson.h"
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
    // Reset clears this flag, so the next Lock loads the world again.
    if (worldLoaded)
        return;
    QString origin;
    QByteArray text;
    SimWorld loaded = WorldSource::Load(&origin, &text);
    // Loaded on first use, perhaps long after a reset and under another
    // HOME: reading writes nothing, a mouse's file is written when it changes.
    for (SimReceiver &receiver : loaded.receivers)
        FlashStore::Load(&receiver, FlashStore::LeaveFile);
    for (SimMouse &mouse : loaded.mice)
        FlashStore::Load(&mouse, FlashStore::LeaveFile);
    world = std::move(loaded);
    worldLoaded = true;
    // Raised before the watch starts, so the watch carries the number of this very world.
    ++worldGeneration;
    if (!text.isNull())
        WorldFileWatch::Start(worldGeneration, origin, text,
                              [](uint64_t generation, const QString &filePath, const QByteArray &edited) {
                                  return Instance().ApplyWorldFile(generation, filePath, edited);
                              });
}

// Parsing happens before the lock is taken, so a large file does not hold up other calls. A
// refused text still returns true and leaves the world as it was; false is kept for a stale
// generation.
bool Library::ApplyWorldFile(uint64_t generation, const QString &filePath, const QByteArray &text)
{
    SimWorld fromFile;
    QString error;
    const bool parsed = WorldJson::Parse(text, &fromFile, &error);
    std::lock_guard<std::mutex> lock(mutex);
    if (generation != worldGeneration)
        return false;
    if (!parsed) {
        WorldSource::WarnRefused(filePath, error);
        return true;
    }
    // A device that stays keeps its running state (flash, pairing,
    // firmware); only being plugged in and switched on follow the file.
    for (SimReceiver &receiver : fromFile.receivers) {
        // The running device is copied over the parsed one, so the file's switch is saved first.
        // For a known receiver with plugged false in the file, the result is its running state
        // with plugged false.
        if (const SimReceiver *running = world.Receiver(receiver.id)) {
            const bool plugged = receiver.plugged;
            receiver = *running;
            receiver.plugged = plugged;
        } else {
            // A device the running world does not have starts from its stored flash.
            FlashStore::Load(&receiver);
        }
    }
    for (SimMouse &mouse : fromFile.mice) {
        if (const SimMouse *running = world.Mouse(mouse.id)) {
            const bool on = mouse.on;
            const bool cabled = mouse.cabled;
            mouse = *running;
            mouse.on = on;
            mouse.cabled = cabled;
        } else {
            FlashStore::Load(&mouse);
        }
    }
    // Devices absent from the file disappear with this move. It runs inside ChangeWorld so that
    // the attached devices are compared before and after it.
    ChangeWorld([&] { world = std::move(fromFile); });
    return true;
}

// Unlike ApplyWorldFile, this keeps no running state: devices with the same id are loaded again
// too, and pairings and remembered versions are dropped.
void Library::ReplaceWorld(SimWorld newWorld)
{
    ++worldGeneration; // the world file's edits no longer apply
    for (SimReceiver &receiver : newWorld.receivers)
        FlashStore::Load(&receiver);
    for (SimMouse &mouse : newWorld.mice)
        FlashStore::Load(&mouse);
    ChangeWorld([&] {
        world = std::move(newWorld);
        pairing.Clear();
        lastVersions.clear();
    });
    // Keeps the next Lock from loading another world over this one.
    worldLoaded = true;
}

void Library::PostFromMouse(const SimMouse &mouse, SimReport report)
{
    if (!server.IsOpen())
        return;
    const SimEndpoint endpoint = world.Endpoint(server.Path().c_str());
    // Compares addresses, so the caller must pass the element inside world and not a copy of it.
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
        // The mutex is not recursive. It is released before the callback runs, so the callback can
        // call back into the library.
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
    // Shutdown gives up the lock while it joins the report thread, so the state is cleared only
    // afterwards. The path pool is left alone because the program may still hold its pointers.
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
    // Longer text is cut to 255 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

std::string Library::PathText(const char *path)
{
    return path ? std::string(path) : std::string("(null)");
}
