#include "core/AppPaths.h"
#include "core/SingleInstanceGuard.h"
#include "core/StartupPreparation.h"
#include "platform/Display.h"
#include "shell/ModalRunner.h"
#include "shell/StartupPlaceholders.h"
#include "shell/WidgetFonts.h"

#include <QApplication>
#include <QDialog>

#include <memory>

int main(int argc, char *argv[])
{
    PrepareBeforeApplication();

    QApplication app(argc, argv);
    const double fontFactor = FontFactorForDpi(Display::LogicalDpi());

    SingleInstanceGuard instance(QLatin1String(AppPaths::appFolderName));
    if (!instance.TryAcquire()) {
        std::unique_ptr<QDialog> notice(CreateRunningNoticePlaceholder());
        ScaleWidgetFonts(notice.get(), fontFactor);
        ModalRunner::Run(notice.get());
        return 0;
    }

    // Lives until the process ends: no page destructor runs at exit.
    QWidget *window = CreateMainWindowPlaceholder();
    ScaleWidgetFonts(window, fontFactor);
    window->show();
    return app.exec();
}
