#pragma once

#include <QString>

// Where the program finds its own files and the user's.
//
// The program folder (Config.ini, driver_sensor.h, Language/, Picture/, bin/)
// is the executable's folder. Tests and tools point it elsewhere with
// SetProgramDir, or in a child process with the VELTRANE_PROGRAM_DIR
// environment variable.
namespace AppPaths {

// The product folder name; also the single-instance key.
inline const char *const appFolderName = "Veltrane";

QString ProgramDir();
void SetProgramDir(const QString &dir);

// <home>/AppData/Local/Veltrane, home being QDir::homePath().
QString UserDir();

// <program folder>/Picture/<page>/
QString PictureDir(const QString &page);

} // namespace AppPaths
