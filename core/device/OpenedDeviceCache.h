#pragma once

// Saving the opened device's image into its cache file.
//
// The dump cache name follows the last device that sent a full dump, which
// need not be the device now open (a dump that arrived just before another
// device was opened, say). Saving under it would put one device's image into
// another's cache, so the image is saved only when that name is the opened
// device's own (the selected cache name).
//
// Not under the image lock: it takes a copy.
enum class CacheSave {
    Saved,
    NothingToSave, // no dump yet, or the last dump was another device's (warned)
    NotWritten,    // the file did not take the image and holds what it held (warned)
};
[[nodiscard]] CacheSave SaveOpenedDeviceCache();
