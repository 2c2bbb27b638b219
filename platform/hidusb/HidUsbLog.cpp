/*
 * Defines the Qt logging category that the library's warnings go through.
 */
#include "HidUsbLog.h"

Q_LOGGING_CATEGORY(lcHidUsb, "veltrane.hidusb")
