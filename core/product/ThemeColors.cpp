/*
 * Reads a colour as three neighbouring items of a Config.ini list and formats it for style sheets.
 * The Option variants delegate to the general reader, starting at item 0.
 */
#include "core/product/ThemeColors.h"

#include "core/files/ConfigIniStore.h"

namespace ThemeColors {

Rgb Read(const QString &group, const QString &key, int first)
{
    const ConfigIniStore *config = ConfigIniStore::GetInstance();
    // With first = 3 this reads items 3, 4 and 5, the second colour of a list.
    const auto item = [&](int index) { return config->ReadListItem(group, key, first + index).trimmed().toInt(); };
    return {item(0), item(1), item(2)};
}

Rgb Read(const QString &optionKey)
{
    return Read(QStringLiteral("Option"), optionKey, 0);
}

QString StyleText(const Rgb &colour)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red).arg(colour.green).arg(colour.blue);
}

QString Style(const QString &optionKey)
{
    return StyleText(Read(optionKey));
}

} // namespace ThemeColors
