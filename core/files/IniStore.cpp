/*
 * Joins group and key into the single path the locked file works with and hands every call on to
 * it. These methods keep no copy of a value and take no lock themselves.
 */
#include "core/files/IniStore.h"

namespace {
QString KeyPath(const QString &group, const QString &key)
{
    return group + QLatin1Char('/') + key;
}
} // namespace

IniStore::IniStore(const QString &filePath) : file(filePath) {}

bool IniStore::WriteValue(const QString &group, const QString &key, const QString &value)
{
    return file.SetValue(KeyPath(group, key), value);
}

bool IniStore::RemoveKey(const QString &group, const QString &key)
{
    return file.Remove(KeyPath(group, key));
}

bool IniStore::ChangeValues(const QString &group, const QMap<QString, QString> &values)
{
    // An invalid QVariant is what Change takes as a removal, so a null string removes its key,
    // while an empty string that is not null is stored.
    QMap<QString, QVariant> changes;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        changes.insert(KeyPath(group, value.key()), value.value().isNull() ? QVariant() : QVariant(value.value()));
    return file.Change(changes);
}

QVariant IniStore::StoredValue(const QString &group, const QString &key) const
{
    return file.Value(KeyPath(group, key));
}
