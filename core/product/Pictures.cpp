/*
 * Builds picture paths by plain joining, so the folder text from AppPaths must already end in a
 * separator.
 */
#include "core/product/Pictures.h"

#include "core/files/AppPaths.h"

namespace Pictures {

QString Path(const QString &page, const QString &name)
{
    return AppPaths::PictureDir(page) + name;
}

QString Url(const QString &page, const QString &name)
{
    return QStringLiteral("url(") + Path(page, name) + QLatin1Char(')');
}

} // namespace Pictures
