#pragma once

#include <QLoggingCategory>

// Messages of the device library ("veltrane.hidusb").
Q_DECLARE_LOGGING_CATEGORY(lcHidUsb)
