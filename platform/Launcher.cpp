/*
 * Opens web addresses and starts programs detached from this process. Instance picks the launcher
 * at each call: the replacement if one is set, else a single desktop launcher made on first use.
 * Command lines are split and started, except the Windows mouse-settings line, which is swapped
 * for the first desktop tool found.
 */
#include "platform/Launcher.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

// Each desktop's mouse settings, in the order they are looked for.
const char *const mouseSettingsCommands[][2] = {
    {"gnome-control-center", "mouse"},
    {"systemsettings", "kcm_mouse"},
    {"systemsettings5", "kcm_mouse"},
    {"xfce4-mouse-settings", nullptr},
};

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
        // Only this exact text is swapped; any other spelling is split and started as an ordinary
        // command.
        if (commandLine == QLatin1String(windowsMouseSettings)) {
            const QStringList command = MouseSettingsCommand();
            return !command.isEmpty() && Start(command);
        }
        return Start(QProcess::splitCommand(commandLine));
    }

private:
    static bool Start(QStringList arguments)
    {
        // A blank command line splits into an empty list, from which takeFirst must not be called.
        if (arguments.isEmpty()) {
            qWarning() << "Launcher: empty command line";
            return false;
        }
        const QString program = arguments.takeFirst();
        // True means only that the program started; its exit code is never seen here.
        if (!QProcess::startDetached(program, arguments)) {
            qWarning() << "Launcher: could not start" << program << arguments;
            return false;
        }
        return true;
    }
};

Launcher *replacement = nullptr;

} // namespace

Launcher::~Launcher() = default;

QStringList Launcher::MouseSettingsCommand()
{
    for (const auto &command : mouseSettingsCommands) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(command[0]));
        if (program.isEmpty())
            continue;
        QStringList line{program};
        // A null second entry means no argument: xfce4-mouse-settings gives a list of just its
        // full path.
        if (command[1])
            line << QLatin1String(command[1]);
        return line;
    }
    return {};
}

Launcher &Launcher::Instance()
{
    static DesktopLauncher desktop;
    return replacement ? *replacement : desktop;
}

void Launcher::Replace(Launcher *launcher)
{
    replacement = launcher;
}
