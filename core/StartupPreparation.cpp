#include "core/StartupPreparation.h"

#include "core/AppPaths.h"
#include "core/CleanOldFiles.h"
#include "core/DesktopScaleFactor.h"
#include "core/UserFolderTree.h"
#include "platform/Display.h"

#include <QCoreApplication>

void PrepareBeforeApplication()
{
    UserFolderTree::Create();

    // The forms are laid out in device pixels; Qt's own scaling would blur them
    // and fight the whole-number factor below.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, false);

    DesktopScaleFactor::Apply(Display::DesktopWidth());

    const QString root = AppPaths::UserDir();
    CleanOldFiles(root + QStringLiteral("/Log"));
    CleanOldFiles(root + QStringLiteral("/Exception"));
}
