/*
 * Creates the per-user folders and an empty Macro.ini. It can run at every start, since mkpath
 * also succeeds on a folder that already exists.
 */
#include "core/UserFolderTree.h"

#include "core/AppPaths.h"
#include "core/FileSave.h"

#include <QDir>
#include <QFileInfo>

QStringList UserFolderTree::Folders()
{
    // Relative to the user folder; mkpath also creates missing parents, so the order does not
    // matter.
    return {QStringLiteral("Log"),
            QStringLiteral("Device_Info"),
            QStringLiteral("Exception"),
            QStringLiteral("usersetting"),
            QStringLiteral("usersetting/MainPage"),
            QLatin1String(macroFolder),
            QStringLiteral("usersetting/SensorPage")};
}

void UserFolderTree::Create()
{
    const QString root = AppPaths::UserDir();
    for (const QString &folder : Folders())
        QDir().mkpath(root + QLatin1Char('/') + folder);

    // Only a missing file: an existing one, even an empty one, stays as it is.
    const QString settings = root + QStringLiteral("/Macro.ini");
    const QFileInfo existing(settings);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to leave
    // such a link alone.
    if (!existing.exists() && !existing.isSymLink() && !FileSave::Save(settings, QByteArray()))
        qWarning("%s could not be created", qPrintable(settings));
}
