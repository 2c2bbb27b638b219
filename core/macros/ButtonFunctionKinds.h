#pragma once

// The function kinds of a button's binding (ButtonBinding::kind). Kind 5 also
// uses the button's key sequence, kind 6 its macro record.
enum ButtonFunctionKind : int {
    FunctionDisabled = 0,
    FunctionMouseButton = 1, // value: the mouse-button bit
    FunctionDpiSwitch = 2,   // value: 1 cycle, 2 up, 3 down
    FunctionHorizontalScroll = 3,
    FunctionFireKey = 4, // value: interval, extra: shot count
    FunctionKeySequence = 5,
    FunctionMacro = 6, // value: the button, extra: the cycle mode
    FunctionReportRateSwitch = 7,
    FunctionLights = 8,
    FunctionProfileSwitch = 9,
    FunctionDpiLock = 10, // value: the sensor's code of the DPI
    FunctionVerticalScroll = 11,
};
