#include "FuzzSupport.h"

#include "core/AppPaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace FuzzSupport {

namespace {
QTemporaryDir *sandbox = nullptr;

void Fail(const char *what)
{
    fprintf(stderr, "fuzz set-up failed: %s\n", what);
    std::abort();
}
} // namespace

void StartCoreApplication(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
}

void StartWidgetApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
}

void UseSandbox()
{
    if (sandbox)
        return;
    // Left for the process's exit to tidy: the targets never return from
    // libFuzzer's loop but through exit().
    // In memory where the system has it: every input is written to a file.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    sandbox = new QTemporaryDir(base + QStringLiteral("/veltrane-fuzz-XXXXXX"));
    if (!sandbox->isValid())
        Fail("no temporary folder");
    std::atexit([] { delete sandbox; sandbox = nullptr; });
    const QString home = sandbox->filePath(QStringLiteral("home"));
    const QString program = sandbox->filePath(QStringLiteral("program"));
    if (!QDir().mkpath(home) || !QDir().mkpath(program + QStringLiteral("/usersetting")))
        Fail("no sandbox folders");
    qputenv("HOME", home.toLocal8Bit());
    qunsetenv("VELTRANE_SIM_FLASH_DIR");
    if (!QFile::copy(QStringLiteral(VELTRANE_SOURCE_DATA "/usersetting/Config.ini"),
                     program + QStringLiteral("/usersetting/Config.ini")))
        Fail("Config.ini not copied");
    AppPaths::SetProgramDir(program);
}

QString SandboxPath(const QString &name)
{
    if (!sandbox)
        Fail("SandboxPath before UseSandbox");
    return sandbox->filePath(name);
}

QString WriteInputFile(const QString &fileName, const uint8_t *data, size_t size)
{
    static QString previous;
    static quint64 count = 0;
    if (!previous.isEmpty())
        QFile::remove(previous);
    const QFileInfo name(fileName);
    previous = SandboxPath(QStringLiteral("%1-%2.%3").arg(name.completeBaseName()).arg(++count).arg(name.suffix()));
    QFile file(previous);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return QString();
    return previous;
}

} // namespace FuzzSupport
