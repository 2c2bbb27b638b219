/*
 * Builds and takes down the simulated world under a frame test, held as owned scopes: the globals
 * are made first and released last.
 */
#include "DeviceFrameFixture.h"

#include "platform/hidusb/HIDUsb.h"

#include "core/files/UserFolderTree.h"

bool DeviceFrameWorld::Open(Link link)
{
    globals = std::make_unique<ProgramGlobalsScope>();
    if (link == Link::MouseOpened) {
        mouse = std::make_unique<OpenedMouseScope>();
        return mouse->Started();
    }
    world = std::make_unique<SimWorldScope>();
    UserFolderTree::Create();
    return world->Loaded();
}

bool DeviceFrameWorld::Close()
{
    const bool settled = DeviceLinkState::Settle();
    CloseWorld();
    return settled;
}

bool DeviceFrameWorld::Restart()
{
    // An opened mouse would need opening again.
    if (mouse || !world)
        return false;
    // Lets a running handshake finish before the library closes under it. After a time-out the
    // clean-up still goes on, and only the result tells.
    const bool settled = DeviceLinkState::Settle();
    UsbServer_Exit();
    ProgramGlobalsScope::Reset();
    SimWorldScope::Reset();
    return settled;
}

void DeviceFrameWorld::CloseWorld()
{
    UsbServer_Exit();
    mouse.reset();
    world.reset();
    globals.reset();
}
