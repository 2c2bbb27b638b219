#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// What the fuzz targets share. Everything here is made once per process
// (libFuzzer calls the target millions of times in one process).
namespace FuzzSupport {

// The one QCoreApplication (or QApplication, offscreen, for targets that
// reach widgets), for the life of the process, in the sandbox (UseSandbox).
// Call from LLVMFuzzerInitialize. Qt's debug and warning messages are dropped (the
// parsers warn on every damaged input); fatal ones still abort.
void StartCoreApplication(int *argc, char ***argv);
void StartWidgetApplication(int *argc, char ***argv);

// A HOME and a program folder of our own for the life of the process, the
// program folder holding a copy of the shipped usersetting/Config.ini, so a
// target never reads or writes the real home nor the source tree.
void UseSandbox();

// A path inside the sandbox (UseSandbox first).
QString SandboxPath(const QString &name);

// Writes the input to path, replacing what was there; false when it cannot.
bool WriteInput(const QString &path, const uint8_t *data, size_t size);

// Writes the input to the sandbox file fileName and returns its path (empty
// when it cannot). Each write stamps the file one millisecond later than the
// last, so readers that cache a file by name, size and time stamp
// (QSettings) read every input anew, while the file's name, and with it
// what such a cache holds, stays the same from one input to the next.
QString WriteInputFile(const QString &fileName, const uint8_t *data, size_t size);

// WriteInputFile, then read(path) when the file was written: the body of a
// target whose reader takes a path. Returns 0 for LLVMFuzzerTestOneInput.
int ReadInputFile(const QString &fileName, const uint8_t *data, size_t size,
                  const std::function<void(const QString &path)> &read);

} // namespace FuzzSupport
