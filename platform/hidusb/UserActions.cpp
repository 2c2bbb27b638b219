/*
 * Turns a simulated button press into a change of the mouse's state. Apply picks the step for the
 * action, writes the new value into the mouse's flash or its profile field, and returns one flag
 * bit naming what changed. Report rates depend on the mouse's link, so that step first asks
 * FastestRate for the limit.
 */
#include "UserActions.h"

#include "FlashLayout.h"
#include "HIDUsbControl.h"

#include <algorithm>

using namespace FlashLayout;

namespace {

struct Rate {
    uint8_t code;
    int hz;
};
const Rate rates[] = {{8, 125}, {4, 250}, {2, 500}, {1, 1000}, {16, 2000}, {32, 4000}, {64, 8000}};

constexpr int lastLightMode = 6;

} // namespace

int UserActions::FastestRate(SimWorld &world, const SimMouse &mouse)
{
    // The cable comes first: a cabled mouse ignores its receiver. A receiver id that finds nothing
    // counts as kind 0, which gives 1000.
    if (mouse.cabled)
        return mouse.cableKind == 3 ? 8000 : 1000;
    const SimReceiver *receiver = mouse.receiverId.empty() ? nullptr : world.Receiver(mouse.receiverId);
    switch (receiver ? receiver->kind : 0) {
    case 4:
        return 2000;
    case 1:
        return 4000;
    case 5:
        return 8000;
    default:
        return 1000;
    }
}

void UserActions::NextReportRate(SimWorld &world, SimMouse &mouse)
{
    const int fastest = FastestRate(world, mouse);
    // The table rises by hz, so this count is also the length of the usable prefix. At 1000 Hz it
    // is 4, and code 1 wraps to code 8; a stored code beyond the prefix leaves index at -1 and
    // also restarts at 125 Hz.
    const int count = int(std::count_if(std::begin(rates), std::end(rates), [fastest](const Rate &rate) {
        return rate.hz <= fastest;
    }));
    uint8_t &code = mouse.flash[dumpReportRate];
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (rates[i].code == code)
            index = i;
    }
    code = rates[(index + 1) % count].code;
}

void UserActions::NextLight(SimMouse &mouse)
{
    uint8_t *block = &mouse.flash[dumpMouseLight];
    uint8_t &on = block[0];
    uint8_t &mode = block[1];
    if (!on) {
        on = 1;
        mode = 1;
    } else if (mode >= lastLightMode) {
        on = 0;
    } else {
        ++mode;
    }
}

uint8_t UserActions::Apply(SimWorld &world, SimMouse &mouse, int action)
{
    switch (action) {
    case HidSimDpiButton: {
        // The clamp keeps the divisor at 1 or more, whatever the flash holds. With 4 levels, level
        // 3 steps to 0.
        const int count = std::clamp<int>(mouse.flash[dumpDpiLevelCount], 1, 8);
        uint8_t &current = mouse.flash[dumpCurrentDpiLevel];
        current = uint8_t((current + 1) % count);
        return 1u << 0;
    }
    case HidSimReportRateSwitch:
        NextReportRate(world, mouse);
        return 1u << 1;
    case HidSimProfileButton:
        mouse.profile = uint8_t((mouse.profile + 1) % 4);
        return 1u << 2;
    case HidSimDpiLightButton:
        mouse.flash[dumpDpiLed] = mouse.flash[dumpDpiLed] ? 0 : 1;
        return 1u << 3;
    case HidSimLightButton:
        NextLight(mouse);
        return 1u << 5;
    default:
        return 0;
    }
}
