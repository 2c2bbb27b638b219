#pragma once

#include "shell/Dialog.h"

class QWidget;

// Opening the device of a card of the device list (page), by card number
// (the index into cardDevices). A receiver whose mouse does not answer while
// its twin card does, and a receiver of no known model, first go through the
// receiver check (pairing, pairing again, or the firmware warning); an
// unrecognised card never opens. Otherwise the Worker gets the device, the
// main window shows the device frame and the handshake starts, once the
// frame (from frameMaker; none without one) has every page built: a first
// opening builds them after the frame is shown.
//
// Works on copies of the card records taken at the click: a hot-plug during
// a dialog may rebuild the cards. A number without a card does nothing.
void OpenDeviceOfCard(QWidget *page, int cardIndex, const DeviceFrameMaker &frameMaker = DeviceFrameMaker());
