// The package and build steps of ./run and ./test (scripts/setup.sh), with
// stand-ins for the package tools and the build tool on the PATH. The package
// step on a machine where packages are missing: one line of its own, the
// package manager's output in the log it names, and on failure a line naming
// the log and a failed status. The configure: Ninja for a new build folder,
// the generator it has for one configured before. The build: its whole output
// in the log it names, its progress (make's or ninja's) on one line that a
// terminal shows rewritten in place (plain lines at each tenth elsewhere), and
// on failure the log named.

#include "EventWait.h"
#include "FileBytes.h"
#include "ShellScript.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A build tool that builds nothing: configuring writes its arguments, one a
// line, to FAKE_CONFIGURE_ARGS (where set) and passes; a build prints the
// progress of the generator in FAKE_BUILD_FORMAT (make's, else ninja's)
// among other lines, on both streams, and ends with the status in
// FAKE_BUILD_STATUS.
const QByteArray standInCmake = R"(case " $* " in
*" --build "*)
    for step in "3 Building CXX object core/a.o" "7 Building CXX object core/b.o" \
        "12 Built target veltrane_core" "50 Linking CXX executable bin/Veltrane" "100 Built target Veltrane"; do
        figure=${step%% *}
        if [ "${FAKE_BUILD_FORMAT:-make}" = make ]; then
            printf '[%3s%%] %s\n' "$figure" "${step#* }"
        else
            echo "[$figure/100] ${step#* }"
        fi
        echo "a compiler line after $step"
    done
    echo "a warning on the error stream" >&2
    exit "${FAKE_BUILD_STATUS:-0}" ;;
esac
if [ -n "${FAKE_CONFIGURE_ARGS:-}" ]; then
    for argument in "$@"; do echo "$argument"; done >"$FAKE_CONFIGURE_ARGS"
fi
exit 0
)";

} // namespace

class TestSetupScript : public QObject
{
    Q_OBJECT

private slots:
    void packageStep_data()
    {
        QTest::addColumn<bool>("installed"); // every package there already
        QTest::addColumn<int>("aptStatus");
        QTest::newRow("nothing missing") << true << 0;
        QTest::newRow("installed") << false << 0;
        QTest::newRow("installing fails") << false << 100;
    }

    void packageStep()
    {
        QFETCH(bool, installed);
        QFETCH(int, aptStatus);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString tools = folder.filePath("tools");
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(WriteShellScript(tools + "/dpkg-query", installed ? "echo 'install ok installed'\n" : "exit 1\n"));
        // As chatty as a real installation: some 270 lines on both streams.
        QVERIFY(WriteShellScript(tools + "/apt-get", QByteArray("i=0; while [ $i -lt 270 ]; do echo \"Unpacking package $i\";"
                                                         " i=$((i+1)); done; echo 'dpkg: a warning' >&2; exit ")
                                                  + QByteArray::number(aptStatus) + "\n"));
        QVERIFY(WriteShellScript(tools + "/sudo", "exec \"$@\"\n"));
        const QString log = folder.filePath("build/install.log");

        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", tools + ":" + environment.value("PATH"));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(folder.path());
        shell.start("bash", {"-c", "source \"$1\" && install_missing_packages \"$2\"", "bash",
                             QStringLiteral(VELTRANE_SOURCE_DIR "/scripts/setup.sh"), log});
        QVERIFY(shell.waitForFinished(eventWaitLimitMs));
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        const QString err = QString::fromUtf8(shell.readAllStandardError());

        if (installed) {
            QCOMPARE(shell.exitCode(), 0);
            QCOMPARE(out + err, QString());
            QVERIFY(!QFile::exists(log));
            return;
        }
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("Installing ") && lines.first().endsWith("(the log is " + log + ")"),
                 qPrintable(out));
        const QByteArray logged = FileBytes(log);
        QVERIFY(logged.contains("Unpacking package 269"));
        QVERIFY(logged.contains("dpkg: a warning"));
        if (aptStatus == 0) {
            QCOMPARE(shell.exitCode(), 0);
            QCOMPARE(err, QString());
        } else {
            QVERIFY(shell.exitCode() != 0);
            QCOMPARE(err, "Installing failed; the log is " + log + "\n");
        }
    }

    // A new build folder is configured with Ninja where it is installed; a
    // folder configured before keeps its generator, which CMake would refuse
    // to change.
    void generatorOfAFolder_data()
    {
        QTest::addColumn<bool>("configuredBefore");
        QTest::addColumn<bool>("ninjaInstalled");
        QTest::addColumn<bool>("ninjaAsked");
        QTest::newRow("a new folder") << false << true << true;
        QTest::newRow("a folder configured before") << true << true << false;
        QTest::newRow("no ninja installed") << false << false << false;
    }

    void generatorOfAFolder()
    {
        QFETCH(bool, configuredBefore);
        QFETCH(bool, ninjaInstalled);
        QFETCH(bool, ninjaAsked);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString tools = folder.filePath("tools");
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(WriteShellScript(tools + "/cmake", standInCmake));
        if (ninjaInstalled)
            QVERIFY(WriteShellScript(tools + "/ninja", "exit 0\n"));
        if (configuredBefore) {
            QVERIFY(QDir().mkpath(folder.filePath("build")));
            QVERIFY(WriteBytes(folder.filePath("build/CMakeCache.txt"), "CMAKE_GENERATOR:INTERNAL=Unix Makefiles\n"));
        }
        const QString arguments = folder.filePath("arguments");
        const QString bash = QStandardPaths::findExecutable("bash");
        QVERIFY(!bash.isEmpty());

        QProcess shell;
        QProcessEnvironment environment;
        environment.insert("PATH", tools); // no other ninja than the stand-in
        environment.insert("FAKE_CONFIGURE_ARGS", arguments);
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(folder.path());
        shell.start(bash, {"-c", "source \"$1\" && configure build", "bash",
                           QStringLiteral(VELTRANE_SOURCE_DIR "/scripts/setup.sh")});
        QVERIFY(shell.waitForFinished(eventWaitLimitMs));
        QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());

        const QStringList passed = QString::fromUtf8(FileBytes(arguments)).split('\n', Qt::SkipEmptyParts);
        const int generator = passed.indexOf("-G");
        QCOMPARE(generator >= 0, ninjaAsked);
        if (ninjaAsked)
            QCOMPARE(passed.value(generator + 1), QStringLiteral("Ninja"));
        QVERIFY2(passed.contains("build"), qPrintable(passed.join(' ')));
    }

    void buildStep_data()
    {
        QTest::addColumn<QString>("step"); // the function of setup.sh
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("buildStatus");
        QTest::addColumn<QString>("format"); // whose progress lines the build prints
        for (const char *step : {"build_program", "build"}) {
            const QString log = QString(step) == "build" ? "build/build.log" : "build/run-build.log";
            for (bool terminal : {false, true}) {
                for (int status : {0, 2})
                    QTest::addRow("%s, %s, %s", step, terminal ? "terminal" : "no terminal",
                                  status == 0 ? "built" : "failed")
                        << step << log << terminal << status << "make";
            }
        }
        for (bool terminal : {false, true})
            QTest::addRow("build, %s, built by ninja", terminal ? "terminal" : "no terminal")
                << "build" << "build/build.log" << terminal << 0 << "ninja";
    }

    void buildStep()
    {
        QFETCH(QString, step);
        QFETCH(QString, log);
        QFETCH(bool, terminal);
        QFETCH(int, buildStatus);
        QFETCH(QString, format);
        const QString script = QStandardPaths::findExecutable("script");
        if (terminal && script.isEmpty())
            QSKIP("no script(1) to give the build a terminal");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString tools = folder.filePath("tools");
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(WriteShellScript(tools + "/cmake", standInCmake));
        QVERIFY(WriteBytes(folder.filePath("steps.sh"), "source " VELTRANE_SOURCE_DIR "/scripts/setup.sh\n"
                                                          + step.toUtf8() + " build\n"));

        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", tools + ":" + environment.value("PATH"));
        environment.insert("FAKE_BUILD_STATUS", QString::number(buildStatus));
        environment.insert("FAKE_BUILD_FORMAT", format);
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(folder.path());
        if (terminal) // the terminal's output, both streams, with its line ends
            shell.start(script, {"-q", "-e", "-c", "bash steps.sh", "/dev/null"});
        else
            shell.start("bash", {"steps.sh"});
        QVERIFY(shell.waitForFinished(eventWaitLimitMs));
        const QString out = QString::fromUtf8(shell.readAllStandardOutput()).replace("\r\n", "\n");
        const QString err = QString::fromUtf8(shell.readAllStandardError());

        const QByteArray logged = FileBytes(folder.filePath(log));
        const QString firstStep = format == "make" ? "[  3%] Building CXX object core/a.o"
                                                   : "[3/100] Building CXX object core/a.o";
        for (const QString &line : {firstStep, QStringLiteral("a compiler line after 100 Built target Veltrane"),
                                    QStringLiteral("a warning on the error stream")})
            QVERIFY2(logged.contains(line.toUtf8()), qPrintable(line));
        QVERIFY2(out.contains("(the log is " + log + ")"), qPrintable(out));
        // Where the progress stands, each time it is shown.
        QStringList shown;
        if (terminal) {
            // One line, rewritten: what follows the step's own line up to
            // the line's end holds every figure.
            const QString progress = out.section("(the log is " + log + ")", 1).section('\n', 1, 1);
            for (const QString &part : progress.split('\r', Qt::SkipEmptyParts))
                shown << part.trimmed();
        } else {
            for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
                if (line.endsWith("% built"))
                    shown << line.trimmed();
            }
        }
        // On a terminal each figure in turn; elsewhere the first, then one a tenth.
        const QStringList expected = terminal
                                         ? QStringList{"3% built", "7% built", "12% built", "50% built", "100% built"}
                                         : QStringList{"3% built", "12% built", "50% built", "100% built"};
        QCOMPARE(shown, expected);
        if (!terminal)
            QVERIFY2(!out.contains("a compiler line"), qPrintable(out));

        const QString failure = "Building failed; the log is " + log;
        const QString said = terminal ? out : err;
        if (buildStatus == 0) {
            QCOMPARE(shell.exitCode(), 0);
            QVERIFY2(!said.contains(failure), qPrintable(said));
        } else {
            QVERIFY(shell.exitCode() != 0);
            QVERIFY2(said.contains(failure), qPrintable(said));
            // The whole build's failure shows the log's end, where its error is.
            if (step == "build")
                QVERIFY2(said.contains("a warning on the error stream"), qPrintable(said));
        }
    }
};

QTEST_GUILESS_MAIN(TestSetupScript)
#include "tst_setupscript.moc"
