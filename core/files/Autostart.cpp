#include "core/files/Autostart.h"

#include "core/files/FileSave.h"
#include "core/files/MacroIniStore.h"
#include "core/files/UserRegistry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString group = QStringLiteral("AutoStart");
const QString key = QStringLiteral("Enable");

QString ConfigHome()
{
    const QString configured = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

// One argument of an Exec line: quoted, with the characters the quoting
// reserves escaped, then the key file's own escape of the back slash, and
// "%" doubled so it is no field code.
QString ExecArgument(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool WriteEntry(const QString &executable)
{
    const QString path = Autostart::EntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + Autostart::ValueName()
                          + QStringLiteral("\nExec=") + ExecArgument(executable)
                          + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    // The autostart folder is the desktop's, not one the user picked: what
    // is cleared there is only what killed saves of this entry left.
    return FileSave::Save(path, entry.toUtf8(), FileSave::Mode::Text);
}

bool RemoveEntry()
{
    QFile file(Autostart::EntryPath());
    return !file.exists() || file.remove();
}

} // namespace

namespace Autostart {

bool Enabled()
{
    return MacroIniStore::GetInstance()->ReadValue(group, key).toInt() == 1;
}

bool Set(bool enabled)
{
    MacroIniStore *store = MacroIniStore::GetInstance();
    const bool was = Enabled();
    const auto choiceText = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    if (!store->WriteValue(group, key, choiceText(enabled)))
        return false;
    const QString executable = QCoreApplication::applicationFilePath();
    const auto setEntry = [&executable](bool on) { return on ? WriteEntry(executable) : RemoveEntry(); };
    Registry &registry = UserRegistry::Instance();
    const QString runKey = QLatin1String(Registry::runKey);
    const bool entryTaken = setEntry(enabled);
    const bool runValueTaken =
        entryTaken
        && (enabled ? registry.WriteValue(runKey, ValueName(),
                                          QString(executable).replace(QLatin1Char('/'), QLatin1Char('\\')))
                    : registry.RemoveValue(runKey, ValueName()));
    if (runValueTaken)
        return true;
    qWarning() << "Autostart:" << (entryTaken ? "the Run value" : "the desktop entry") << "did not take the change";
    // The choice goes back to what the desktop does.
    if ((entryTaken && !setEntry(was)) || !store->WriteValue(group, key, choiceText(was)))
        qWarning() << "Autostart: Macro.ini and the desktop entry may not agree";
    return false;
}

QString ValueName()
{
    return QCoreApplication::applicationName();
}

QString EntryPath()
{
    return ConfigHome() + QStringLiteral("/autostart/") + ValueName() + QStringLiteral(".desktop");
}

} // namespace Autostart
