#include "core/files/StartupPreparation.h"

#include "core/files/AppPaths.h"
#include "core/files/CleanOldFiles.h"
#include "core/base/DesktopScaleFactor.h"
#include "core/files/UserFolderTree.h"

#include <QCoreApplication>

void PrepareBeforeApplication(int desktopWidth)
{
    UserFolderTree::Create();

    // The forms are laid out in device pixels; Qt's own scaling would blur them
    // and fight the whole-number factor below.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, false);

    DesktopScaleFactor::Apply(desktopWidth);

    const QString root = AppPaths::UserDir();
    CleanOldFiles(root + QStringLiteral("/Log"));
    CleanOldFiles(root + QStringLiteral("/Exception"));
}
