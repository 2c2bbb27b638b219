/*
 * Prepares the process a fuzz target runs in and hands it each input as a file. The start
 * functions silence Qt's messages, create the application object and then the sandbox, whose home
 * and program folders stand in for the real ones. Sandbox paths exist only after that. A failed
 * set-up aborts the process, whereas an input that cannot be written is just skipped.
 */
#include "FuzzSupport.h"

#include "core/files/AppPaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {
// Null until UseSandbox has run, so it also tells whether the set-up is done.
QTemporaryDir *sandbox = nullptr;

void Fail(const char *what)
{
    fprintf(stderr, "fuzz set-up failed: %s\n", what);
    std::abort();
}

void DropMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}
} // namespace

void StartCoreApplication(int *argc, char ***argv)
{
    qInstallMessageHandler(DropMessages);
    static QCoreApplication application(*argc, *argv);
    UseSandbox();
}

void StartWidgetApplication(int *argc, char ***argv)
{
    qInstallMessageHandler(DropMessages);
    // Qt picks its platform while the application is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    UseSandbox();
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
    // Deleting the QTemporaryDir removes the folder with its contents. Handlers run in reverse
    // order, so this happens before a static application made earlier is destroyed.
    std::atexit([] { delete sandbox; sandbox = nullptr; });
    const QString home = sandbox->filePath(QStringLiteral("home"));
    const QString program = sandbox->filePath(QStringLiteral("program"));
    if (!QDir().mkpath(home) || !QDir().mkpath(program + QStringLiteral("/usersetting")))
        Fail("no sandbox folders");
    qputenv("HOME", home.toLocal8Bit());
    qunsetenv("VELTRANE_SIM_FLASH_DIR");
    // QFile::copy never overwrites, which is fine in a folder made just now.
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

bool WriteInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    // The file closes on return, so a reader that opens the path next finds the bytes written out.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}

QString WriteInputFile(const QString &fileName, const uint8_t *data, size_t size)
{
    // Starting a year back leaves room for about 31 billion stamps, one millisecond apart, before
    // they reach the present.
    static const QDateTime firstStamp = QDateTime::currentDateTimeUtc().addYears(-1);
    static qint64 count = 0;
    const QString path = SandboxPath(fileName);
    QFile file(path);
    // The flush must precede the stamp: bytes still buffered would be written at close and set the
    // time to now.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size) || !file.flush()
        || !file.setFileTime(firstStamp.addMSecs(++count), QFileDevice::FileModificationTime))
        return QString();
    return path;
}

int ReadInputFile(const QString &fileName, const uint8_t *data, size_t size,
                  const std::function<void(const QString &path)> &read)
{
    const QString path = WriteInputFile(fileName, data, size);
    if (!path.isEmpty())
        read(path);
    return 0;
}

} // namespace FuzzSupport
