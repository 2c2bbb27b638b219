#pragma once

// The report callback the program gives to UsbServerC_Start. Runs on the
// library's report thread: keeps deviceImage and selectedDevice in line with
// the mouse, sends the follow-up requests and tells the pages through the
// hub. A report shorter than its decoder needs is ignored.
void DeviceDataCallback(const unsigned char *header, int headerLength, const unsigned char *data, int dataLength);

// A full reload asked for by the mouse is honoured at most once per this
// many ms (counted from start-up for the first).
constexpr int reloadSpacingMs = 3000;
