#pragma once

#include "core/device/OpenedDeviceCache.h"

class QWidget;

// Tells over page, when the opened mouse's image did not go into its cache
// file, that it was not kept; any other result says nothing.
void TellIfCacheNotSaved(QWidget *page, CacheSave result);
