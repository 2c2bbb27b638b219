/*
 * Fills the language tables from three JSON files and the company details from Net.xml, all in the
 * Language folder under the program directory. A load empties the old data, then reads the
 * languages in list order and Net.xml last.
 */
#include "LanguageLoader.h"

#include "AppPaths.h"
#include "LanguageFileWalker.h"
#include "NetXmlLabelsReader.h"

namespace {

// The order here fixes each language's index: zh-CN.json at 1 fills the second language added.
const char *const languageFileNames[languageCount] = {"en.json", "zh-CN.json", "ru.json"};

QString LanguageFolder()
{
    return AppPaths::ProgramDir() + QStringLiteral("/Language/");
}

} // namespace

LanguageLoader::LanguageLoader()
    : LanguageLoader(languageTextTables, companyInfo)
{
}

LanguageLoader::LanguageLoader(LanguageTables &tables, CompanyInfo &company)
    : tables(tables)
    , company(company)
{
}

void LanguageLoader::LoadLanguageData()
{
    tables.Clear();
    company.clear();

    // One walker for all three files: its mode and section carry over.
    LanguageFileWalker walker(tables);
    for (int index = 0; index < languageCount; ++index) {
        // Added whatever the read then yields, so an unreadable file does not shift the languages
        // after it.
        tables.AddLanguage();
        walker.ReadLanguageJson(LanguageFilePath(index));
    }

    NetXmlLabelsReader().Read(NetXmlPath(), company);
}

QString LanguageLoader::LanguageFilePath(int index)
{
    if (index < 0 || index >= languageCount)
        return QString();
    return LanguageFolder() + QLatin1String(languageFileNames[index]);
}

QString LanguageLoader::NetXmlPath()
{
    return LanguageFolder() + QStringLiteral("Net.xml");
}
