/*
 * Answers who is on the bus and who reaches whom by linear searches over the two public vectors,
 * where the first match wins. A path becomes an endpoint, and the endpoint leads to the mouse that
 * answers through it. The pointers handed out point into the vectors, so they must not be kept
 * past a change to them or past the release of the library's lock.
 */
#include "SimWorld.h"

SimReceiver *SimWorld::Receiver(const std::string &id)
{
    for (SimReceiver &receiver : receivers) {
        if (receiver.id == id)
            return &receiver;
    }
    return nullptr;
}

SimMouse *SimWorld::Mouse(const std::string &id)
{
    for (SimMouse &mouse : mice) {
        if (mouse.id == id)
            return &mouse;
    }
    return nullptr;
}

// Receivers are searched before mice, and at most one of the two pointers is set. A device in boot
// mode is not found.
SimEndpoint SimWorld::Endpoint(const char *path)
{
    SimEndpoint endpoint;
    if (!path || !*path)
        return endpoint;
    for (SimReceiver &receiver : receivers) {
        if (Present(receiver) && receiver.path == path) {
            endpoint.receiver = &receiver;
            return endpoint;
        }
    }
    for (SimMouse &mouse : mice) {
        if (Present(mouse) && mouse.cablePath == path) {
            endpoint.cableMouse = &mouse;
            return endpoint;
        }
    }
    return endpoint;
}

SimMouse *SimWorld::PairedMouse(const SimReceiver &receiver)
{
    for (SimMouse &mouse : mice) {
        if (mouse.receiverId == receiver.id)
            return &mouse;
    }
    return nullptr;
}

SimMouse *SimWorld::AnsweringMouse(const SimEndpoint &endpoint)
{
    // Endpoint sets a cable mouse only when it is present, so just its power switch is left to
    // check.
    if (endpoint.cableMouse)
        return endpoint.cableMouse->on ? endpoint.cableMouse : nullptr;
    if (!endpoint.receiver || !Present(*endpoint.receiver))
        return nullptr;
    SimMouse *mouse = PairedMouse(*endpoint.receiver);
    // A mouse on its cable talks over the cable, not by radio; one in its
    // boot loader not at all.
    if (mouse && mouse->on && !mouse->cabled && !mouse->bootMode)
        return mouse;
    return nullptr;
}

std::vector<std::string> SimWorld::AttachedDevices() const
{
    std::vector<std::string> devices;
    const std::string boot = "boot:";
    for (const SimReceiver &receiver : receivers) {
        // Tests Attached, not Present, so a device entering its boot loader stays listed but
        // changes from its path to "boot:" plus the path, which reads as one device leaving and
        // another arriving.
        if (Attached(receiver))
            devices.push_back(receiver.bootMode ? boot + receiver.path : receiver.path);
    }
    for (const SimMouse &mouse : mice) {
        if (Attached(mouse))
            devices.push_back(mouse.bootMode ? boot + mouse.cablePath : mouse.cablePath);
    }
    return devices;
}

// Looks only at the receiver's side; whether the mouse is on or cabled plays no part.
bool SimWorld::ReachedByRadio(const SimMouse &mouse)
{
    if (mouse.receiverId.empty())
        return false;
    const SimReceiver *receiver = Receiver(mouse.receiverId);
    return receiver && Present(*receiver);
}

void SimWorld::Pair(SimMouse &mouse, SimReceiver *receiver)
{
    if (receiver) {
        // Pairing a mouse again with its own receiver must not count as replacing it, hence the
        // comparison with the mouse itself.
        if (SimMouse *earlier = PairedMouse(*receiver); earlier && earlier != &mouse) {
            earlier->receiverId.clear();
            earlier->address = PairingAddress{};
        }
        mouse.receiverId = receiver->id;
        mouse.address = receiver->address;
    } else {
        mouse.receiverId.clear();
        mouse.address = PairingAddress{};
    }
}
