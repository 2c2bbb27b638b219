/*
 * Prepares and starts the child processes of tests: this executable again, or the test build of
 * the program. Environment derives the home, the temporary folder and the report path from one
 * sandbox, and its result is handed to StartSelf or StartProgram. The scenario name travels in an
 * environment variable that StartSelf sets and the child's Mode reads back.
 */
#include "ChildProcess.h"

#include "ProgramFolder.h"
#include "SandboxHome.h"

#include <QCoreApplication>
#include <QDir>

namespace ChildProcess {

namespace {
const char modeVariable[] = "VELTRANE_TEST_CHILD";
}

QString Mode()
{
    return qEnvironmentVariable(modeVariable);
}

QString TempDir(const SandboxHome &home)
{
    return home.Home() + QStringLiteral("/tmp");
}

QString ModalReportPath(const SandboxHome &home)
{
    return home.Home() + QStringLiteral("/modal-report.jsonl");
}

QProcessEnvironment Environment(const SandboxHome &home)
{
    QDir().mkpath(TempDir(home));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.Home());
    environment.insert(QStringLiteral("TMPDIR"), TempDir(home));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VELTRANE_PROGRAM_DIR"), ProgramFolder::Built());
    environment.insert(QStringLiteral("VELTRANE_MODAL_REPORT"), ModalReportPath(home));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    // Set when this process is itself a child; left in, it would pass this process's scenario on
    // to a program started from here.
    environment.remove(QLatin1String(modeVariable));
    return environment;
}

void StartSelf(QProcess &process, const QString &mode, const QProcessEnvironment &environment)
{
    // Works on a copy, so the caller's environment stays without a scenario and can serve another
    // start.
    QProcessEnvironment withMode = environment;
    withMode.insert(QLatin1String(modeVariable), mode);
    process.setProcessEnvironment(withMode);
    process.start(QCoreApplication::applicationFilePath(), QStringList());
}

void StartProgram(QProcess &process, const QProcessEnvironment &environment, const QStringList &arguments)
{
    process.setProcessEnvironment(environment);
    process.start(TestBuildPath(), arguments);
}

QString ShippedProgramPath()
{
    return QStringLiteral(VELTRANE_SHIPPED_APP_PATH);
}

QString TestBuildPath()
{
    return QStringLiteral(VELTRANE_APP_PATH);
}

} // namespace ChildProcess
