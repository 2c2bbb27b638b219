#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share. Everything here is made once per process
// (libFuzzer calls the target millions of times in one process).
namespace FuzzSupport {

// The one QCoreApplication (or QApplication, offscreen, for targets that
// reach widgets), for the life of the process. Call from
// LLVMFuzzerInitialize.
void StartCoreApplication(int *argc, char ***argv);
void StartWidgetApplication(int *argc, char ***argv);

// A HOME and a program folder of our own for the life of the process, the
// program folder holding a copy of the shipped usersetting/Config.ini, so a
// target never reads or writes the real home nor the source tree.
void UseSandbox();

// A path inside the sandbox (UseSandbox first).
QString SandboxPath(const QString &name);

// Writes the input to a fresh file of the sandbox, <stem>-<n>.<suffix> of
// fileName, and removes the one the previous call wrote: readers that cache
// a file by its name and time stamp (QSettings) never see a stale one.
// Returns the path, empty when the file could not be written.
QString WriteInputFile(const QString &fileName, const uint8_t *data, size_t size);

} // namespace FuzzSupport
