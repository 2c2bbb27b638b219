#pragma once

// Saving the opened device's image into its cache file.
//
// The dump cache name follows the last device that sent a full dump, which
// need not be the device now open (a dump that arrived just before another
// device was opened, say). Saving under it would put one device's image into
// another's cache, so the image is saved only when that name is the opened
// device's own (the selected cache name).
//
// Returns whether it wrote. Not under the image lock: it takes a copy.
[[nodiscard]] bool SaveOpenedDeviceCache();
