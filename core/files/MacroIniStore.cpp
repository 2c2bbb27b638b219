/*
 * Turns the variants IniStore returns into text or lists, and keeps the language index as decimal
 * text, so that index 2 is written as "2" and parsed back on reading.
 */
#include "core/files/MacroIniStore.h"

#include "core/files/AppPaths.h"

namespace {
const QString storedLanguageGroup = QStringLiteral("Language");
const QString storedLanguageKey = QStringLiteral("Language");
} // namespace

MacroIniStore *MacroIniStore::GetInstance()
{
    return SharedStore<MacroIniStore>(AppPaths::UserDir() + QStringLiteral("/Macro.ini"));
}

MacroIniStore::MacroIniStore(const QString &filePath) : IniStore(filePath) {}

QString MacroIniStore::ReadValue(const QString &group, const QString &key) const
{
    return StoredValue(group, key).toString();
}

// A value stored as one plain string comes back as a list of one element; an absent key gives an
// empty list.
QStringList MacroIniStore::ReadValueList(const QString &group, const QString &key) const
{
    return StoredValue(group, key).toStringList();
}

int MacroIniStore::LanguageIndex() const
{
    return ReadValue(storedLanguageGroup, storedLanguageKey).toInt();
}

bool MacroIniStore::SetLanguageIndex(int index)
{
    return WriteValue(storedLanguageGroup, storedLanguageKey, QString::number(index));
}
