#pragma once

class QDialog;
class QWidget;

// Stand-ins that main shows until the real main window (DialogMain) and the
// running-instance notice (ExeIsRun) exist. Nothing else uses them; they go
// when those classes arrive.

// A 1020 x 700 window titled with the product name.
QWidget *CreateMainWindowPlaceholder();

// The notice for a second start, object name "ExeIsRun", closed by its button.
QDialog *CreateRunningNoticePlaceholder();
