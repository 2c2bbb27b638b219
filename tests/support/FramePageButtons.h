#pragma once

#include <vector>

// The device frame's page buttons but the summary page's, each with a short
// name of its page and the page's place in the frame's stack.
struct FramePageButton
{
    const char *page;
    const char *button;
    int index;
};

inline const std::vector<FramePageButton> &FramePageButtons()
{
    static const std::vector<FramePageButton> buttons = {
        {"buttons", "ButtonMain", 1}, {"sensor", "SensorButton", 2}, {"macros", "MacroButton", 3},
        {"lighting", "LightsButton", 4}, {"advanced", "Advanced", 5}, {"settings", "FormSetting", 6}};
    return buttons;
}
