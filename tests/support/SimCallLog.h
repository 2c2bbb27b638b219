#pragma once

#include "platform/hidusb/HIDUsbControl.h"

#include <QList>
#include <QString>

// The simulated library's call log, read back.
namespace SimCallLog {

// The logged calls of one of the 45 functions, oldest first; with a path,
// only the calls on that path.
QList<HidSimCall> Calls(const char *function, const char *path = nullptr);

// The value of "name=value" in a call's arguments; empty when absent.
QString Argument(const HidSimCall &call, const QString &name);

} // namespace SimCallLog
