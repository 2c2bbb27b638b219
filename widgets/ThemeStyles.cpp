/*
 * Assembles the shared style sheets as plain text, asking for the theme colour at each call; a
 * text already set on a widget does not follow later colour changes.
 */
#include "widgets/ThemeStyles.h"

#include "core/product/ThemeColors.h"

QString LabelStyle()
{
    return QStringLiteral("QLabel{color: ") + ThemeColors::Style(QStringLiteral("LabelColor")) + QStringLiteral(";}");
}

QString CheckBoxStyle(const QString &checkedUrl, const QString &uncheckedUrl)
{
    return QStringLiteral("QCheckBox{color: ") + ThemeColors::Style(QStringLiteral("LabelColor"))
           + QStringLiteral(";}QCheckBox::indicator:checked {image: ") + checkedUrl
           + QStringLiteral(";}QCheckBox::indicator:unchecked {image: ") + uncheckedUrl + QStringLiteral(";}");
}
