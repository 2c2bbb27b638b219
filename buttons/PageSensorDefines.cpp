/*
 * Turns a header of #define lines into two parallel lists of names and numbers. Read goes through
 * the file line by line, drops feature lines first, then tells the layout by the number of
 * space-separated parts. Both lists grow only through one lambda, which keeps them equally long.
 */
#include "buttons/PageSensorDefines.h"

#include <QFile>

#include "core/product/SensorHeader.h"

namespace {

const QString lineBreak = QStringLiteral("\n");
const QString hexPrefix = QStringLiteral("0x");

qint32 NumberOf(QString text)
{
    text = text.trimmed();
    // Base 16 accepts the prefix itself: "0x1F" gives 31. Text that is no number gives 0 on either
    // path.
    if (text.contains(hexPrefix))
        return text.toInt(nullptr, 16);
    return text.toInt();
}

bool IsFeatureLine(const QString &name)
{
    for (const QString &key : SensorSupportTexts::Keys()) {
        if (name.contains(key))
            return true;
    }
    return false;
}

} // namespace

PageSensorDefines PageSensorDefines::Read(const QString &path)
{
    PageSensorDefines defines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return defines;

    const auto append = [&defines](const QString &name, qint32 value) {
        defines.names.append(name);
        defines.values.append(value);
    };
    while (!file.atEnd()) {
        // readLine keeps the line break, and the shape tests below rely on it.
        const QString line = QString::fromUtf8(file.readLine());
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Tested before the shapes, so a feature line is dropped whatever its number of parts from
        // two up.
        if (parts.size() >= 2 && IsFeatureLine(parts.at(1)))
            continue;
        if (parts.size() == 2) {
            if (parts.at(0) != QLatin1String("#define"))
                continue;
            const QStringList pieces = parts.at(1).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            if (pieces.size() < 2 || !pieces.at(1).contains(lineBreak))
                continue;
            QString value = pieces.at(1);
            append(pieces.at(0), NumberOf(value.remove(lineBreak)));
        } else if (parts.size() == 3) {
            const QString &third = parts.at(2);
            if (!third.contains(QLatin1String("//")) && !third.contains(lineBreak))
                continue;
            const QStringList pieces = parts.at(1).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            if (pieces.size() == 2)
                append(pieces.at(0), pieces.at(1).trimmed().toInt());
            else if (pieces.size() == 1)
                append(pieces.at(0), NumberOf(third));
        }
    }
    return defines;
}
