#pragma once

// The device list's hot-plug callback, registered with StartUsbChanged while
// the list is the page shown. Each call scans everything afresh: the repair
// offer, the configured devices, the cards; then it asks an open repair
// dialog to look for its device again. GUI thread only; does nothing while
// no device list page exists.
void DeviceListUsbChanged();
