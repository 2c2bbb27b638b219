#pragma once

#include "core/language/LanguageTables.h"

#include <QString>

// Loads the language files of <program folder>/Language/ once at start-up:
// en.json, zh-CN.json and ru.json in this order, each into its own language
// entry of every table (a file that cannot be read leaves its entry empty),
// then the company records of Net.xml.
class LanguageLoader
{
public:
    // Loads into the program's tables and companyInfo.
    LanguageLoader();
    LanguageLoader(LanguageTables &tables, CompanyInfo &company);

    // Replaces whatever the tables and company records held. False when a
    // language file could not be read (its texts stay empty).
    [[nodiscard]] bool LoadLanguageData();

    // <program folder>/Language/<file> of a language index; empty outside 0..2.
    static QString LanguageFilePath(int index);
    static QString NetXmlPath();

private:
    LanguageTables &tables;
    CompanyInfo &company;
};
