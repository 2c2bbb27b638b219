#pragma once

#include <QString>
#include <QStringList>

// The command line of Windows' mouse settings, which the settings page's
// link hands to the launcher.
inline constexpr char windowsMouseSettings[] = "control.exe /name Microsoft.Mouse";

// Hands a web address or a command line to the desktop: the settings page's
// web link and its mouse-settings link. Neither waits for what it started;
// each answers false, with a warning in the trace, when nothing could be
// started (no browser, no such command). Windows' mouse settings open the
// desktop's own (MouseSettingsCommand); with none installed nothing opens,
// and nothing is said.
//
// The program uses the desktop's launcher; a test puts its own in with
// Replace and takes it out again with Replace(nullptr).
class Launcher
{
public:
    virtual ~Launcher();

    // url is read in tolerant mode, as a user would type it.
    virtual bool OpenUrl(const QString &url) = 0;
    // The program and its arguments, split at blanks (quotes keep a blank).
    virtual bool RunCommandLine(const QString &commandLine) = 0;

    // The desktop's own mouse settings, looked up on the PATH in this order:
    // GNOME's, KDE's, Xfce's; the program and its arguments, empty when none
    // is installed.
    static QStringList MouseSettingsCommand();

    static Launcher &Instance();
    // Not owned; nullptr goes back to the desktop's launcher.
    static void Replace(Launcher *launcher);
};
