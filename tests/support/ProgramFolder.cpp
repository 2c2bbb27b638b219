#include "ProgramFolder.h"

#include "LanguageMisses.h"

#include "core/files/AppPaths.h"
#include "core/language/LanguageLoader.h"

namespace ProgramFolder {

QString Built() { return QStringLiteral(VELTRANE_BUILD_PROGRAM_DIR); }
QString SourceData() { return QStringLiteral(VELTRANE_SOURCE_DIR "/data"); }
QString Fixtures() { return QStringLiteral(VELTRANE_TEST_FIXTURES); }

void UseBuilt()
{
    AppPaths::SetProgramDir(Built());
    LanguageMisses::FailTests();
}

void UseBuiltWithLanguages()
{
    UseBuilt();
    if (!LanguageLoader().LoadLanguageData())
        qFatal("The built program folder's language files did not load");
}

} // namespace ProgramFolder
