#include "platform/Launcher.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace {

class DesktopLauncher : public Launcher
{
public:
    bool OpenUrl(const QString &url) override
    {
        const QUrl address(url, QUrl::TolerantMode);
        if (!address.isValid() || address.isEmpty()) {
            qWarning() << "Launcher: no web address in" << url;
            return false;
        }
        if (!QDesktopServices::openUrl(address)) {
            qWarning() << "Launcher: the desktop could not open" << address.toString();
            return false;
        }
        return true;
    }

    bool RunCommandLine(const QString &commandLine) override
    {
        QStringList arguments = QProcess::splitCommand(commandLine);
        if (arguments.isEmpty()) {
            qWarning() << "Launcher: empty command line";
            return false;
        }
        const QString program = arguments.takeFirst();
        if (!QProcess::startDetached(program, arguments)) {
            qWarning() << "Launcher: could not start" << commandLine;
            return false;
        }
        return true;
    }
};

Launcher *replacement = nullptr;

} // namespace

Launcher::~Launcher() = default;

Launcher &Launcher::Instance()
{
    static DesktopLauncher desktop;
    return replacement ? *replacement : desktop;
}

void Launcher::Replace(Launcher *launcher)
{
    replacement = launcher;
}
