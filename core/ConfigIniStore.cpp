/*
 * Reads and writes one INI file by group and key through a single shared instance. A read joins
 * group and key to one path, fetches the text and passes it through Decoded, which turns Base64
 * into plain text only while decodeSwitch is 1 and the key is on a fixed list. Writes store the
 * value as given, without encoding it.
 */
#include "ConfigIniStore.h"

#include "AppPaths.h"

#include <mutex>

namespace {
std::mutex configIniStoreMutex;
ConfigIniStore *configIniStoreInstance = nullptr;

QString KeyPath(const QString &group, const QString &key)
{
    return group + QLatin1Char('/') + key;
}

// The product data keeps Base64 texts free of line breaks and blanks, but a
// coded value may carry them; callers compare plain names.
QString DecodeItem(const QString &text)
{
    QString decoded = QString::fromUtf8(QByteArray::fromBase64(text.toUtf8()));
    decoded.remove(QLatin1Char('\n'));
    decoded.remove(QLatin1Char(' '));
    return decoded;
}
} // namespace

ConfigIniStore *ConfigIniStore::GetInstance()
{
    // The lock covers the creation and the change of path, not the later use of the returned
    // pointer. When the default path has changed since the last call, the same object is pointed
    // at the new file, so pointers handed out earlier stay valid.
    std::lock_guard<std::mutex> lock(configIniStoreMutex);
    const QString wanted = DefaultFilePath();
    if (!configIniStoreInstance)
        configIniStoreInstance = new ConfigIniStore(wanted);
    else if (configIniStoreInstance->FilePath() != wanted)
        configIniStoreInstance->file.SetFilePath(wanted);
    return configIniStoreInstance;
}

ConfigIniStore::ConfigIniStore(const QString &filePath) : file(filePath) {}

QString ConfigIniStore::DefaultFilePath()
{
    return AppPaths::ProgramDir() + QStringLiteral("/usersetting/Config.ini");
}

bool ConfigIniStore::IsBase64Key(const QString &key)
{
    static const QStringList base64Keys = {
        QStringLiteral("MM"), QStringLiteral("DM"), QStringLiteral("D2M"),
        QStringLiteral("D4M"), QStringLiteral("D8M"), QStringLiteral("Sensor"),
        QStringLiteral("CID"), QStringLiteral("VID"), QStringLiteral("USB_PID"),
        QStringLiteral("Wireless_PID"), QStringLiteral("Wireless2_PID"),
        QStringLiteral("Wireless4_PID"), QStringLiteral("Wireless8_PID")};
    // The whole key must match, and case counts: "MM" is on the list, "mm" is not.
    return base64Keys.contains(key);
}

QString ConfigIniStore::Decoded(const QString &key, const QString &text) const
{
    return decodeSwitch == 1 && IsBase64Key(key) ? DecodeItem(text) : text;
}

QString ConfigIniStore::ReadValue(const QString &group, const QString &key) const
{
    return Decoded(key, file.Value(KeyPath(group, key)).toString());
}

QStringList ConfigIniStore::ReadValueList(const QString &group, const QString &key) const
{
    QStringList items = file.Value(KeyPath(group, key)).toStringList();
    // Items are judged by the key of their list, so a list is decoded as a whole or left as a
    // whole.
    for (QString &item : items)
        item = Decoded(key, item);
    return items;
}

QString ConfigIniStore::ReadListItem(const QString &group, const QString &key, int index) const
{
    // value() gives an empty text for an index outside the list, so a short list needs no check by
    // the caller.
    return ReadValueList(group, key).value(index);
}

void ConfigIniStore::WriteValue(const QString &group, const QString &key, const QString &value)
{
    file.SetValue(KeyPath(group, key), value);
}

void ConfigIniStore::RemoveKey(const QString &group, const QString &key)
{
    file.Remove(KeyPath(group, key));
}

QString ConfigIniStore::DecodeBase64(const QString &text)
{
    // Unlike DecodeItem, this goes through the local 8-bit encoding and keeps line breaks and
    // blanks.
    return QString::fromLocal8Bit(QByteArray::fromBase64(text.toLocal8Bit()));
}
