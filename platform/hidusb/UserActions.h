#pragma once

#include "SimWorld.h"

#include <cstdint>

// What happens on a mouse when its user presses one of its buttons
// (HidSimAction). Called with the library's lock held.
class UserActions
{
public:
    // Changes the mouse and returns the status-changed flag bits to report;
    // 0 for an unknown action.
    static uint8_t Apply(SimWorld &world, SimMouse &mouse, int action);
    // The fastest report rate in Hz over the mouse's present link.
    static int FastestRate(SimWorld &world, const SimMouse &mouse);

private:
    static void NextReportRate(SimWorld &world, SimMouse &mouse);
    static void NextLight(SimMouse &mouse);
};
