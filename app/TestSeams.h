#pragma once

// What a build of the program adds to main. The shipped program adds
// nothing; the test build that process tests start answers its dialogs as
// its environment says; the benchmarks' probe copies time and drive it.

// At main's first line, before anything else runs.
void AtMainEntry();

// Once the application object exists and before the first dialog.
void InstallTestSeams();
