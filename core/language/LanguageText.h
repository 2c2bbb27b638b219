#pragma once

#include "core/language/LanguageTables.h"

#include <QString>
#include <QStringList>

// Reading the language tables.
//
// Every lookup takes a language index; an index outside 0..2 (a hand-edited
// Macro.ini, say) reads English. A key, entry or position that a table lacks
// reads as an empty text; nothing falls back to another language.

// The current language: 0 English, 1 Simplified Chinese, 2 Russian. Set by the
// main window from Macro.ini and by the two language boxes; kept as given.
extern int languageIndex;

// The index the tables are read with: index itself for 0..2, else 0.
int BoundedLanguageIndex(int index);

// The entry of table for that language; an empty map when the tables hold no
// such entry (nothing loaded yet).
const LanguageMap &LanguageEntry(const LanguageTable &table, int index);

// The text of key, read last when the key holds several.
QString LanguageText(const LanguageTable &table, int index, const QString &key);
// The same for the current language (languageIndex).
QString LanguageText(const LanguageTable &table, const QString &key);

// Every text of key, the one read last first (position 0).
QStringList LanguageLabels(const LanguageTable &table, int index, const QString &key);

// Told of a lookup of a key that the language's entry of table lacks while
// that entry holds texts (an empty entry is a language not loaded): a key
// misspelt in code, or missing from the files. The lookup still reads the
// empty text. Tests set it (tests/support/LanguageMisses); the program sets
// none. Runs on the thread of the lookup. Returns the hook it replaces.
using LanguageMissHook = void (*)(const LanguageTable &table, const QString &key);
LanguageMissHook SetLanguageMissHook(LanguageMissHook hook);
// Position `position` of LanguageLabels; empty when there are fewer.
QString LanguageLabel(const LanguageTable &table, int index, const QString &key, int position);

// Entry `position` of the receiver status pairs; two empty texts when the
// language has fewer entries.
LanguagePair ReceiverStatusText(int index, int position);

// Item `item` (0 CompanyName, 1 CompanyNameCn, 2 CompanyWebcn, 3 CompanyWeben)
// of the first company record; empty when Net.xml gave no such record or item.
QString CompanyInfoText(int item);

// The translated mouse-button names that macro events carry. Empty until
// SetMouseButtonNames runs (the macro page's language switch).
extern QString leftButtonName;
extern QString rightButtonName;
extern QString middleButtonName;
extern QString forwardButtonName;
extern QString backButtonName;

// The five names of one language: its insertEventOptions texts 2 to 6.
struct MouseButtonNameSet
{
    QString left;
    QString right;
    QString middle;
    QString forward;
    QString back;
};
MouseButtonNameSet MouseButtonNamesOf(int index);

// Sets the five names to those of that language.
void SetMouseButtonNames(int index);
