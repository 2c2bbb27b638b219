// A language file, through both of its readers: the walker the language
// tables are filled by, and the running-copy notice's own reading of the
// current language's file.
#include "FuzzSupport.h"

#include "core/language/LanguageFileWalker.h"
#include "core/language/LanguageLoader.h"
#include "widgets/ExeIsRun.h"

#include <QDir>
#include <QFileInfo>

namespace {
ExeIsRun *notice = nullptr;
QString languagePath;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartWidgetApplication(argc, argv);
    languagePath = LanguageLoader::LanguageFilePath(0);
    QDir().mkpath(QFileInfo(languagePath).path());
    notice = new ExeIsRun;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::WriteInput(languagePath, data, size))
        return 0;
    LanguageTables tables;
    tables.AddLanguage();
    (void)LanguageFileWalker(tables).ReadLanguageJson(languagePath);
    notice->SlotChangeLanguage(0);
    return 0;
}
