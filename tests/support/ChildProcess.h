#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class SandboxHome;

// Child processes for tests that need a fresh process: start-up before the
// application object exists, a second copy of the program, a crash.
//
// A test executable can be its own child: its main() checks Mode() first and,
// when set, runs the named scenario instead of the tests.
namespace ChildProcess {

// The scenario this process was started for; empty in a normal test run.
QString Mode();

// The environment of a child in the sandbox: HOME, a temporary folder of its
// own under it (TMPDIR, so nothing it leaves there outlives the sandbox), the
// headless platform, the built program folder; no inherited QT_SCALE_FACTOR.
QProcessEnvironment Environment(const SandboxHome &home);

// The temporary folder Environment gives the child.
QString TempDir(const SandboxHome &home);

// Where a child of the real program reports its modal dialogs; set in
// Environment, read with ModalAnswerer::ReadReport.
QString ModalReportPath(const SandboxHome &home);

// Starts this test executable in the given scenario.
void StartSelf(QProcess &process, const QString &mode, const QProcessEnvironment &environment);

// Starts the test build of the program: the program itself, whose dialogs are
// answered as the environment says (VELTRANE_MODAL_*).
void StartProgram(QProcess &process, const QProcessEnvironment &environment, const QStringList &arguments = {});

// The shipped executable, which answers no dialog.
QString ShippedProgramPath();
// The test build StartProgram starts.
QString TestBuildPath();

} // namespace ChildProcess
