#include "ProgramFolder.h"

#include "FileBytes.h"
#include "LanguageMisses.h"

#include "core/files/AppPaths.h"
#include "core/language/LanguageLoader.h"

#include <QDir>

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
    // A build copies data/ into the program folder; a run after an edit of
    // a language file without one would check the texts from before it.
    const QDir source(SourceData() + QStringLiteral("/Language"));
    for (const QString &name : source.entryList(QDir::Files)) {
        const QString built = Built() + QStringLiteral("/Language/") + name;
        if (FileBytes(source.filePath(name)) != FileBytes(built))
            qFatal("%s is not as data/Language/%s: build before running the tests", qPrintable(built),
                   qPrintable(name));
    }
    if (!LanguageLoader().LoadLanguageData())
        qFatal("The built program folder's language files did not load");
}

} // namespace ProgramFolder
