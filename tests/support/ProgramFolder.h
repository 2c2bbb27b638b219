#pragma once

#include <QString>

// The program folder the build assembles (data/ copied, pictures generated).
// Tests that need other product data copy it into a temporary folder and
// point AppPaths::SetProgramDir at the copy.
namespace ProgramFolder {

QString Built();          // <build>/bin
QString SourceData();     // <source>/data
QString Fixtures();       // <source>/tests/fixtures

// Uses the built program folder for this process; from then on a lookup of
// a language key its language files lack fails the test that made it
// (LanguageMisses::FailTests).
void UseBuilt();

// UseBuilt, and the program's language tables loaded from that folder, as
// the main window loads them at start-up. Its language files must be those
// of data/Language: a copy a build has not brought up to date stops the test.
void UseBuiltWithLanguages();

} // namespace ProgramFolder
