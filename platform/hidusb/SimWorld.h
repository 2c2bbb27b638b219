#pragma once

#include "HIDUsbTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using PairingAddress = std::array<uint8_t, 3>;

enum class PairingMode { Succeed, Fail, Manual };

struct SimReceiver {
    std::string id;
    uint8_t kind = 1;
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint8_t cid = 0;
    uint8_t mid = 0;
    std::string path;
    uint16_t firmware = 0x0100;
    PairingAddress address{};
    bool plugged = true;
    bool hasLongRange = false;
    bool longRange = false;
    DongleRGB rgb{};
    DongleLightBar lightBar{};
    DongleIndicatorLeds indicatorLeds{};
    PairingMode pairingMode = PairingMode::Succeed;
    bool bootMode = false; // runs its boot loader: only the upgrade calls find it
};

struct SimMouse {
    std::string id;
    uint8_t cid = 0;
    uint8_t mid = 0;
    uint8_t cableKind = 2;
    uint16_t vid = 0;
    uint16_t pid = 0;
    std::string cablePath;
    std::string receiverId; // empty: paired to none
    PairingAddress address{};
    bool on = true;
    bool cabled = false;
    uint16_t firmware = 0x0100;
    uint8_t battery = 100;
    bool charging = false;
    uint8_t profile = 0;
    uint8_t driverStatus = 0;
    uint8_t batteryOptimize = 1;
    std::vector<uint8_t> flash; // the dump
    bool bootMode = false; // runs its boot loader: only the upgrade calls find it
};

// A device as one HID path names it: a present receiver or a mouse on its cable.
struct SimEndpoint {
    SimReceiver *receiver = nullptr;
    SimMouse *cableMouse = nullptr;
    explicit operator bool() const { return receiver || cableMouse; }
};

// The receivers and mice and who reaches whom. Plain data: the library's
// lock guards every use.
class SimWorld
{
public:
    std::vector<SimReceiver> receivers;
    std::vector<SimMouse> mice;

    SimReceiver *Receiver(const std::string &id);
    SimMouse *Mouse(const std::string &id);
    // The present device at path, if any.
    SimEndpoint Endpoint(const char *path);
    // The mouse paired to the receiver (reachable or not).
    SimMouse *PairedMouse(const SimReceiver &receiver);
    // The mouse that answers through the endpoint right now, if any.
    SimMouse *AnsweringMouse(const SimEndpoint &endpoint);
    // Every device on the bus, boot-mode ones marked: what the system sees
    // arrive and leave.
    std::vector<std::string> AttachedDevices() const;
    // On the bus (plugged in, or on its cable), in whichever mode.
    static bool Attached(const SimReceiver &receiver) { return receiver.plugged; }
    static bool Attached(const SimMouse &mouse) { return mouse.cabled; }
    // On the bus in normal mode: found by the enumeration.
    static bool Present(const SimReceiver &receiver) { return receiver.plugged && !receiver.bootMode; }
    static bool Present(const SimMouse &mouse) { return mouse.cabled && !mouse.bootMode; }
    // Whether any present receiver reaches this mouse by radio.
    bool ReachedByRadio(const SimMouse &mouse);
    // The mouse's receiver changes to receiver (null: none); the receiver's
    // earlier mouse loses its pairing.
    void Pair(SimMouse &mouse, SimReceiver *receiver);
};
