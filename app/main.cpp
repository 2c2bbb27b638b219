#include "app/TestSeams.h"

#include "core/files/AppPaths.h"
#include "core/files/SingleInstanceGuard.h"
#include "core/files/StartupPreparation.h"
#include "platform/CrashDumpHandler.h"
#include "platform/Display.h"
#include "platform/FrameFollower.h"
#include "platform/MemoryRelease.h"
#include "shell/DialogMain.h"
#include "widgets/ExeIsRun.h"
#include "widgets/ModalRunner.h"
#include "widgets/WidgetFonts.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    AtMainEntry();
    MapLargeBlocksApart();
    Display::DesktopProbe desktop(argc, argv);
    if (!desktop.Reached()) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.Failure()));
        return 1;
    }
    PrepareBeforeApplication(desktop.Width());

    QApplication app(argc, argv);
    desktop.Close();
    // Before the first window: a window manager may frame any of them.
    FrameFollower::Start();
    InstallTestSeams();

    CrashDumpHandler crashHandler;
    crashHandler.Install(AppPaths::UserDir() + QStringLiteral("/Exception"));

    SingleInstanceGuard instance;
    switch (instance.TryAcquire()) {
    case SingleInstanceGuard::Claim::Acquired:
        break;
    case SingleInstanceGuard::Claim::HeldByAnotherCopy: {
        ExeIsRun notice(nullptr);
        ModalRunner::Run(&notice);
        return 0;
    }
    case SingleInstanceGuard::Claim::LockUnavailable: {
        // The user folder cannot be written (a read-only home, say): a
        // desktop user sees no standard error, so a notice says it first.
        std::fprintf(stderr, "%s\n", qPrintable(instance.Failure()));
        ExeIsRun notice(nullptr);
        notice.ShowUserFolderUnwritable();
        ModalRunner::Run(&notice);
        return 1;
    }
    }

    // Lives until the process ends: no page destructor runs at exit.
    auto *window = new DialogMain;
    window->ScaleFonts(FontFactorForDpi(Display::LogicalDpi()));
    window->show();
    return app.exec();
}
