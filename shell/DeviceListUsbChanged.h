#pragma once

#include "shell/DeviceCards.h"

// What the hot-plug callback needs of the device list page. The page
// registers itself while it exists.
class DeviceListView
{
public:
    // The repair offer shown (with the repair text) or hidden.
    virtual void ShowRepairOffer(bool shown) = 0;
    virtual DeviceCardsView CardsView() = 0;

protected:
    ~DeviceListView() = default;
};

// Null when the page goes.
void SetDeviceListView(DeviceListView *view);

// The device list's hot-plug callback, registered with StartUsbChanged while
// the list is the page shown. Each call scans everything afresh: the repair
// offer, the configured devices, the cards; then it asks an open repair
// dialog to look for its device again. GUI thread only; does nothing while
// no device list page exists.
void DeviceListUsbChanged();
