#pragma once

// What each light effect mode shows, as the user sees it: the brightness and
// speed sliders, the colour editor, and the grey bars (line, line2) standing
// in for a hidden slider. One table for every light editor.
struct LightModeLayoutRow
{
    int mode;
    bool brightness;
    bool speed;
    bool colour;
    bool line;
    bool line2;

    // The row of the running test function's data.
    static LightModeLayoutRow Fetch();
};

// The columns of LightModeLayoutRow and one row per mode, 0 (off) to 6.
void AddLightModeLayoutRows();
