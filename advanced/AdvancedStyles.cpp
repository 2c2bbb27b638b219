/*
 * Builds style sheet strings for the page and its frames by putting picture URLs and a theme
 * colour into fixed templates; nothing is cached or applied here.
 */
#include "advanced/AdvancedStyles.h"

#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"

namespace AdvancedStyles {

// The selector is an object name, so the argument must equal the button's objectName or the
// picture will not appear.
QString TitleMarker(const QString &objectName)
{
    return QStringLiteral("#%1{border-image: %2;}")
        .arg(objectName, Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("Title.png")));
}

QString Tips()
{
    return QStringLiteral("QLabel{border-image: %1;}")
        .arg(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("Tips.png")));
}

QString CheckBox(const QString &checkedUrl, const QString &uncheckedUrl)
{
    return QStringLiteral("QCheckBox{color: %1;}QCheckBox:indicator::checked {image: %2;}"
                          "QCheckBox::indicator::unchecked {image: %3;}")
        .arg(ThemeColors::Style(QStringLiteral("LabelColor")), checkedUrl, uncheckedUrl);
}

} // namespace AdvancedStyles
