/*
 * Fills the tables from the language files in index order, then the company records from Net.xml.
 * Each language entry is added just before its file is walked, because the walker writes into the
 * last entry of every table.
 */
#include "core/language/LanguageLoader.h"

#include "core/files/AppPaths.h"
#include "core/language/LanguageFileWalker.h"
#include "core/language/NetXmlLabelsReader.h"

namespace {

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

bool LanguageLoader::LoadLanguageData()
{
    tables.Clear();
    company.clear();

    // One walker for all three files: its mode and section carry over.
    LanguageFileWalker walker(tables);
    bool allRead = true;
    for (int index = 0; index < languageCount; ++index) {
        tables.AddLanguage();
        // The read stands left of && so that one failed file does not keep the later ones from
        // being read.
        allRead = walker.ReadLanguageJson(LanguageFilePath(index)) && allRead;
    }

    // The result covers the language files only; Net.xml has no part in it.
    NetXmlLabelsReader().Read(NetXmlPath(), company);
    return allRead;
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
