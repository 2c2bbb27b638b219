#include "core/AppPaths.h"
#include "core/SingleInstanceGuard.h"
#include "core/StartupPreparation.h"
#include "platform/CrashDumpHandler.h"
#include "platform/Display.h"
#include "shell/DialogMain.h"
#include "shell/ExeIsRun.h"
#include "widgets/ModalRunner.h"
#include "widgets/WidgetFonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareBeforeApplication();

    QApplication app(argc, argv);

    CrashDumpHandler crashHandler;
    crashHandler.Install(AppPaths::UserDir() + QStringLiteral("/Exception"));

    SingleInstanceGuard instance(QLatin1String(AppPaths::appFolderName));
    if (!instance.TryAcquire()) {
        ExeIsRun notice(nullptr);
        ModalRunner::Run(&notice);
        return 0;
    }

    // Lives until the process ends: no page destructor runs at exit.
    auto *window = new DialogMain;
    ScaleWidgetFonts(window, FontFactorForDpi(Display::LogicalDpi()));
    window->show();
    return app.exec();
}
