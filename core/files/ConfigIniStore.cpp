/*
 * Puts a decoding step between the stored values and the callers. ReadValue and ReadValueList pass
 * their text through Decoded, which touches only the listed keys, and ReadListItem picks from the
 * already decoded list. DecodeBase64 stands apart from this path: it takes any text, works in the
 * local 8-bit encoding and keeps blanks and line breaks.
 */
#include "core/files/ConfigIniStore.h"

#include "core/files/AppPaths.h"
#include "core/protocol/DeviceKinds.h"

namespace {
// The product data keeps Base64 texts free of line breaks and blanks, but a
// coded value may carry them; callers compare plain names.
QString DecodeItem(const QString &text)
{
    // For example "TU0=" becomes "MM". Characters outside the Base64 alphabet are skipped without
    // an error, so plain text stored under a coded key comes out garbled, not refused.
    QString decoded = QString::fromUtf8(QByteArray::fromBase64(text.toUtf8()));
    decoded.remove(QLatin1Char('\n'));
    decoded.remove(QLatin1Char(' '));
    return decoded;
}
} // namespace

ConfigIniStore *ConfigIniStore::GetInstance()
{
    return SharedStore<ConfigIniStore>(AppPaths::ProgramDir() + QStringLiteral("/usersetting/Config.ini"));
}

ConfigIniStore::ConfigIniStore(const QString &filePath) : IniStore(filePath) {}

bool ConfigIniStore::IsBase64Key(const QString &key)
{
    // Besides these, each receiver rate class's image and product-id keys.
    static const QStringList base64Keys = [] {
        // Built once, on the first call; the language makes that initialisation thread-safe, which
        // matters because reads come from several threads.
        QStringList keys = {QStringLiteral("MM"), QStringLiteral("Sensor"), QStringLiteral("CID"),
                            QStringLiteral("VID"), QStringLiteral("USB_PID")};
        for (const int rateClass : receiverRateClasses)
            keys << ReceiverImageKey(rateClass) << ReceiverProductIdKey(rateClass);
        return keys;
    }();
    return base64Keys.contains(key);
}

QString ConfigIniStore::Decoded(const QString &key, const QString &text) const
{
    return decodeSwitch == 1 && IsBase64Key(key) ? DecodeItem(text) : text;
}

QString ConfigIniStore::ReadValue(const QString &group, const QString &key) const
{
    return Decoded(key, StoredValue(group, key).toString());
}

QStringList ConfigIniStore::ReadValueList(const QString &group, const QString &key) const
{
    // Split before decoding, since each item is a Base64 text of its own.
    QStringList items = StoredValue(group, key).toStringList();
    for (QString &item : items)
        item = Decoded(key, item);
    return items;
}

QString ConfigIniStore::ReadListItem(const QString &group, const QString &key, int index) const
{
    return ReadValueList(group, key).value(index);
}

QString ConfigIniStore::DecodeBase64(const QString &text)
{
    return QString::fromLocal8Bit(QByteArray::fromBase64(text.toLocal8Bit()));
}
