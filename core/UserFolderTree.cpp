#include "core/UserFolderTree.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFile>

QStringList UserFolderTree::Folders()
{
    return {QStringLiteral("Log"),
            QStringLiteral("Device_Info"),
            QStringLiteral("Exception"),
            QStringLiteral("usersetting"),
            QStringLiteral("usersetting/MainPage"),
            QStringLiteral("usersetting/MacroPage"),
            QStringLiteral("usersetting/SensorPage")};
}

void UserFolderTree::Create()
{
    const QString root = AppPaths::UserDir();
    for (const QString &folder : Folders())
        QDir().mkpath(root + QLatin1Char('/') + folder);

    // NewOnly: an existing file, even an empty one, must not be truncated.
    QFile settings(root + QStringLiteral("/Macro.ini"));
    if (!settings.exists() && settings.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text))
        settings.close();
}
