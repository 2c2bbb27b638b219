#pragma once

#include <QWidget>

#include <memory>

// The yardstick of the start-up and step benchmarks: a bare Qt Widgets
// window of the device list's look as far as Qt draws it, the list's size,
// its background picture drawn through a style sheet as the list draws it,
// and a line of text. What the program takes past this window is its own:
// an empty window, which decodes no picture and lays out no text, left the
// program Qt's own work to answer for. The picture is the program folder's
// (VELTRANE_PROGRAM_DIR); null, with a line on standard error, when it is
// missing, for a window without it would be a cheaper yardstick.
std::unique_ptr<QWidget> MakeBareWindow();
