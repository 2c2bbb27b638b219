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

SimEndpoint SimWorld::Endpoint(const char *path)
{
    SimEndpoint endpoint;
    if (!path || !*path)
        return endpoint;
    for (SimReceiver &receiver : receivers) {
        if (receiver.plugged && receiver.path == path) {
            endpoint.receiver = &receiver;
            return endpoint;
        }
    }
    for (SimMouse &mouse : mice) {
        if (mouse.cabled && mouse.cablePath == path) {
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
    if (endpoint.cableMouse)
        return endpoint.cableMouse->on ? endpoint.cableMouse : nullptr;
    if (!endpoint.receiver || !endpoint.receiver->plugged)
        return nullptr;
    SimMouse *mouse = PairedMouse(*endpoint.receiver);
    // A mouse on its cable talks over the cable, not by radio.
    if (mouse && mouse->on && !mouse->cabled)
        return mouse;
    return nullptr;
}

std::vector<std::string> SimWorld::PresentPaths() const
{
    std::vector<std::string> paths;
    for (const SimReceiver &receiver : receivers) {
        if (receiver.plugged)
            paths.push_back(receiver.path);
    }
    for (const SimMouse &mouse : mice) {
        if (mouse.cabled)
            paths.push_back(mouse.cablePath);
    }
    return paths;
}

bool SimWorld::ReachedByRadio(const SimMouse &mouse)
{
    if (mouse.receiverId.empty())
        return false;
    const SimReceiver *receiver = Receiver(mouse.receiverId);
    return receiver && receiver->plugged;
}

void SimWorld::Pair(SimMouse &mouse, SimReceiver *receiver)
{
    if (receiver) {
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
