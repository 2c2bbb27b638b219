#pragma once

class QWidget;

// The stand-in that main shows until the real main window (DialogMain)
// exists. Nothing else uses it; it goes when that class arrives.

// A 1020 x 700 window titled with the product name.
QWidget *CreateMainWindowPlaceholder();
