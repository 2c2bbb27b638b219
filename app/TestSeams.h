#pragma once

// What a build of the program adds once the application object exists and
// before its first dialog. The shipped program adds nothing; the test build
// that process tests start answers its dialogs as its environment says.
void InstallTestSeams();
