/*
 * Opens Macro.ini in the per-user folder as a shared store and returns its values as text or a
 * list of texts.
 */
#include "core/MacroIniStore.h"

#include "core/AppPaths.h"

MacroIniStore *MacroIniStore::GetInstance()
{
    return SharedStore<MacroIniStore>(AppPaths::UserDir() + QStringLiteral("/Macro.ini"));
}

MacroIniStore::MacroIniStore(const QString &filePath) : IniStore(filePath) {}

QString MacroIniStore::ReadValue(const QString &group, const QString &key) const
{
    return StoredValue(group, key).toString();
}

QStringList MacroIniStore::ReadValueList(const QString &group, const QString &key) const
{
    // A value stored as one plain string comes back as a one-element list.
    return StoredValue(group, key).toStringList();
}
