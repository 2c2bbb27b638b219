#pragma once

#include "shell/Dialog.h"

class QWidget;

// Opening the device of a card of the device list (page), by card number
// (the index into cardDevices). A receiver whose mouse does not answer while
// its twin card does, and a receiver of no known model, first go through the
// receiver check (pairing, pairing again, or the firmware warning); an
// unrecognised card never opens. Otherwise the Worker gets the device, the
// main window shows the device frame (from frameMaker, built at the click
// when it is not yet; none without one) and the handshake starts at the
// pause's end, counted from the click, once the frame's button page is
// built: a first opening builds the pages after the frame is shown.
//
// Works on copies of the card records taken at the click: a hot-plug during
// a dialog may rebuild the cards. A number without a card does nothing.
void OpenDeviceOfCard(QWidget *page, int cardIndex, const DeviceFrameMaker &frameMaker = DeviceFrameMaker());
