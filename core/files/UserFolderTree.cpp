#include "core/files/UserFolderTree.h"

#include "core/files/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file, or a link, dangling or not, stands at path.
bool FileOrLinkAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QStringList UserFolderTree::Folders()
{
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
    // NewOnly makes it in one step that fails where a file or a link already
    // is, so a Macro.ini another copy of the program made a moment ago is
    // never replaced (a save's rename would replace it); an empty file cannot
    // be torn.
    const QString settings = root + QStringLiteral("/Macro.ini");
    if (FileOrLinkAt(settings))
        return;
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !FileOrLinkAt(settings))
        qWarning("%s could not be created", qPrintable(settings));
}
